#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Where range files live. User ranges are below the user's documents folder, in
// <documents>/Brivane/preflopranges/<range folder>/; the shipped defaults are assets whose paths begin with
// "assets/ranges/", read below the asset root (the compiled-in resources ":/" unless a test points it at a
// folder of its own).
class RangePaths {
  public:
    static inline const QString kAssetRangePrefix = QStringLiteral("assets/ranges/");

    // The user's documents folder as the platform reports it, or the folder set for tests.
    static QString documentsDir();
    // Replaces the documents folder (tests); none goes back to the platform's folder.
    static void setDocumentsDir(std::optional<QString> dir);

    // <documents>/Brivane/preflopranges.
    static QString userRangeRootDir();

    // The folder asset paths are read below: ":/" unless set.
    static QString assetRoot();
    // Replaces the asset root (tests); none goes back to ":/".
    static void setAssetRoot(std::optional<QString> root);

    // Whether a path names a shipped range asset rather than a file.
    static bool isAssetPath(const QString& path) { return path.startsWith(kAssetRangePrefix); }

    // Where the asset of a path ("assets/ranges/...") is read from, as ":/assets/ranges/...".
    static QString assetFilePath(const QString& assetPath);

    // Every shipped range asset as a path beginning with "assets/ranges/", sorted.
    static QStringList listRangeAssets();
};
