// TabData: editing and locking the strategy of the player to act at a node of the exact solve, solving again
// with the locks, and what changed against the unlocked solution.
#include <algorithm>

#include "PostflopActionNode.h"
#include "model/TabData.h"
#include "solver/SolverError.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// The node's actions as the library names them: its own, or the solver's while they are not known yet.
QStringList actionsOf(const PostFlopActionNode& node, const std::optional<QStringList>& current) {
    return node.actions.isEmpty() ? current.value_or(QStringList{}) : node.actions;
}

}  // namespace

// The tests run in order and the first obstacle found supplies the text; nullopt means that
// editing is allowed. setEditingStrategy uses the result as a yes or no, while lockShownNode
// throws the text and then dereferences the direct solver, the node and its line on the strength
// of this test.
std::optional<QString> TabData::strategyEditBlock() const {
    if (usePresolvedFlop_) {
        return trText(QT_TRANSLATE_NOOP(
            "Quintor", "This solution was loaded from a file and cannot take locks: solve the spot anew to lock it"));
    }
    if (isDirectSolveRunning()) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Wait for the solve to finish"));
    }
    if (!isDirectSolved()) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Solve the spot first"));
    }
    if (!activePostflopNode_ || !activeNodeDetails_ || !activeNodeLine_ ||
        actionsOf(*activePostflopNode_, currentActions_).isEmpty()) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Choose a node where a player acts"));
    }
    return std::nullopt;
}

// Averages the strategies of the chosen hands, each weighted by its combos. No chosen class means
// the whole range. For example, 3 combos that bet with frequency 1.0 and 1 combo that bets with
// 0.2 give (3 + 0.2) / 4 = 0.8 for the bet.
QList<double> TabData::lockMixOfShownNode() const {
    if (!activePostflopNode_ || !activeNodeDetails_) {
        return {};
    }
    const QStringList actions = actionsOf(*activePostflopNode_, currentActions_);
    QList<double> mix(actions.size(), 0.0);
    double total = 0;
    for (const auto& [pair, detail] : *activeNodeDetails_) {
        if (!lockClasses.isEmpty() && !lockClasses.contains(pair)) {
            continue;
        }
        for (const CardPairActionDetail& hand : detail.cardItems) {
            if (lockHandsLeftOut.contains(hand.cardFreq.cardPair)) {
                continue;
            }
            for (qsizetype a = 0; a < actions.size(); ++a) {
                const double* frequency = hand.strategy.find(actions[a]);
                // An action missing from the hand's strategy counts as 0, but the hand's combos
                // still enter the total.
                mix[a] += hand.combos * (frequency != nullptr ? *frequency : 0.0);
            }
            total += hand.combos;
        }
    }
    // With no weight to divide by, the first action gets everything, so the mix still adds up to
    // 1. A node without actions gives an empty mix.
    if (total <= 0) {
        if (!mix.isEmpty()) {
            mix[0] = 1;
        }
        return mix;
    }
    for (double& frequency : mix) {
        frequency /= total;
    }
    return mix;
}

// Starting and ending an edit both empty the choice and rebuild the mix from the whole range. The
// lists must be cleared first because lockMixOfShownNode reads them. A request to start is dropped
// silently while strategyEditBlock gives a reason; a request to end is not tested.
void TabData::setEditingStrategy(bool editing) {
    if (editing && strategyEditBlock()) {
        return;
    }
    editingStrategy = editing;
    if (editing) {
        // The edit is of the player to act.
        showOtherSeat = false;
    }
    lockClasses.clear();
    lockHandsLeftOut.clear();
    lockMix = LockMix(lockMixOfShownNode());
    selectedCardPair.reset();
    onPostUIChange();
}

void TabData::toggleLockClass(const RangeCardPair& pair) {
    if (lockClasses.removeOne(pair)) {
        // Hands left out belong to a chosen class. Dropping them along with it means that the
        // class comes back with its full set of hands when it is chosen again.
        lockHandsLeftOut.removeIf([&pair](const CardPair& hand) { return pair.containCardPair(hand); });
    } else {
        lockClasses.append(pair);
    }
    // The mix starts over from the solved average of the new choice, so frequencies set for the
    // previous choice are discarded.
    lockMix = LockMix(lockMixOfShownNode());
    onPostUIChange();
}

