/*
 * Bridges Qt and std::filesystem: the folder routines turn a QString path into an fs::path, return
 * early for a folder that does not exist, and otherwise walk or delete it. The two walking
 * routines share one helper that decides what counts as a file, so the sizes and the listing cover
 * the same entries.
 */
#include "utils/io.h"

#include <QFile>
#include <system_error>

#include "utils/log.h"

namespace fs = std::filesystem;

namespace {

// Calls visit(entry) for every regular file below folder; symbolic links are skipped, not followed.
template <typename Visit>
void forEachRegularFile(const fs::path& folder, Visit visit) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // symlink_status() judges the entry itself. With status() a link to a file would pass as
        // the file it points to, and its target could be counted twice.
        if (fs::is_regular_file(entry.symlink_status())) {
            visit(entry);
        }
    }
}

}  // namespace

fs::path toFsPath(const QString& path) {
#if defined(_WIN32)
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromFsPath(const fs::path& path) {
#if defined(_WIN32)
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QCoro::Task<qint64> getFolderSizeByBytes(QString path) {
    const fs::path folder = toFsPath(path);
    if (!fs::exists(folder)) {
        co_return 0;
    }
    qint64 total = 0;
    forEachRegularFile(folder, [&total](const fs::directory_entry& entry) {
        // The error_code overload keeps one unreadable file from ending the walk; errors of the
        // directory iterator itself still throw.
        std::error_code error;
        const std::uintmax_t size = fs::file_size(entry.path(), error);
        if (error) {
            logError("Failed to read the size of " + fromFsPath(entry.path()), error.message());
            return;
        }
        total += static_cast<qint64>(size);
    });
    co_return total;
}

QCoro::Task<QStringList> getFilesInFolder(QString path) {
    const fs::path folder = toFsPath(path);
    QStringList files;
    if (!fs::exists(folder)) {
        co_return files;
    }
    forEachRegularFile(
        folder, [&files](const fs::directory_entry& entry) { files.append(fromFsPath(entry.path())); });
    co_return files;
}

QCoro::Task<bool> deleteFolder(QString path) {
    const fs::path folder = toFsPath(path);
    if (fs::exists(folder)) {
        fs::remove_all(folder);
    }
    co_return true;
}

QString formatFileSize(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + " B";
    }
    // Each step divides by 1024 and stops at the first value below 1024: 1572864 bytes become 1536
    // KB, then 1.5, printed as "1.50 MB". TB is the last unit, so larger sizes just grow in
    // number.
    double size = static_cast<double>(bytes) / 1024;
    if (size < 1024) {
        return QString::number(size, 'f', 1) + " KB";
    }
    size /= 1024;
    if (size < 1024) {
        return QString::number(size, 'f', 2) + " MB";
    }
    size /= 1024;
    if (size < 1024) {
        return QString::number(size, 'f', 2) + " GB";
    }
    return QString::number(size / 1024, 'f', 3) + " TB";
}
