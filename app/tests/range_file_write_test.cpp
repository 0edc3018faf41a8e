// Writing a range file: the temporary files that killed writers left beside it are removed once they are
// certainly dead, a fresh one (perhaps another instance's write in progress) stays, and the file loads.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/RangeFiles.h"

namespace {

// A temporary file as a writer killed before its rename leaves it, last written `age` ago.
QString leftover(const QDir& folder, const char* name, std::chrono::seconds age) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half a ran");
    file.flush();
    const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-age.count());
    EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    return path;
}

TEST(RangeFileWrite, DeadTemporaryFilesGoAndTheWrittenFileLoads) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString dead = leftover(folder, ".quintor-a1B2c3.tmp", kDeadTemporaryFileAge + std::chrono::seconds(5));
    const QString live = leftover(folder, ".quintor-d4E5f6.tmp", std::chrono::seconds(2));
    const QString other = leftover(folder, "notes.tmp", kDeadTemporaryFileAge * 2);

    const QString target = folder.filePath("UTG_RFI.yaml");
    const QList<RangeCardFrequency> range = RangeCardFrequency::createCardPairsFromStr("QQ+,AKs");
    writeTextFileAtomically(target, formatRangeFileText(range));

    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(other));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(parseRangeFileText(QString::fromUtf8(written.readAll())), range);
    // Nothing of this write is left but the file itself.
    EXPECT_EQ(folder.entryList({".quintor-*"}, QDir::Files | QDir::Hidden), QStringList{".quintor-d4E5f6.tmp"});
}

}  // namespace
