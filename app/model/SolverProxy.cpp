/*
 * Drives a solve as a set of coroutines, from building the solver to walking its solved tree.
 * buildAndRun() comes first and fills `solver`; after it, initFlopSolverData(), playAction() and
 * dealCard() re-read the node the solver stands at into currentActions, potSize, behind and infos.
 * solveAgain() needs a solved solver and either runs that one further or swaps a loaded one for a
 * freshly built game. dispose() and stop() can arrive while a coroutine is suspended, so
 * isDisposed and stopped are checked again after the awaits. A one-second timer polls progress
 * beside the run.
 */
#include "model/SolverProxy.h"

#include <chrono>
#include <utility>

#include "model/RangeSummary.h"
#include "model/enum_text.h"
#include "solver/SolverError.h"
#include "utils/log.h"

std::shared_ptr<SolverProxy> SolverProxy::create(std::function<void()> changeCallback,
                                                 std::shared_ptr<SolverBuilder> builder,
                                                 QList<CardItem> flopCards) {
    // The constructor is public because make_shared has to reach it, but Passkey is a private type
    // that outside code cannot name. Instances therefore come from here, already owned by a
    // shared_ptr, which shared_from_this() requires.
    return std::make_shared<SolverProxy>(Passkey{}, std::move(changeCallback), std::move(builder),
                                         std::move(flopCards));
}

SolverProxy::SolverProxy(Passkey, std::function<void()> changeCallback,
                         std::shared_ptr<SolverBuilder> builder, QList<CardItem> flopCards)
    : flopCards(std::move(flopCards)),
      builder(std::move(builder)),
      changeCallback(std::move(changeCallback)) {}

namespace {

// One counter shared by all proxies. It is a plain int, so runs are expected to start and end on
// the same thread.
int& pendingRunCounter() {
    static int count = 0;
    return count;
}

// Counts one library run for as long as it lives.
struct PendingRun {
    PendingRun() { ++pendingRunCounter(); }
    ~PendingRun() { --pendingRunCounter(); }
    // A copy would lower the count on destruction without ever having raised it.
    PendingRun(const PendingRun&) = delete;
    PendingRun& operator=(const PendingRun&) = delete;
};

}  // namespace

int SolverProxy::pendingRuns() {
    return pendingRunCounter();
}

QCoro::Task<double> SolverProxy::buildAndRun() {
    // Held in the coroutine frame, so the proxy outlives every suspension even if the caller drops
    // its own pointer.
    const auto self = shared_from_this();
    isRunning = true;
    try {
        std::shared_ptr<Solver> built = co_await builder->build();
        solver = built;
        // Disposed during the build: dispose() found no solver to release then, so it is released
        // here and the run never starts.
        if (isDisposed) {
            built->dispose();
            solver.reset();
            isRunning = false;
            co_return 0.0;
        }
        double result = 0;
        std::exception_ptr failure;
        {
            // The inner block ends the count as soon as the run returns or throws, before the
            // slower status reads below.
            const PendingRun counted;
            try {
                result = co_await built->runSolver();
            } catch (...) {
                // co_await is not allowed inside a catch handler, so the exception is stored and
                // dealt with after the block.
                failure = std::current_exception();
            }
        }
        if (failure) {
            // A solve that finished but whose file could not be written keeps the strategies it reached.
            QString unsaved;
            // A disposed solver is not asked for a reason; `unsaved` then stays empty and the
            // failure is rethrown below.
            if (!built->disposed()) {
                try {
                    unsaved = co_await built->getUnsavedReason();
                } catch (const std::exception& e) {
                    logWarning("reading why a solution was not written failed", e.what());
                }
            }
            // No reason means the failure was not about writing the file. The rethrow lands in the
            // outer catch, which clears isRunning before passing it on.
            if (unsaved.isEmpty()) {
                std::rethrow_exception(failure);
            }
            unsavedReason = unsaved;
            built->markSolved();
        }
        // A failed read is only logged: the solve itself stands and finalStatus stays empty.
        try {
            finalStatus = co_await built->getSolveStatus();
        } catch (const std::exception& e) {
            logWarning("reading the figures of a finished solve failed", e.what());
        }
        // runSolver() threw, so `result` is still its initial 0; the exploitability from the
        // status takes its place.
        if (failure && finalStatus) {
            result = finalStatus->exploitability;
        }
        finalExploitability = result;
        // While a run is under way dispose() only cancels it and leaves the release to this point.
        if (isDisposed) {
            built->dispose();
            solver.reset();
        }
        isRunning = false;
        co_return result;
    } catch (...) {
        isRunning = false;
        throw;
    }
}

