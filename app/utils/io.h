#pragma once

// Folder walking, deletion and file-size texts. The folder routines are QCoro tasks that do their
// file-system work inline; errors of the file system reach the caller as std::filesystem::filesystem_error.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <filesystem>

// Conversions between Qt's and the standard library's path types.
std::filesystem::path toFsPath(const QString& path);
QString fromFsPath(const std::filesystem::path& path);

// Sum of the sizes of all regular files below the folder, sub-folders included; 0 for a missing folder.
// A file whose size cannot be read (deleted during the walk) is logged and counts nothing.
QCoro::Task<qint64> getFolderSizeByBytes(QString path);

// Paths of all regular files below the folder, sub-folders included, in the order the file system lists
// them; empty for a missing folder. Symbolic links are neither listed nor followed.
QCoro::Task<QStringList> getFilesInFolder(QString path);

// Deletes the folder with everything in it, if it exists; always yields true.
QCoro::Task<bool> deleteFolder(QString path);

// "512 B", "1.5 KB", "1.00 MB", "1.00 GB", "1.000 TB": binary units, rounded to the unit's decimals.
QString formatFileSize(qint64 bytes);
