/*
 * Resolves the folders that range files are found in, and lists the shipped ones. Two process-wide
 * overrides, one for the documents folder and one for the asset root, are checked on each query,
 * so a change shows at the next call while paths already handed out keep the old root. They are
 * shared without a lock, so set them before other threads ask for paths.
 */
#include "model/RangePaths.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <algorithm>

namespace {

// A static inside the function is built on first use, so it is ready even for callers running
// during static initialization.
std::optional<QString>& documentsDirOverride() {
    static std::optional<QString> dir;
    return dir;
}

std::optional<QString>& assetRootOverride() {
    static std::optional<QString> root;
    return root;
}

}  // namespace

QString RangePaths::documentsDir() {
    if (documentsDirOverride()) {
        return *documentsDirOverride();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A platform without a documents folder reports none; the home folder is the closest place then.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void RangePaths::setDocumentsDir(std::optional<QString> dir) {
    documentsDirOverride() = std::move(dir);
}

QString RangePaths::userRangeRootDir() {
    return QDir::cleanPath(documentsDir() + QStringLiteral("/Brivane/preflopranges"));
}

QString RangePaths::assetRoot() {
    return assetRootOverride() ? *assetRootOverride() : QStringLiteral(":/");
}

void RangePaths::setAssetRoot(std::optional<QString> root) {
    assetRootOverride() = std::move(root);
}

QString RangePaths::assetFilePath(const QString& assetPath) {
    return QDir(assetRoot()).filePath(assetPath);
}

QStringList RangePaths::listRangeAssets() {
    const QDir root(assetRoot());
    QStringList paths;
    QDirIterator it(root.filePath(kAssetRangePrefix), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Cutting off the root leaves the form that assetFilePath() takes back: with root ":/",
        // ":/assets/ranges/A/B.yaml" becomes "assets/ranges/A/B.yaml".
        paths.append(root.relativeFilePath(it.next()));
    }
    paths.removeIf([](const QString& path) { return !isAssetPath(path); });
    // QDirIterator promises no order, so sorting keeps the list the same from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}
