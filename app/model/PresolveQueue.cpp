#include "model/PresolveQueue.h"

#include "model/SituationGame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <optional>
#include <stdexcept>
#include <utility>

#include "StateNotifys.h"
#include "model/HeroPreflopStrategy.h"
#include "model/RangeFiles.h"
#include "model/enum_text.h"
#include "solver/Solver.h"
#include "solver/SolverBuilder.h"
#include "utils/build_lock.h"
#include "utils/io.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

constexpr const char* kMissingBBRangeText =
    QT_TRANSLATE_NOOP("Quintor", "Failed to find range for bb on facing rfi from {}");
constexpr const char* kMissingIpRangeText =
    QT_TRANSLATE_NOOP("Quintor", "Failed to find range for {} on RFI ");
constexpr const char* kCannotWriteFolderText = QT_TRANSLATE_NOOP("Quintor", "Cannot write to the folder {}: {}");
constexpr const char* kFolderBusyText =
    QT_TRANSLATE_NOOP("Quintor", "Another build of these flops is running in {}");
constexpr const char* kBuildStoppedText = QT_TRANSLATE_NOOP("Quintor", "The build stopped: {}");

// A flop text that is not three cards, or a solve that ended without its solution file.
class PresolveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes a range file through a temporary file in its folder. Readable by everyone like the solution
// files, since caches are shared between users and machines.
void writeRangeFile(const QString& path, const QList<RangeCardFrequency>& ipRange,
                    const QList<RangeCardFrequency>& bbRange) {
    writeTextFileAtomically(path, PresolvedFlop::formatPresolvedRangeText(ipRange, bbRange));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
}

// The folder made when missing and the lock of this build's flops taken in it. Throws PresolveError naming
// the folder and the cause when it cannot be made or written, or when another build holds the lock.
std::unique_ptr<BuildLock> lockBuildFolder(const QString& folder, const QStringList& flops) {
    std::error_code error;
    std::filesystem::create_directories(toFsPath(folder), error);
    if (!error && !QFileInfo(folder).isDir()) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    std::unique_ptr<BuildLock> lock;
    if (!error) {
        try {
            lock = BuildLock::tryLock(folder, flops);
        } catch (const std::system_error& failure) {
            error = failure.code();
        }
    }
    if (error) {
        throw PresolveError(
            trFormat(kCannotWriteFolderText, {folder, QString::fromLocal8Bit(std::strerror(error.value()))})
                .toStdString());
    }
    if (!lock) {
        throw PresolveError(trFormat(kFolderBusyText, {folder}).toStdString());
    }
    return lock;
}

