#pragma once

// One solve of an analysis tab: builds and runs the Solver from a prepared SolverBuilder, polls the
// progress once a second while it runs, keeps the current node's actions, pot and per-seat tables ready
// after every move, and tears the solver down when the tab lets it go, also in the middle of building or
// solving.
//
// A SolverProxy lives in a std::shared_ptr (create() makes one): its operations keep it alive until
// they complete, so the tab may drop a proxy whose solve is still under way.

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <map>
#include <optional>

#include "model/insertion_ordered_map.h"
#include "model/StrategyLocks.h"
#include "model/poker_card.h"
#include "model/table_position.h"
#include "solver/Solver.h"
#include "solver/SolverBuilder.h"

// One snapshot of a decision node, read for the seat to act.
class CurrentSolverInfo {
  public:
    RangeDetails currentPosDetails;  // the acting seat's grid cells
    SeatRangeDetails allPosDetails;  // both seats' grid cells, OOP first
    QStringList actions;
    int potSize = 0;  // chips
    int behind = 0;   // chips
    // The node's line from the root, as locks address it.
    QList<int> line;
};

class SolverProxy : public std::enable_shared_from_this<SolverProxy> {
    struct Passkey {};

  public:
    static std::shared_ptr<SolverProxy> create(std::function<void()> changeCallback,
                                               std::shared_ptr<SolverBuilder> builder,
                                               QList<CardItem> flopCards);
    SolverProxy(Passkey, std::function<void()> changeCallback, std::shared_ptr<SolverBuilder> builder,
                QList<CardItem> flopCards);
    SolverProxy(const SolverProxy&) = delete;
    SolverProxy& operator=(const SolverProxy&) = delete;

    QList<CardItem> flopCards;
    std::shared_ptr<Solver> solver;
    std::shared_ptr<SolverBuilder> builder;
    std::optional<QStringList> currentActions;
    // The pot at the current node and the smaller stack behind, in the solver's chips.
    int potSize = 0;
    int behind = 0;
    std::function<void()> changeCallback;
    bool isRunning = false;
    InsertionOrderedMap<TablePosition, CurrentSolverInfo> infos;
    std::optional<double> lastProgress;
    // The library's figures of the running solve, polled with the progress.
    std::optional<SolveStatus> lastStatus;
    // Set by stop(): the solve ended early and the strategy reached is the one shown.
    bool stopped = false;
    // The exploitability the run ended with, as a fraction of the starting pot (negative when unknown).
    std::optional<double> finalExploitability;
    // The library's figures as the run returned (iterations done, time).
    std::optional<SolveStatus> finalStatus;
    // The run solved but its solution file could not be written: the writer's message (file and cause). The
    // strategies reached are walked all the same.
    QString unsavedReason;
    std::unique_ptr<QTimer> progressTimer;
    bool isDisposed = false;
    // The solver was loaded from a solution file: it holds no regrets to continue from and takes no locks.
    // The page's locks then wait in `locks`, and solveAgain() builds the full game of the loaded spot from
    // loadedSetup (without reading or writing a file) and solves it with them.
    bool loadedFromFile = false;
    std::optional<SolverSetup> loadedSetup;
    // The page's locks on this solve, in the order they were made, and what the solve shows of them: the root
    // EVs of the solution before any lock (kept from the first solve with locks on) and after the last solve
    // with locks, and the acting seat's strategy per line of the nodes viewed before that first solve.
    QList<StrategyLock> locks;
    std::optional<SeatEvs> unlockedRootEvs;
    std::optional<SeatEvs> lockedRootEvs;
    std::map<QList<int>, RangeDetails> unlockedStrategies;
    // Solves run again with locks since the build.
    int lockedSolves = 0;

    // Builds and solves; gives the library's number for the run, 0 when disposed during the build. A
    // proxy disposed meanwhile disposes its solver as soon as the build or the run returns.
    QCoro::Task<double> buildAndRun();
    // After the solve: reads the root's actions, pot and the acting seat's tables.
    QCoro::Task<void> initFlopSolverData();
    QCoro::Task<bool> playAction(int actionIndex);
    QCoro::Task<bool> dealCard(CardItem card);

    // The tables last read for the seat when it was to act.
    std::optional<CurrentSolverInfo> getSolverInfo(TablePosition pos) const;
    // Starts the 1-second progress poll if it is not running; gives the last polled progress (none while
    // the library reports 0).
    std::optional<double> getCurrentSolverProgress();
    void stopSolverProgressTimer();
    // Ends a running solve early and keeps the strategy it reached (its exploitability is measured as the
    // run returns). Nothing happens when no solve runs.
    QCoro::Task<void> stop();
    // Continues the solve from the strategies reached, with the locks set on the solver, like any solve
    // (progress, stop). The solution file of the unlocked spot is left as it is. A solution loaded from its
    // file is solved anew instead: the full game of its spot is built, takes the locks and solves from scratch;
    // it replaces the loaded solver once it has run (a failure or a Stop during the build keeps the loaded
    // one). Afterwards the solver stands where it stood before, its figures read again, and the root EVs
    // before and after are known. Throws SolverError without a solved solver or while a solve runs.
    QCoro::Task<double> solveAgain();
    // Reads the acting seat's tables at the node the solver stands at.
    QCoro::Task<CurrentSolverInfo> readNodeInfo();
    // Not running, has a solver, the solver has solved, not disposed.
    bool isSolved() const;
    // Cancels a running solve (the library stops within a fraction of a second) and releases the solver
    // once nothing runs on it.
    void dispose();
    // Library runs started by any proxy that have not returned yet.
    static int pendingRuns();

  private:
    void _clearPostSolverStage();
    QCoro::Task<void> _refreshSolverData();
    QCoro::Task<void> _refreshCurrentInfo();
    void _pollProgress();
    QCoro::Task<SeatEvs> _readRootEvs();
    // The full game of the loaded spot, built from loadedSetup with the page's locks set on it.
    QCoro::Task<std::shared_ptr<Solver>> _buildLockedGame();
    // Sets the page's locks on a built solver: one library lock per locked line.
    QCoro::Task<void> _setLocksOn(std::shared_ptr<Solver> target);
    // Throws SolverError when there is no built solver to move.
    std::shared_ptr<Solver> _requireSolver() const;

    // Bumped whenever the poll stops, so that a reply of an older poll is not stored.
    int pollGeneration_ = 0;
    // While the full game of a loaded spot is being built, the solver on hand is the loaded one, whose
    // figures are not the solve's: the progress poll waits.
    bool buildingLockedGame_ = false;
};