// Includes the hands that are left out; callers filter them. With no class chosen the list is
// empty, although lockMixOfShownNode and lockChoiceHasHands take that state as the whole range.
QList<CardPair> TabData::lockHandsOfChoice() const {
    QList<CardPair> hands;
    if (!activeNodeDetails_) {
        return hands;
    }
    for (const RangeCardPair& pair : lockClasses) {
        if (const RangeActionDetail* detail = activeNodeDetails_->find(pair)) {
            for (const CardPairActionDetail& hand : detail->cardItems) {
                hands.append(hand.cardFreq.cardPair);
            }
        }
    }
    return hands;
}

void TabData::toggleLockHand(const CardPair& hand) {
    if (!lockHandsLeftOut.removeOne(hand)) {
        // Only a hand of a chosen class can be left out, so without a chosen class the call
        // changes nothing.
        if (!lockHandsOfChoice().contains(hand)) {
            return;
        }
        lockHandsLeftOut.append(hand);
    }
    lockMix = LockMix(lockMixOfShownNode());
    onPostUIChange();
}

bool TabData::lockChoiceHasHands() const {
    if (lockClasses.isEmpty()) {
        return true;
    }
    // Chosen classes that hold no hands at this node also give false, since any_of over an empty
    // list is false.
    const QList<CardPair> hands = lockHandsOfChoice();
    return std::any_of(hands.begin(), hands.end(),
                       [this](const CardPair& hand) { return !lockHandsLeftOut.contains(hand); });
}

QCoro::Task<void> TabData::lockShownNode(QString lineText) {
    // Keeps the tab alive until the coroutine ends, as its members are used again after the
    // awaits.
    const std::shared_ptr<TabData> self = shared_from_this();
    if (const std::optional<QString> block = strategyEditBlock()) {
        throw SolverError(block->toStdString());
    }
    const std::shared_ptr<SolverProxy> runner = directSolverProxy_;
    const std::shared_ptr<Solver> solver = runner->solver;
    // The line, seat, actions, classes and mix are copied here, before the first co_await, so that
    // moving to another node meanwhile does not alter the lock. A node without a positive pot of
    // its own takes the tab's.
    StrategyLock lock{*activeNodeLine_,
                      std::move(lineText),
                      activePostflopNode_->pos,
                      actionsOf(*activePostflopNode_, currentActions_),
                      activePostflopNode_->potSize > 0 ? activePostflopNode_->potSize : potSize_,
                      lockClasses,
                      lockMix.frequencies(),
                      {}};
    if (lock.mix.size() != lock.actions.size()) {
        throw SolverError("the mix does not fit the node's actions");
    }
    // Hands left out of the chosen classes: the lock names the hands it keeps.
    if (!lockHandsLeftOut.isEmpty()) {
        // lock.hands stays empty when nothing is left out, and the lock then covers the chosen
        // classes in full.
        for (const CardPair& hand : lockHandsOfChoice()) {
            if (!lockHandsLeftOut.contains(hand)) {
                lock.hands.append(hand);
            }
        }
        if (lock.hands.isEmpty()) {
            throw SolverError("every hand of the chosen classes is left out: choose a hand to lock");
        }
    }
    // A lock of the same hands at the same node takes the place of the earlier one.
    QList<StrategyLock> next = runner->locks;
    next.removeIf([&lock](const StrategyLock& earlier) {
        // All three must agree: a lock of the same classes with another set of hands stays in the
        // list beside the new one.
        return earlier.line == lock.line && earlier.classes == lock.classes && earlier.hands == lock.hands;
    });
    next.append(lock);
    QCoro::Task<QList<CardPair>> reading = solver->wholeHandList(lock.seat);
    const QList<CardPair> hands = co_await reading;
    // The solver is given one composed lock for the line, so it is built from the whole new list
    // and not from the new entry alone.
    const std::optional<NodeLock> composed = composeLineLock(lock.line, next, hands);
    if (!composed) {
        throw SolverError("the chosen hands are not in the range of the player to act");
    }
    // A loaded solution keeps the locks for the solve of its full game; a solve's own solver takes them now.
    if (!runner->loadedFromFile) {
        QCoro::Task<void> setting = solver->setNodeLock(*composed);
        co_await setting;
    }
    // The list is recorded after the solver has accepted the lock, so a throw above leaves
    // runner->locks unchanged. If the tab changed its solver during the awaits, nothing is
    // recorded.
    if (runner == directSolverProxy_) {
        runner->locks = std::move(next);
    }
    logInfo("locked " + lock.lineText + ": " + lockHandsText(lock));
    onPostUIChange();
}