// A failure of the disk or of the folder's permissions rather than of one flop: no space, a file-size
// limit, a quota, an I/O error, a read-only file system or a refused write. Told by the system's words the
// writers put in their messages.
bool isStorageFailure(const QString& error) {
    for (const int cause : {ENOSPC, EFBIG, EDQUOT, EIO, EROFS, EACCES, EPERM}) {
        if (error.contains(QString::fromLocal8Bit(std::strerror(cause)))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<PresolveQueue> PresolveQueue::create(Natives& natives) {
    return std::make_shared<PresolveQueue>(Passkey{}, natives);
}

PresolveQueue::PresolveQueue(Passkey, Natives& natives) : natives_(&natives) {}

QCoro::Task<std::shared_ptr<BuildSnapshot>> PresolveQueue::createSnapshot(PresolvedFlop situation,
                                                                          QStringList flops) {
    auto snapshot = std::make_shared<BuildSnapshot>();
    snapshot->maxPlayer = situation.maxPlayer;
    snapshot->matchType = situation.matchType;
    snapshot->maxBB = situation.maxBB;
    snapshot->ipPos = situation.ipPos;
    snapshot->is3bet = situation.is3bet;
    // The folder of the game the situation's line makes now; folders of other games stay as they are.
    QCoro::Task<PresolvedFlop> tagging = PresolvedFlop::withCurrentGame(std::move(situation));
    const PresolvedFlop tagged = co_await tagging;
    snapshot->cacheDir = co_await tagged.getCacheDir();
    snapshot->flops = std::move(flops);
    co_return snapshot;
}

void PresolveQueue::_addSnapshot(std::shared_ptr<BuildSnapshot> snapshot) {
    for (const auto& queued : buildList) {
        if (*queued == *snapshot) {
            return;
        }
    }
    buildList.append(std::move(snapshot));
    _runNextIfNeed();
    _notifyChange();
}

void PresolveQueue::_runNextIfNeed() {
    for (qsizetype i = 0; i < buildList.size(); ++i) {
        if (buildList[i]->isBuilding == true) {
            logInfo(QString::number(i + 1) + " is building");
            return;
        }
    }
    for (const auto& snapshot : buildList) {
        if (!snapshot->isSuccess.has_value()) {
            // Not waited for: the build runs on its own and starts the next one when it ends.
            _runSolver(snapshot);
            return;
        }
    }
}

QCoro::Task<bool> PresolveQueue::_runSolver(std::shared_ptr<BuildSnapshot> snapshot) {
    const auto self = shared_from_this();
    // The same game as the tab's solve of the situation's line: its ranges, pot and stack.
    QCoro::Task<SituationGameResult> reading = situationGame(snapshot->maxPlayer, snapshot->matchType,
                                                             snapshot->maxBB, snapshot->ipPos, snapshot->is3bet == 1);
    const SituationGameResult result = co_await reading;
    if (!result.game) {
        snapshot->isSuccess = false;
        snapshot->errorMessage =
            trFormat(result.missing == SituationRangeMissing::BigBlind ? kMissingBBRangeText : kMissingIpRangeText,
                     {name(snapshot->ipPos)});
        _notifyChange();
        co_return false;
    }
    const SituationGame& game = *result.game;
    PresolvedFlop::clearCachePresovledFlops();

    QElapsedTimer elapsed;
    elapsed.start();
    logInfo("Cache dir:" + snapshot->cacheDir);
    // A folder that cannot keep the flops stops the build before anything is solved for nothing, and so
    // does another build of the same flops in the folder: the two would solve and write the same files.
    std::unique_ptr<BuildLock> lock;
    try {
        lock = lockBuildFolder(snapshot->cacheDir, snapshot->flops);
    } catch (const std::exception& error) {
        const QString message = QString::fromStdString(error.what());
        logError("cannot start the presolve build in " + snapshot->cacheDir, message);
        snapshot->isSuccess = false;
        snapshot->errorMessage = message;
        _runNextIfNeed();
        _notifyChange();
        co_return false;
    }
    snapshot->isBuilding = true;

    if (currentSolverOwner_ == snapshot) {
        currentSolver.reset();
        currentSolverOwner_.reset();
    }
    snapshot->isCancelled = false;
    snapshot->progress = 0.0;
    _notifyChange();

    const QDir cacheDir(snapshot->cacheDir);
    const QStringList flops = snapshot->flops;
    bool stoppedByStorage = false;
    for (qsizetype i = 0; i < flops.size(); ++i) {
        const QString& flop = flops[i];
        const QString solutionPath =
            cacheDir.filePath(flop + QLatin1String(PresolvedFlop::kSolutionFileSuffix));
        const QString rangePath = solutionPath + QLatin1String(PresolvedFlop::kRangeFileSuffix);
        FlopBuildReport report{flop, static_cast<int>(i), FlopBuildOutcome::Cached, 0.0, QString()};
        try {
            if (!QFileInfo(solutionPath).isFile()) {
                QElapsedTimer solveTime;
                solveTime.start();
                QCoro::Task<FlopBuildOutcome> solve = _solveFlop(snapshot, flop, solutionPath, game);
                report.outcome = co_await solve;
                report.seconds = static_cast<double>(solveTime.elapsed()) / 1000.0;
            }
            if (!QFileInfo::exists(rangePath)) {
                writeRangeFile(rangePath, game.ipRange, game.bbRange);
            }
        } catch (...) {
            const QString error = QString::fromStdString(exceptionText(std::current_exception()));
            logError("failed to build presolved flop:" + flop, error);
            report.outcome = FlopBuildOutcome::Failed;
            report.error = error;
            snapshot->failedFlops.append(flop);
            if (isStorageFailure(error)) {
                // The disk refuses the folder's files: every further flop would be solved for nothing. The
                // flops written so far stay; a later build of the situation goes on from them.
                stoppedByStorage = true;
                snapshot->errorMessage = trFormat(kBuildStoppedText, {error});
            } else if (snapshot->errorMessage.isEmpty()) {
                snapshot->errorMessage = error;
            }
        }
        snapshot->progress = static_cast<double>(i + 1) / static_cast<double>(flops.size());
        if (currentSolverOwner_ == snapshot) {
            currentSolver.reset();
            currentSolverOwner_.reset();
        }
        if (onFlopFinished) {
            onFlopFinished(*snapshot, report);
        }
        _notifyChange();
        if (snapshot->isCancelled) {
            logInfo("user cancel");
            break;
        }
        if (stoppedByStorage) {
            break;
        }
    }

    snapshot->progress = 1.0;
    snapshot->isSuccess = !snapshot->isCancelled && snapshot->failedFlops.isEmpty();
    if (currentSolverOwner_ == snapshot) {
        currentSolver.reset();
        currentSolverOwner_.reset();
    }
    snapshot->isBuilding = false;
    if (!snapshot->isCancelled) {
        snapshot->totalSeconds = std::floor(static_cast<double>(elapsed.elapsed()) / 1000.0);
    }
    _runNextIfNeed();
    _notifyChange();
    co_return *snapshot->isSuccess;
}

QCoro::Task<FlopBuildOutcome> PresolveQueue::_solveFlop(std::shared_ptr<BuildSnapshot> snapshot, QString flop,
                                                        QString solutionPath, SituationGame game) {
    const QList<CardItem> cards = CardItem::parseCardItems(flop);
    if (cards.size() != 3) {
        throw PresolveError(("invalid flop:" + flop).toStdString());
    }
    auto builder = std::make_shared<SolverBuilder>(*natives_);
    applySituationGame(*builder, game, snapshot->ipPos, snapshot->maxBB, snapshot->matchType);
    builder->flopCards = cards;
    builder->destPath = solutionPath;
    const std::shared_ptr<Solver> solver = co_await builder->build();

    // Cancelled while the game was being built: nothing to solve any more.
    if (snapshot->isCancelled) {
        co_await solver->dispose();
        co_return FlopBuildOutcome::Cancelled;
    }

    currentSolver = solver;
    currentSolverOwner_ = snapshot;
    std::exception_ptr failure;
    try {
        co_await solver->runSolver();
    } catch (...) {
        failure = std::current_exception();
    }
    if (currentSolver == solver) {
        currentSolver.reset();
        currentSolverOwner_.reset();
    }
    co_await solver->dispose();
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (QFileInfo(solutionPath).isFile()) {
        co_return FlopBuildOutcome::Solved;
    }
    if (snapshot->isCancelled) {
        co_return FlopBuildOutcome::Cancelled;
    }
    throw PresolveError(("solve ended without a solution file:" + solutionPath).toStdString());
}

QCoro::Task<> PresolveQueue::_cancelCurrentSolve(std::shared_ptr<BuildSnapshot> snapshot) {
    const auto self = shared_from_this();
    snapshot->isCancelled = true;
    snapshot->isBuilding = false;
    if (currentSolverOwner_ == snapshot && currentSolver) {
        const std::shared_ptr<Solver> solver = currentSolver;
        co_await solver->cancel();
    }
}

QCoro::Task<> PresolveQueue::removeSnapshot(std::shared_ptr<BuildSnapshot> snapshot) {
    const auto self = shared_from_this();
    co_await _cancelCurrentSolve(snapshot);
    buildList.removeIf([&](const auto& queued) { return queued == snapshot; });
    _runNextIfNeed();
    _notifyChange();
}

void PresolveQueue::_notifyChange() {
    commonChangeNotifier().read()->onChange();
}