// Leaves infos alone, so tables read at earlier nodes can still be had from getSolverInfo(). It
// also ends the progress poll, which empties lastProgress and lastStatus.
void SolverProxy::_clearPostSolverStage() {
    currentActions.reset();
    potSize = 0;
    behind = 0;
    stopSolverProgressTimer();
}

QCoro::Task<void> SolverProxy::initFlopSolverData() {
    const auto self = shared_from_this();
    _clearPostSolverStage();
    if (!isSolved()) {
        co_return;
    }
    // A local copy keeps the Solver object alive across the awaits even if dispose() resets the
    // member in between.
    const std::shared_ptr<Solver> current = solver;
    currentActions = co_await current->getCurrentActions();
    const PotAndBehind chips = co_await current->getPotAndBehind();
    potSize = chips.pot;
    behind = chips.behind;
    co_await current->getCurrentPlayer();
    co_await _refreshCurrentInfo();
}

QCoro::Task<void> SolverProxy::_refreshSolverData() {
    const std::shared_ptr<Solver> current = _requireSolver();
    const QStringList actions = co_await current->getCurrentActions();
    // No seat decides at a chance or terminal node. Returning before the clear leaves
    // currentActions and the chips as the caller had them: still the previous node's after
    // dealCard(), already emptied after playAction().
    if (actions.contains(QStringLiteral("chance")) || actions.contains(QStringLiteral("terminal"))) {
        logDebug("current action is [" + actions.join(", ") + "]");
        co_return;
    }
    _clearPostSolverStage();
    currentActions = actions;
    const PotAndBehind chips = co_await current->getPotAndBehind();
    potSize = chips.pot;
    behind = chips.behind;
}

QCoro::Task<void> SolverProxy::_refreshCurrentInfo() {
    const std::shared_ptr<Solver> current = _requireSolver();
    const std::optional<TablePosition> pos = co_await current->getCurrentPlayer();
    logDebug("refresh info current pos:" + (pos ? toString(*pos) : QStringLiteral("null")));
    // With nobody to act there is no seat to file the tables under, so infos keeps its entries.
    if (!pos) {
        co_return;
    }
    CurrentSolverInfo info = co_await readNodeInfo();
    infos.insertOrAssign(*pos, std::move(info));
}

QCoro::Task<CurrentSolverInfo> SolverProxy::readNodeInfo() {
    const auto self = shared_from_this();
    const std::shared_ptr<Solver> current = _requireSolver();
    CurrentSolverInfo info;
    info.line = current->currentLine();
    // Without a seat to act, currentPosDetails stays empty while the remaining fields are still
    // read.
    if (const std::optional<TablePosition> pos = co_await current->getCurrentPlayer()) {
        info.currentPosDetails = co_await current->getCurrentActionFrequencyOfPos(*pos);
    }
    info.allPosDetails = co_await current->getCurrentActionFreqOfAllPos();
    info.actions = co_await current->getCurrentActions();
    const PotAndBehind chips = co_await current->getPotAndBehind();
    info.potSize = chips.pot;
    info.behind = chips.behind;
    co_return info;
}

// Moves the solver to the root and leaves it there; the caller has to restore the position, as
// solveAgain() does.
QCoro::Task<SeatEvs> SolverProxy::_readRootEvs() {
    const std::shared_ptr<Solver> current = _requireSolver();
    co_await current->moveToRoot();
    const SeatRangeDetails seats = co_await current->getCurrentActionFreqOfAllPos();
    // The pot in big blinds: 55 chips at a big blind of 10 give 5.5, and the cast keeps the
    // fraction.
    const double pot = static_cast<double>(current->startingPot()) / current->bigBlind();
    SeatEvs evs;
    for (const auto& [seat, details] : seats) {
        evs.append({seat, summarizeRange(details, {}, pot).ev});
    }
    co_return evs;
}