QCoro::Task<void> TabData::removeStrategyLock(int index) {
    const std::shared_ptr<TabData> self = shared_from_this();
    const std::shared_ptr<SolverProxy> runner = directSolverProxy_;
    // An index outside the list, or a tab without a solver, ends the call quietly.
    if (!runner || !runner->solver || index < 0 || index >= runner->locks.size()) {
        co_return;
    }
    const std::shared_ptr<Solver> solver = runner->solver;
    QList<StrategyLock> next = runner->locks;
    // Taken from a copy; the runner's own list stays as it is until the solver has been updated.
    const StrategyLock removed = next.takeAt(index);
    if (runner->loadedFromFile) {
        runner->locks = std::move(next);
        onPostUIChange();
        co_return;
    }
    QCoro::Task<QList<CardPair>> reading = solver->wholeHandList(removed.seat);
    const QList<CardPair> hands = co_await reading;
    // Other locks on the same line must survive the removal, so the line's lock is composed anew
    // from what remains and cleared only if nothing can be composed.
    if (const std::optional<NodeLock> rest = composeLineLock(removed.line, next, hands)) {
        QCoro::Task<void> setting = solver->setNodeLock(*rest);
        co_await setting;
    } else {
        QCoro::Task<bool> clearing = solver->clearNodeLock(removed.line);
        co_await clearing;
    }
    if (runner == directSolverProxy_) {
        runner->locks = std::move(next);
    }
    onPostUIChange();
}

// Gives true when the tab shows the new solution, and false when there was nothing to solve again
// or the solver was dropped meanwhile. A failure of a solver still in use is thrown on.
QCoro::Task<bool> TabData::solveAgainWithLocks() {
    const std::shared_ptr<TabData> self = shared_from_this();
    const std::shared_ptr<SolverProxy> runner = directSolverProxy_;
    if (!runner || usePresolvedFlop_ || !isDirectSolved()) {
        co_return false;
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<double> solving = runner->solveAgain();
        co_await solving;
    } catch (...) {
        // Held back instead of thrown at once: the test below first discards failures of a dropped
        // solver, and the display is refreshed before the caller sees the error.
        failure = std::current_exception();
    }
    if (runner != directSolverProxy_ || runner->isDisposed) {
        co_return false;
    }
    onPostUIChange();
    if (failure) {
        std::rethrow_exception(failure);
    }
    _takeActionsFrom(*runner);
    co_return true;
}

QList<StrategyLock> TabData::strategyLocks() const {
    return directSolverProxy_ ? directSolverProxy_->locks : QList<StrategyLock>{};
}

// Stays empty until a solve with locks has left its own values, so a "before" is not given without
// an "after" to compare it with.
std::optional<SeatEvs> TabData::rootEvsBeforeLocks() const {
    return directSolverProxy_ && directSolverProxy_->lockedRootEvs ? directSolverProxy_->unlockedRootEvs
                                                                   : std::nullopt;
}

std::optional<SeatEvs> TabData::rootEvsAfterLocks() const {
    return directSolverProxy_ ? directSolverProxy_->lockedRootEvs : std::nullopt;
}

// Points into the solver's map, which setActivePostflopActionNode fills while no locked solve has
// been made. A node that was not viewed in that time gives nullptr.
const RangeDetails* TabData::unlockedStrategyAtShownNode() const {
    if (!directSolverProxy_ || usePresolvedFlop_ || directSolverProxy_->lockedSolves == 0 || !activeNodeLine_) {
        return nullptr;
    }
    const auto found = directSolverProxy_->unlockedStrategies.find(*activeNodeLine_);
    return found != directSolverProxy_->unlockedStrategies.end() ? &found->second : nullptr;
}
