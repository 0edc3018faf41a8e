#pragma once

// A range library that starts empty, with a temporary documents folder and a temporary asset root, and
// helpers to put range files into either.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "model/HeroPreflopStrategy.h"
#include "model/RangePaths.h"
#include "model_test_support.h"
#include "temp_range_library.h"
#include "test_support.h"

inline void PrintTo(const HeroPosAndStageAndVillainPos& key, std::ostream* out) {
    *out << key.toString().toStdString();
}
inline void PrintTo(const MatchTypeAndMaxBBAndMaxPlayer& key, std::ostream* out) {
    *out << key.toString().toStdString();
}
inline void PrintTo(const RangeListEntry& entry, std::ostream* out) {
    *out << "{" << entry.displayName.toStdString() << ", " << entry.path.toStdString() << "}";
}

class RangeLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(library_.isValid()); }

    // <documents>/Brivane/preflopranges/<relativePath>.
    QString userPath(const QString& relativePath) const {
        return QDir(RangePaths::userRangeRootDir()).filePath(relativePath);
    }

    // Writes a file below the user range root ("Cash_100BB_6Max/UTG_RFI.yaml") and gives its full path.
    QString writeUserFile(const QString& relativePath, const QString& text) const {
        const QString path = userPath(relativePath);
        writeFile(path, text);
        return path;
    }

    // Writes a shipped default below "assets/ranges/" and gives its asset path.
    QString writeAssetFile(const QString& relativePath, const QString& text) const {
        const QString assetPath = RangePaths::kAssetRangePrefix + relativePath;
        writeFile(QDir(library_.assetRoot()).filePath(assetPath), text);
        return assetPath;
    }

    static void writeFile(const QString& path, const QString& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    static QString readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Range file text of a range text, every class at raise 100 unless weighted.
    static QString rangeFile(const QString& rangeText) {
        return formatRangeFileText(RangeCardFrequency::createCardPairsFromStr(rangeText));
    }

    // The class texts of a range in stored order, as "AA,KK".
    static QString classesOf(const std::optional<QList<RangeCardFrequency>>& records) {
        if (!records) {
            return QStringLiteral("<none>");
        }
        QStringList texts;
        for (const RangeCardFrequency& record : *records) {
            texts.append(record.cardPair.toString());
        }
        return texts.join(u',');
    }

    static void loadLibrary(bool force = false) {
        waitForTask(HeroPreflopStrategy::initPreflopRanges(force));
    }

    static HeroPreflopStrategy strategy(bool copy = false, qint64 maxBB = 100,
                                        TablePosition hero = TablePosition::UTG) {
        return HeroPreflopStrategy(copy, MatchType::Cash, maxBB, 6, hero);
    }
    static HeroPreflopStrategy strategy(bool copy, qint64 maxBB, TablePosition hero, const QString& tag) {
        return HeroPreflopStrategy(copy, MatchType::Cash, maxBB, 6, hero, tag);
    }

    // File names in a folder, hidden ones included, sorted.
    static QStringList filesIn(const QString& folder) {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return names;
    }

    TempWorkingDir workingDir_;  // the log file of failed loads goes here
    TempRangeLibrary library_;
};