QCoro::Task<void> SolverProxy::_setLocksOn(std::shared_ptr<Solver> target) {
    // One node lock per line, composed of every lock on that line.
    QList<QList<int>> lockedLines;
    for (const StrategyLock& lock : locks) {
        if (lockedLines.contains(lock.line)) {
            continue;
        }
        // With locks on lines A, B, A the third lock needs no pass of its own: composeLineLock()
        // receives the full list at the first A and already takes it into account.
        lockedLines.append(lock.line);
        const QList<CardPair> hands = co_await target->wholeHandList(lock.seat);
        if (const std::optional<NodeLock> composed = composeLineLock(lock.line, locks, hands)) {
            co_await target->setNodeLock(*composed);
        }
    }
}

QCoro::Task<std::shared_ptr<Solver>> SolverProxy::_buildLockedGame() {
    if (!loadedSetup || !builder) {
        throw SolverError("the spot of this loaded solution is not known: solve the spot anew to lock it");
    }
    // The loaded spot's own setup, without its file: the library builds the full game instead of loading it,
    // and the locked solve is written nowhere.
    SolverSetup setup = *loadedSetup;
    setup.destPath.reset();
    const std::shared_ptr<SolverBuilder> keep = builder;
    std::shared_ptr<Solver> built = co_await keep->buildFrom(std::move(setup));
    std::exception_ptr failure;
    // The new game is not yet known to the caller, so a failure while locking must dispose it
    // here. The exception is held because the dispose is awaited, which a catch handler does not
    // allow.
    try {
        co_await _setLocksOn(built);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await built->dispose();
        std::rethrow_exception(failure);
    }
    co_return built;
}

