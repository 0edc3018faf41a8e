/*
 * Names, locates and looks after the files in which solved games are kept. keyOf hashes a text
 * description of the setup, and pathFor turns that key into a file path. folderProblem tells
 * whether a file could be created there, and markUsed refreshes a file's access time.
 */
#include "model/SolvedSpotCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "model/PresolvedFlop.h"
#include "model/double_text.h"
#include "solver/SolverBuilder.h"

namespace SolvedSpotCache {

namespace {

QString streetText(const SolverSetup::StreetSizes& sizes) {
    return sizes.oopBet + "/" + sizes.oopRaise + "/" + sizes.ipBet + "/" + sizes.ipRaise;
}

}  // namespace

// Changing a field's label, its order or its number format gives the same game another key, so
// files stored under the old key are no longer found. Situation tags are cut from this key and
// would change as well.
QString keyOf(const SolverSetup& setup) {
    // One field a line, in a fixed order: the text only ever grows at its end when the game gains a field.
    const QStringList fields = {
        "board " + setup.board,
        "oop " + setup.oopRange,
        "ip " + setup.ipRange,
        "pot " + QString::number(setup.startingPot),
        "stack " + QString::number(setup.effectStack),
        "big_blind " + QString::number(setup.bigBlind),
        "flop " + streetText(setup.flop),
        "turn " + streetText(setup.turn),
        "river " + streetText(setup.river),
        "rake " + doubleToShortestText(setup.rakeRate) + " " + doubleToShortestText(setup.rakeCap),
        "target " + doubleToShortestText(setup.targetExploitability),
        "iterations " + QString::number(setup.maxIterations),
    };
    return QString::fromLatin1(
        QCryptographicHash::hash(fields.join('\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Creates the folder as a side effect but does not report whether that worked; folderProblem gives
// the reason when it did not.
QString pathFor(const SolverSetup& setup) {
    QDir folder(QDir::current().filePath(QString::fromLatin1(PresolvedFlop::kDefaultRootDirName)));
    folder.mkpath(QString::fromLatin1(kFolderName));
    return folder.filePath(QString::fromLatin1(kFolderName) + "/" + keyOf(setup) +
                           QString::fromLatin1(PresolvedFlop::kSolutionFileSuffix));
}

QString folderProblem(const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    int cause = 0;
    if (!folder.exists()) {
        cause = ENOENT;
    } else if (!folder.isDir()) {
        cause = ENOTDIR;
    } else {
#if defined(_WIN32)
        cause = folder.isWritable() ? 0 : EACCES;
#else
        // Creating a file in a directory needs both write and search permission on it, hence the
        // two flags. errno is read straight after the call, before anything else can overwrite it.
        if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) != 0) {
            cause = errno;
        }
#endif
    }
    return cause == 0 ? QString() : QString::fromLocal8Bit(std::strerror(cause));
}

void markUsed(const QString& path) {
    // The trim orders by last access; mounts that update it lazily (relatime) would not see a load.
    QFile file(path);
    // setFileTime needs an open file; one that is missing or cannot be opened is passed over
    // silently.
    if (file.open(QIODevice::ReadOnly)) {
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileAccessTime);
    }
}

}  // namespace SolvedSpotCache
