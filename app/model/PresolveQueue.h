#pragma once

// The presolve build queue behind the batch screen and the quintor-presolve tool: builds run one after the
// other in list order; each solves, flop by flop, every flop of its list whose solution file is missing
// from its cache folder (with the two preflop ranges of its situation from the range library) and writes
// each flop's range file. An interrupted build resumes when added again, because existing files are
// skipped. A flop whose solve fails is logged and the build goes on with its other flops; it ends as
// failed with the first failure's text. A cancelled flop leaves no solution file behind.
//
// A queue lives in a std::shared_ptr (create() makes one); a running build keeps it alive.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "bridge_definitions.h"
#include "model/BuildSnapshot.h"
#include "model/SituationGame.h"
#include "model/PresolvedFlop.h"

class Solver;

// What a build did with one flop of its list.
enum class FlopBuildOutcome {
    Solved,     // solved and saved now
    Cached,     // its solution file was there already
    Cancelled,  // the build was cancelled before its solve ended; no solution file was written
    Failed      // building or solving it failed
};

struct FlopBuildReport {
    QString flop;
    int index = 0;  // position in the build's flop list
    FlopBuildOutcome outcome = FlopBuildOutcome::Cached;
    double seconds = 0.0;  // time spent solving it
    QString error;         // the failure's text for Failed
};

class PresolveQueue : public std::enable_shared_from_this<PresolveQueue> {
    struct Passkey {};

  public:
    static std::shared_ptr<PresolveQueue> create(Natives& natives);
    PresolveQueue(Passkey, Natives& natives);
    PresolveQueue(const PresolveQueue&) = delete;
    PresolveQueue& operator=(const PresolveQueue&) = delete;

    QList<std::shared_ptr<BuildSnapshot>> buildList;
    // The solver of the flop being solved, or null.
    std::shared_ptr<Solver> currentSolver;
    // Told after each flop of a build, before the change notification.
    std::function<void(const BuildSnapshot&, const FlopBuildReport&)> onFlopFinished;

    // A waiting build of the situation's flops into the situation's cache folder (in the "subsets" or
    // "all" tree as its isSubset says; created when missing).
    static QCoro::Task<std::shared_ptr<BuildSnapshot>> createSnapshot(PresolvedFlop situation,
                                                                      QStringList flops);

    // Appends the build unless an equal one is queued, then starts the next build if none is running.
    void _addSnapshot(std::shared_ptr<BuildSnapshot> snapshot);
    // Starts the first build that has not ended, unless one is building.
    void _runNextIfNeed();
    // Runs one build to its end; gives whether it succeeded.
    QCoro::Task<bool> _runSolver(std::shared_ptr<BuildSnapshot> snapshot);
    // Marks the build cancelled and, when its flop is being solved, cancels that solve.
    QCoro::Task<> _cancelCurrentSolve(std::shared_ptr<BuildSnapshot> snapshot);
    // The row's delete button: cancels the build, removes it and starts the next waiting build.
    QCoro::Task<> removeSnapshot(std::shared_ptr<BuildSnapshot> snapshot);
    // Fires the common change notification.
    void _notifyChange();

  private:
    // Builds and solves one flop into its solution file.
    QCoro::Task<FlopBuildOutcome> _solveFlop(std::shared_ptr<BuildSnapshot> snapshot, QString flop,
                                             QString solutionPath, SituationGame game);

    Natives* natives_;
    // The build whose solver currentSolver is.
    std::shared_ptr<BuildSnapshot> currentSolverOwner_;
};