QCoro::Task<double> SolverProxy::solveAgain() {
    const auto self = shared_from_this();
    const std::shared_ptr<Solver> current = _requireSolver();
    if (isRunning || isDisposed || !current->solved()) {
        throw SolverError("the spot is not solved: solve it before solving again");
    }
    // Remembered now because _readRootEvs() moves to the root and a fresh game has not been walked
    // to this node.
    const QList<int> line = current->currentLine();
    isRunning = true;
    // The full game that takes the place of a loaded solution once it has run.
    std::shared_ptr<Solver> fresh;
    double result = 0;
    bool ran = false;
    std::exception_ptr failure;
    try {
        // Read just once, before the first solve with locks; a later read would give the EVs of an
        // already locked solution.
        if (!unlockedRootEvs) {
            unlockedRootEvs = co_await _readRootEvs();
        }
        stopped = false;
        finalExploitability.reset();
        finalStatus.reset();
        if (changeCallback) {
            changeCallback();
        }
        std::shared_ptr<Solver> running = current;
        if (loadedFromFile) {
            // Keeps _pollProgress() from reporting the loaded solver's figures as those of the
            // game being built.
            buildingLockedGame_ = true;
            fresh = co_await _buildLockedGame();
            buildingLockedGame_ = false;
            running = fresh;
        } else {
            // The solution file of the spot stays the unlocked solve's.
            co_await current->setDestPath(QString());
        }
        // A Stop or a dispose during the build leaves the loaded solution as it was.
        if (!isDisposed && !(fresh && stopped)) {
            // Switched only when the run is about to start, so that stop(), dispose() and the poll
            // reach the solver that is running.
            solver = running;
            {
                const PendingRun counted;
                result = co_await running->runSolver();
            }
            ran = true;
            finalExploitability = result;
            finalStatus = co_await running->getSolveStatus();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Repeated here because an exception from _buildLockedGame() skips the reset inside the try
    // block.
    buildingLockedGame_ = false;
    isRunning = false;
    if (fresh && (!ran || failure || isDisposed)) {
        // The loaded solution stays; the new game goes.
        solver = current;
        fresh->dispose();
        fresh.reset();
    } else if (fresh) {
        // From now on this is an ordinary solve: the next solveAgain() continues on this solver
        // instead of building another.
        loadedFromFile = false;
        loadedSetup.reset();
        current->dispose();
    }
    // dispose() returned early because isRunning was set, so the release falls to this coroutine.
    // It returns without reading the node again or rethrowing a held failure.
    if (isDisposed) {
        if (solver) {
            solver->dispose();
        }
        solver.reset();
        co_return result;
    }
    if (ran && !failure) {
        ++lockedSolves;
        lockedRootEvs = co_await _readRootEvs();
    }
    // Back where the player stood, on whichever solver now shows the spot.
    if (!line.isEmpty()) {
        co_await solver->applyHistory(line);
    } else {
        co_await solver->moveToRoot();
    }
    co_await _refreshSolverData();
    co_await _refreshCurrentInfo();
    // Rethrown last, so the caller gets the error with the solver back at its node and the figures
    // read again.
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

QCoro::Task<bool> SolverProxy::playAction(int actionIndex) {
    const auto self = shared_from_this();
    const bool played = co_await _requireSolver()->playAction(actionIndex);
    // Needed before the refresh, which returns early at a chance or terminal node and would
    // otherwise leave the parent node's actions and pot in place.
    _clearPostSolverStage();
    co_await _refreshSolverData();
    co_await _refreshCurrentInfo();
    co_return played;
}

QCoro::Task<bool> SolverProxy::dealCard(CardItem card) {
    const auto self = shared_from_this();
    const bool dealt = co_await _requireSolver()->dealCard(card.toString());
    co_await _refreshSolverData();
    co_await _refreshCurrentInfo();
    co_return dealt;
}

std::optional<CurrentSolverInfo> SolverProxy::getSolverInfo(TablePosition pos) const {
    const CurrentSolverInfo* info = infos.find(pos);
    return info != nullptr ? std::optional<CurrentSolverInfo>(*info) : std::nullopt;
}

std::optional<double> SolverProxy::getCurrentSolverProgress() {
    if (!progressTimer) {
        progressTimer = std::make_unique<QTimer>();
        progressTimer->setInterval(std::chrono::seconds(1));
        // The proxy owns the timer and the timer owns this lambda, so capturing a shared_ptr would
        // form a cycle and the proxy would never be freed.
        QObject::connect(progressTimer.get(), &QTimer::timeout, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->_pollProgress();
            }
        });
        progressTimer->start();
    }
    return lastProgress;
}

// The proxy is passed to the coroutine lambda as a parameter, not captured: parameters are copied
// into the coroutine frame, while captures would die with the temporary lambda at the first
// suspension.
void SolverProxy::_pollProgress() {
    // One tick: a coroutine of its own, so that slow replies of several ticks may overlap.
    [](std::shared_ptr<SolverProxy> self) -> QCoro::Task<void> {
        // Taken before the request. If the poll is stopped while the reply is pending, the numbers
        // differ and the late reply is dropped without a callback.
        const int generation = self->pollGeneration_;
        if (self->solver && !self->buildingLockedGame_) {
            const std::shared_ptr<Solver> current = self->solver;
            try {
                const SolveStatus status = co_await current->getSolveStatus();
                if (generation != self->pollGeneration_) {
                    co_return;
                }
                self->lastStatus = status;
                self->lastProgress = status.progress == 0 ? std::nullopt : std::optional<double>(status.progress);
            } catch (const std::exception& e) {
                logError("solver progress poll failed", e.what());
                co_return;
            }
        }
        // Also reached when there is nothing to ask yet, so the callback still fires on ticks
        // during a build.
        if (self->changeCallback) {
            self->changeCallback();
        }
    }(shared_from_this());
}

QCoro::Task<void> SolverProxy::stop() {
    const auto self = shared_from_this();
    if (!isRunning || !solver || isDisposed) {
        co_return;
    }
    // Set before the await, so a solveAgain() that is still building its game sees it and does not
    // start the run.
    stopped = true;
    co_await solver->stop();
}

void SolverProxy::stopSolverProgressTimer() {
    if (progressTimer) {
        progressTimer->stop();
        progressTimer.reset();
    }
    ++pollGeneration_;
    lastProgress.reset();
    lastStatus.reset();
}

bool SolverProxy::isSolved() const {
    return !isRunning && solver && solver->solved() && !isDisposed;
}

void SolverProxy::dispose() {
    stopSolverProgressTimer();
    isDisposed = true;
    if (isRunning) {
        // The run returns soon after the cancel, and buildAndRun then releases the solver. A solver still
        // being built is released as its build returns.
        if (solver && !solver->disposed()) {
            // Runs detached with its own pointer to the solver, so the cancel can complete even if
            // the proxy is gone first.
            [](std::shared_ptr<Solver> running) -> QCoro::Task<void> {
                try {
                    co_await running->cancel();
                } catch (const std::exception& e) {
                    logWarning("cancelling a dropped solve failed", e.what());
                }
            }(solver);
        }
        // The solver is not disposed here because a coroutine is still using it.
        return;
    }
    if (solver) {
        solver->dispose();
        solver.reset();
    }
}

std::shared_ptr<Solver> SolverProxy::_requireSolver() const {
    if (!solver) {
        throw SolverError("solver is not built");
    }
    return solver;
}
