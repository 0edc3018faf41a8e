/*
 * Runs one presolve build from checked options to an exit code. The options are first put into the
 * settings, then the solver backend and the preflop ranges are loaded, a snapshot is made for the
 * shard's flops, and a queue works through it while a report prints each finished flop. The
 * settings come first because the target and thread count are read back from them for the header.
 * An exception from any of these steps ends in the shared wrapper, which turns it into the usage
 * exit code.
 */
#include "presolve_run.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <iostream>
#include <memory>

#include "StateNotifys.h"
#include "bridge_generated.h"
#include "model/BuildSnapshot.h"
#include "model/HeroPreflopStrategy.h"
#include "model/PresolveQueue.h"
#include "model/PresolvedFlop.h"
#include "model/RangePaths.h"
#include "model/Setting.h"
#include "native.h"
#include "progress_report.h"
#include "tool_settings.h"
#include "utils/log.h"

namespace presolve {

namespace {

// Only a regular file counts as present, so a folder that does not exist yet gives the full flop
// count. A flop listed twice without a file counts twice.
int missingSolutionCount(const QString& cacheDir, const QStringList& flops) {
    const QDir dir(cacheDir);
    int missing = 0;
    for (const QString& flop : flops) {
        if (!QFileInfo(dir.filePath(flop + QLatin1String(PresolvedFlop::kSolutionFileSuffix))).isFile()) {
            ++missing;
        }
    }
    return missing;
}

QString situationText(const PresolvedFlop& situation, const Shard& shard) {
    QString text =
        situation.dirName() + QStringLiteral(" (") +
        QLatin1String(situation.isSubset ? PresolvedFlop::kSubsetsDirName : PresolvedFlop::kAllDirName) +
        u')';
    // The default 0/1 covers the whole list, so the shard is named only when there is more than
    // one.
    if (shard.count > 1) {
        text +=
            QStringLiteral(", shard ") + QString::number(shard.index) + u'/' + QString::number(shard.count);
    }
    return text;
}

QCoro::Task<int> build(PresolveOptions options) {
    const ToolSettings settings(options.settingsFile);
    Setting& setting = Setting::instance();
    if (options.threads) {
        co_await setting.setMaxSolveThreadNumber(*options.threads);
    }
    if (options.target) {
        co_await setting.setTargetExploitability(*options.target);
    }
    if (options.cacheRoot) {
        co_await PresolvedFlop::setFlopCacheRootDir(QDir(*options.cacheRoot).absolutePath());
    }
    if (options.documentsDir) {
        RangePaths::setDocumentsDir(QDir(*options.documentsDir).absolutePath());
    }

    Natives& natives = apis();
    co_await natives.initBackend();
    co_await HeroPreflopStrategy::initPreflopRanges();

    const PresolvedFlop situation(options.flopSet == FlopSet::Subset184, options.players, options.matchType,
                                  options.maxBB, options.ipPos, options.is3bet ? 1 : 0);
    const QStringList flops = shardFlops(chosenFlops(options), options.shard);
    const std::shared_ptr<BuildSnapshot> snapshot = co_await PresolveQueue::createSnapshot(situation, flops);

    ProgressReport report(std::cout, static_cast<int>(flops.size()),
                          missingSolutionCount(snapshot->cacheDir, flops));
    // Read back as the solves read them.
    const double target = co_await setting.getTargetExploitability();
    const int threads = co_await setting.getMaxSolveThreadNumber();
    report.printStart(situationText(situation, options.shard), snapshot->cacheDir, target, threads);
    // A shard can be empty: 3/4 of a three-flop list starts past its end. That run succeeds
    // without queueing the snapshot.
    if (flops.isEmpty()) {
        co_return kExitSuccess;
    }

    const std::shared_ptr<PresolveQueue> queue = PresolveQueue::create(natives);
    // Captures the report by reference; it lives in this coroutine's frame, so the frame must last
    // as long as the queue may call back.
    queue->onFlopFinished = [&report](const BuildSnapshot&, const FlopBuildReport& flopReport) {
        report.onFlopFinished(flopReport);
    };
    const std::shared_ptr<CommonChangeNotify> notifier = commonChangeNotifier().read();
    queue->_addSnapshot(snapshot);
    // The notifier is a shared one, so a signal need not mean this build has ended. The result is
    // tested before the first wait and again after every wake.
    while (!snapshot->isSuccess.has_value()) {
        co_await qCoro(notifier.get(), &ChangeNotifier::changed);
    }
    report.printSummary(*snapshot);
    co_return *snapshot->isSuccess ? kExitSuccess : kExitBuildFailed;
}

}  // namespace

// A QCoro task starts running when it is called, so this one may have thrown already; the
// exception is kept in the task and rethrown by the co_await inside the try.
QCoro::Task<int> exitCodeOf(const char* program, QCoro::Task<int> task) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        std::cerr << program << ": " << exceptionText(std::current_exception()) << std::endl;
        co_return kExitUsage;
    }
}

QCoro::Task<int> runPresolve(PresolveOptions options) {
    return exitCodeOf("quintor-presolve", build(std::move(options)));
}

}  // namespace presolve
