#pragma once

// The range library of a test: it reads user ranges from a temporary documents folder and shipped defaults
// from a temporary asset root, and starts empty. Everything is put back when the object goes away.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "model/HeroPreflopStrategy.h"
#include "model/RangeCardFrequency.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"

class TempRangeLibrary {
  public:
    TempRangeLibrary() {
        RangePaths::setDocumentsDir(documents_.path());
        RangePaths::setAssetRoot(assets_.path());
        HeroPreflopStrategy::resetLibrary();
    }
    ~TempRangeLibrary() {
        HeroPreflopStrategy::resetLibrary();
        RangePaths::setDocumentsDir(std::nullopt);
        RangePaths::setAssetRoot(std::nullopt);
    }
    TempRangeLibrary(const TempRangeLibrary&) = delete;
    TempRangeLibrary& operator=(const TempRangeLibrary&) = delete;

    bool isValid() const { return documents_.isValid() && assets_.isValid(); }
    QString assetRoot() const { return assets_.path(); }

    // Writes a user range file ("Cash_10BB_6Max/BU_RFI.yaml") and gives its full path.
    static QString writeUserRange(const QString& relativePath, const QList<RangeCardFrequency>& records) {
        const QString path = QDir(RangePaths::userRangeRootDir()).filePath(relativePath);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        writeTextFileAtomically(path, formatRangeFileText(records));
        return path;
    }

  private:
    QTemporaryDir documents_;
    QTemporaryDir assets_;
};
