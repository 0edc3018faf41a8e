/*
 * Runs the folder helpers and the size formatter against a real directory tree on disk. The
 * fixture builds a new tree in a temporary directory for each test, with a second folder beside
 * the root that can be reached from it only through a symbolic link, so a helper that follows
 * links shows up as a wrong size, an extra path or a lost outside file. The helpers return tasks,
 * which waitForTask runs to the end before the result or the disk is checked.
 */
#include "utils/io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "test_support.h"

namespace {

// Makes the parent folders first, because opening a QFile for writing does not. A short write
// throws as well, so no test runs on a tree with wrong sizes.
void writeFile(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(bytes, 'z')) != bytes) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Lets the tests compare lists without relying on the order in which a folder is listed.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// root/ a.bin (10 B), sub/b.bin (20 B), sub/deep/c.bin (0 B), empty/, link-to-file -> sub/b.bin,
// link-to-folder -> an outside folder holding a 1000-byte file.
class FolderTree : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        writeFile(root("a.bin"), 10);
        writeFile(root("sub/b.bin"), 20);
        writeFile(root("sub/deep/c.bin"), 0);
        ASSERT_TRUE(QDir().mkpath(root("empty")));
        writeFile(outside("outside.bin"), 1000);
        std::filesystem::create_symlink(toFsPath(root("sub/b.bin")), toFsPath(root("link-to-file")));
        std::filesystem::create_directory_symlink(toFsPath(outside("")), toFsPath(root("link-to-folder")));
    }

    QString root(const QString& name) const { return tmp_.filePath("root/" + name); }
    QString outside(const QString& name) const { return tmp_.filePath("outside/" + name); }

    QTemporaryDir tmp_;
};

TEST_F(FolderTree, SizeAndFilesCoverRegularFilesOnly) {
    // 10 + 20 + 0 = 30; following link-to-file would add 20 again, and link-to-folder another
    // 1000.
    EXPECT_EQ(waitForTask(getFolderSizeByBytes(root(""))), 30);
    EXPECT_EQ(sorted(waitForTask(getFilesInFolder(root("")))),
              sorted({root("a.bin"), root("sub/b.bin"), root("sub/deep/c.bin")}));
}

TEST_F(FolderTree, DeleteFolderRemovesTheTreeButNotLinkTargets) {
    EXPECT_TRUE(waitForTask(deleteFolder(root(""))));
    EXPECT_FALSE(QFileInfo::exists(root("")));
    EXPECT_TRUE(QFileInfo::exists(outside("outside.bin")));
}

TEST_F(FolderTree, FolderOfEmptySubFoldersAndMissingFolder) {
    ASSERT_TRUE(QDir().mkpath(root("empty/one/two")));
    EXPECT_EQ(waitForTask(getFolderSizeByBytes(root("empty"))), 0);
    EXPECT_TRUE(waitForTask(getFilesInFolder(root("empty"))).isEmpty());

    const QString missing = root("missing");
    // A missing folder counts as an empty one, and deleting it succeeds.
    EXPECT_EQ(waitForTask(getFolderSizeByBytes(missing)), 0);
    EXPECT_TRUE(waitForTask(getFilesInFolder(missing)).isEmpty());
    EXPECT_TRUE(waitForTask(deleteFolder(missing)));
}

TEST_F(FolderTree, ListingErrorsReachTheCaller) {
    // A regular file cannot be listed as a folder.
    EXPECT_THROW(waitForTask(getFilesInFolder(root("a.bin"))), std::filesystem::filesystem_error);
    EXPECT_THROW(waitForTask(getFolderSizeByBytes(root("a.bin"))), std::filesystem::filesystem_error);
}

TEST(FormatFileSize, RoundsInBinaryUnits) {
    struct Case {
        qint64 bytes;
        QString expected;
    };
    // The unit follows from the byte count before rounding: 1048575 / 1024 = 1023.999, which
    // prints as 1024.0 KB and not as 1.00 MB.
    const std::vector<Case> cases = {
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.00 MB"},
        {5242880, "5.00 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {1099511627775, "1024.00 GB"},
        {1099511627776, "1.000 TB"},
        {3 * 1099511627776 / 2, "1.500 TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFileSize(c.bytes), c.expected) << c.bytes;
    }
}

}  // namespace
