// TabData: the board, the exact flop's solve, dealing, playing and the postflop node on display.
#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <algorithm>
#include <chrono>

#include "ActionNodeCollection.h"
#include "PostflopActionNode.h"
#include "PreflopActionNode.h"
#include "bridge_generated.h"
#include "model/Setting.h"
#include "model/SolveFailureText.h"
#include "model/SolvedSpotCache.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "model/preflop_ranges.h"
#include "native.h"
#include "solver/SolverError.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// Wraps a known value as a task, so that methods which are not coroutines themselves can answer
// without starting a solve.
QCoro::Task<bool> readyResult(bool value) {
    co_return value;
}

}  // namespace

// ---- board and streets ------------------------------------------------------------------------------------

QCoro::Task<bool> TabData::setFlopCards(const QList<CardItem>& cards,
                                        std::shared_ptr<ScreenContext> context) {
    // Compares addresses, not contents: the tab's own list means that nothing changed. An equal
    // list held elsewhere goes through the full reset and is solved again. The test also keeps the
    // assignment below from working on its own source.
    if (&cards == &flopCards_) {
        return readyResult(true);
    }
    stage = TableStage::Flop;
    resetTurn();
    _clearPostSolverStage();
    flopCards_ = cards;
    _disposePresolvedSolver();
    usePresolvedFlop_ = false;
    onPostUIChange();
    if (flopCards_.isEmpty()) {
        return readyResult(true);
    }
    return _createSolver(flopCards_, std::move(context));
}

void TabData::setFlopCardsUnsolved(const QList<CardItem>& cards) {
    stage = TableStage::Flop;
    resetTurn();
    _clearPostSolverStage();
    flopCards_ = cards;
    _disposePresolvedSolver();
    // Besides dropping the solver this raises directSolveGeneration_, so a _createSolver that is
    // still waiting for its turn gives up instead of solving for a flop that is no longer wanted.
    _disposeDirectSolver();
    usePresolvedFlop_ = false;
    onPostUIChange();
}

// The flop is taken by value because the coroutine outlives the caller's list, and the screen is
// held weakly so that a long solve does not keep it alive. The result is false when the solve is
// refused or fails; a run that was overtaken by a newer one returns true, as that is not a
// failure.
QCoro::Task<bool> TabData::_createSolver(QList<CardItem> flop, std::weak_ptr<ScreenContext> context) {
    const std::shared_ptr<TabData> self = shared_from_this();
    // Must come before the generation is read below, since it raises the counter itself.
    _disposeDirectSolver();
    directSolveFailure_.reset();
    flopNotHeadsUp_ = false;
    if (!preflopActiveNodes_ || preflopActiveNodes_->size() != 2) {
        // Set only for more than two seats; with fewer, or with no preflop line at all, the flag
        // stays false although the solve is refused as well.
        flopNotHeadsUp_ = preflopActiveNodes_ && preflopActiveNodes_->size() > 2;
        onPostUIChange();
        if (const std::shared_ptr<ScreenContext> screen = context.lock()) {
            screen->showMessage(trText(QT_TRANSLATE_NOOP("Quintor", "Solver only support head-up match")));
        }
        co_return false;
    }
    // A copy, because preflopActiveNodes_ can be reset or replaced while this coroutine is
    // suspended.
    const PreflopNodeList nodes = *preflopActiveNodes_;
    // The ticket of this run. Until its runner exists, the number is compared again after each
    // co_await; a difference means that another call has dropped or restarted the solve, and this
    // one must end without touching the newer state.
    const int generation = directSolveGeneration_;
    // A dropped solve is cancelled; the new one starts once its run has returned, so that never two
    // solves of a tab share the machine.
    QCoro::Task<void> retired = _waitForRetiredRuns();
    co_await retired;
    if (generation != directSolveGeneration_) {
        logInfo("the solve was dropped before it started:" + Solver::toCardStr(flop));
        co_return true;
    }
    auto builder = std::make_shared<SolverBuilder>(apis());
    QCoro::Task<bool> readSetting = Setting::instance().isRemoveFullRaiseCardOnCallingPosition();
    const bool removeNeverCallingClasses = co_await readSetting;
    if (generation != directSolveGeneration_) {
        logInfo("the solve was dropped before it started:" + Solver::toCardStr(flop));
        co_return true;
    }

    for (const std::shared_ptr<PrelopActionNode>& node : nodes) {
        const PreflopStage nodeStage = node->getCurrentStage();
        const TablePosition seat = node->pos;
        std::optional<QList<RangeCardFrequency>> ranges =
            heroStrategy_->getRanges(nodeStage, seat, node->getCurrentVallian());
        if (!ranges) {
            const QString reason =
                trFormat(QT_TRANSLATE_NOOP("Quintor", "Failed to get range for {} on stage:{}"),
                         {name(seat), name(nodeStage)});
            // Stored as well as shown, so that the reason can still be read from the tab when the
            // screen is closed or hidden.
            directSolveFailure_ = reason;
            onPostUIChange();
            const std::shared_ptr<ScreenContext> screen = context.lock();
            if (screen && screen->isShown()) {
                screen->showMessage(reason);
            }
            co_return false;
        }
        if (node->action() == PreflopActionType::Call) {
            // The trimming concerns a seat that got here by calling, and only if the setting asks
            // for it; the range of a raiser goes in as it is.
            if (removeNeverCallingClasses) {
                logInfo("remove raise cards on calling position:" + name(seat));
                removeNeverCalledClasses(*ranges);
            } else {
                logInfo("no need to remove raise cards on calling position:" + name(seat));
            }
        }
        builder->setRange(seat, std::move(*ranges));
    }
    if (matchType_ == MatchType::MTT) {
        builder->setRake(0, 0);
    }
    builder->flopCards = flop;
    builder->effectStack = maxBB_;
    // The pot and the stacks behind are set together or not at all; without a line of two seats
    // the builder gets just the effective stack.
    if (const std::optional<PreflopChips> chips = preflopLineChips()) {
        builder->linePot = chips->pot;
        builder->lineBehind = preflopLineBehind();
    }

    // A spot solved before is loaded from the solved-flop cache; a new one is written there once solved.
    QCoro::Task<SolverSetup> planning = builder->setup();
    const SolverSetup planned = co_await planning;
    if (generation != directSolveGeneration_) {
        logInfo("the solve was dropped before it started:" + Solver::toCardStr(flop));
        co_return true;
    }
    // The path is derived from the finished setup, so the ranges, rake, board and stacks must be
    // on the builder before setup() runs.
    const QString cachedPath = SolvedSpotCache::pathFor(planned);
    const bool cached = QFileInfo::exists(cachedPath);
    // A working folder that cannot keep the solve (read-only, or a file where the cache's folder belongs)
    // does not stop it: the spot is solved without being kept, and the player is told why.
    const QString notKept = cached ? QString() : SolvedSpotCache::folderProblem(cachedPath);
    // notKept is empty for a spot already in the cache as well as for a folder that can be
    // written, so both get the path. Otherwise the empty path makes this a solve without a file.
    builder->destPath = notKept.isEmpty() ? cachedPath : QString();
    if (!notKept.isEmpty()) {
        const QString message = trFormat(
            QT_TRANSLATE_NOOP("Quintor", "The solved spot is not kept: cannot write to the folder {}: {}"),
            {QFileInfo(cachedPath).absolutePath(), notKept});
        logError("the solved spot cannot be kept", message);
        const std::shared_ptr<ScreenContext> screen = context.lock();
        if (screen && screen->isShown()) {
            screen->showMessage(message);
        }
    }

    // Raises the generation once more, which ends other calls still waiting with an older number.
    // From here on this run is recognised by comparing runner with directSolverProxy_, no longer
    // by the number.
    _disposeDirectSolver();
    const std::shared_ptr<SolverProxy> runner = SolverProxy::create(_changeCallback(), builder, flopCards_);
    // Set before the run starts. The lock methods read it later to decide whether a lock goes to
    // the solver at once or is only kept in the list.
    runner->loadedFromFile = cached;
    if (cached) {
        runner->loadedSetup = planned;
    }
    directSolverProxy_ = runner;
    // Taken as the solve starts, so that a setting changed while it runs already counts as changed
    // in settingsChangedSinceSolve.
    directSolveSettingsRevision_ = Setting::gameRevision();
    onPostUIChange();
    // A solve the library refuses (bad input, a game too large for the memory available) is reported in the
    // message bar with the library's reason.
    std::exception_ptr failure;
    try {
        QCoro::Task<double> run = runner->buildAndRun();
        co_await run;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString reason = QString::fromStdString(exceptionText(failure));
        logError("failed to solve the flop:" + Solver::toCardStr(flop), reason);
        // A runner that was replaced meanwhile only leaves its failure in the log; writing it here
        // would put an old error on the newer solve.
        if (runner == directSolverProxy_) {
            directSolveFailure_ = reason;
            onPostUIChange();
        }
        const std::shared_ptr<ScreenContext> screen = context.lock();
        if (screen && screen->isShown() && runner == directSolverProxy_) {
            screen->showMessage(
                trFormat(QT_TRANSLATE_NOOP("Quintor", "Solver failed: {}"), {solveFailureText(reason)}));
        }
        co_return false;
    }
    // A dropped run can also return without an exception. Its result must be neither kept nor
    // shown.
    if (runner->isDisposed) {
        co_return true;
    }
    if (cached) {
        logInfo("loaded the solved flop from the cache:" + cachedPath);
        SolvedSpotCache::markUsed(cachedPath);
    } else if (!runner->unsavedReason.isEmpty()) {
        // The strategies stay on screen; only the file for another visit is missing.
        const QString message = trFormat(
            QT_TRANSLATE_NOOP("Quintor", "The spot is solved, but its solution could not be kept: {}"),
            {runner->unsavedReason});
        logError("the solved spot could not be kept", runner->unsavedReason);
        const std::shared_ptr<ScreenContext> screen = context.lock();
        if (screen && screen->isShown() && runner == directSolverProxy_) {
            screen->showMessage(message);
        }
    } else if (runner->stopped) {
        // A stopped solve did not reach its target: the library wrote no file and the cache keeps none.
        logInfo("the solve was stopped:" + Solver::toCardStr(flop));
    } else {
        // Not waited for: the trim only removes older files of the cache.
        Setting::instance().checkAndDeleteIfCacheOOM();
    }
    QCoro::Task<void> readRoot = runner->initFlopSolverData();
    co_await readRoot;
    // Reading the root suspends once more, so the tab may have gone over to a presolved flop or
    // another solver. Only the solver on display may fill in the actions.
    if (!usePresolvedFlop_ && runner == directSolverProxy_ && !runner->isDisposed) {
        // Must precede _takeActionsFrom, as it empties the very fields that are filled next.
        _clearPostSolverStage();
        _takeActionsFrom(*runner);
        logInfo("create solver:" + currentActions_.value_or(QStringList()).join(",") +
                ",potsize:" + QString::number(potSize_));
    } else {
        if (runner != directSolverProxy_) {
            // A replaced runner is released here. One that is merely hidden behind a presolved
            // flop remains the tab's direct solver and is left intact.
            runner->dispose();
        }
        logInfo("use presolved flops after finish runing solving");
    }
    co_return true;
}

QCoro::Task<bool> TabData::setTurnCards(CardItem card) {
    return _dealCard(card, TableStage::Turn, "setTurnCards currentactions:");
}

QCoro::Task<bool> TabData::setRiverCards(CardItem card) {
    return _dealCard(card, TableStage::River, "setRiverCards currentactions:");
}

// Shared by the turn and the river; the street decides which card slot is written. The result is
// what the solver answers, even if the tab has changed to another solver by then.
QCoro::Task<bool> TabData::_dealCard(CardItem card, TableStage street, const char* logPrefix) {
    const std::shared_ptr<TabData> self = shared_from_this();
    std::optional<CardItem>& slot = street == TableStage::Turn ? turnCard_ : riverCard_;
    // The same card again while the tab is on its street is already dealt; after the controller moved the
    // solver back to an earlier street it is dealt anew.
    if (slot == card && stage == street) {
        co_return true;
    }
    stage = street;
    _clearPostSolverStage();
    // The slot is filled before the solver is asked, so the test above recognises the same card if
    // it is dealt again while the first deal is still under way.
    slot = card;
    const std::shared_ptr<SolverProxy> runner = activeSolverProxy();
    if (!runner) {
        throw SolverError("solver is not built");
    }
    QCoro::Task<bool> deal = runner->dealCard(card);
    const bool dealt = co_await deal;
    // The actions of a solver no longer on display would overwrite those of its successor, so they
    // are not taken.
    if (runner != activeSolverProxy() || runner->isDisposed) {
        logInfo("a replaced solver dealt:" + card.toString());
        co_return dealt;
    }
    _takeActionsFrom(*runner);
    logInfo(logPrefix + currentActions_.value_or(QStringList()).join(","));
    co_return dealt;
}

// The resets are nested: resetFlop calls resetTurn, which calls resetRiver, so no later card
// outlives an earlier one. Each card goes together with the finish nodes of the street before it.
void TabData::resetRiver() {
    riverCard_.reset();
    turnFinishNodes.reset();
}

void TabData::resetTurn() {
    resetRiver();
    turnCard_.reset();
    flopFinishNodes.reset();
}

void TabData::resetFlop() {
    resetTurn();
    flopCards_.clear();
    preflopActiveNodes_.reset();
    usePresolvedFlop_ = false;
}

// Unlike resetFlop this keeps preflopActiveNodes_, so the preflop line is still there to go on
// from. It also drops both solvers and the node on display, and a solve still waiting to start
// gives up because the generation rises.
void TabData::returnToPreflop() {
    stage = TableStage::Preflop;
    resetTurn();
    flopCards_.clear();
    usePresolvedFlop_ = false;
    _disposeDirectSolver();
    _disposePresolvedSolver();
    _clearPostSolverStage();
    activePostflopNode_.reset();
    activeNodeDetails_.reset();
    activeNodeAllPosDetails_.reset();
    onPostUIChange();
}

QList<CardItem> TabData::shownBoard() const {
    QList<CardItem> board =
        usePresolvedFlop_ && presolvedSolverProxy_ ? presolvedSolverProxy_->flopCards : flopCards_;
    const std::shared_ptr<ActionNodeCollection> line =
        activePostflopNode_ ? activePostflopNode_->collection() : nullptr;
    // The street of the node on display takes precedence over the tab's stage: a flop node viewed
    // again after the turn was dealt shows three cards, not four.
    const TableStage street = line ? line->street : stage;
    if (street != TableStage::Flop && street != TableStage::Preflop && turnCard_) {
        board.append(*turnCard_);
        // Tested inside the turn's branch, so a river card is not appended to a board without a
        // turn.
        if (street == TableStage::River && riverCard_) {
            board.append(*riverCard_);
        }
    }
    return board;
}

std::optional<TablePosition> TabData::shownSeat() const {
    if (!activePostflopNode_ || !activeNodeAllPosDetails_) {
        return std::nullopt;
    }
    const TablePosition toAct = activePostflopNode_->pos;
    // Without a second seat in the details the player to act is shown, even if the other seat was
    // asked for.
    return showOtherSeat ? otherSeat().value_or(toAct) : toAct;
}

std::optional<TablePosition> TabData::otherSeat() const {
    if (!activePostflopNode_ || !activeNodeAllPosDetails_) {
        return std::nullopt;
    }
    // Takes the first seat that is not the one to act, which is the opponent when the details hold
    // two seats.
    for (const auto& [seat, details] : *activeNodeAllPosDetails_) {
        if (seat != activePostflopNode_->pos) {
            return seat;
        }
    }
    return std::nullopt;
}

// Points into the details of the node on display, so it must not be kept beyond the next change of
// node. The dereference relies on shownSeat, which gives a seat only while those details exist.
const RangeDetails* TabData::shownSeatDetails() const {
    const std::optional<TablePosition> seat = shownSeat();
    return seat && isSolved() ? activeNodeAllPosDetails_->find(*seat) : nullptr;
}

std::function<bool(const CardPair&)> TabData::selectedCategoryTest() const {
    const QList<CardItem> board = shownBoard();
    // With no category chosen, or fewer than three board cards to classify against, the test lets
    // every hand pass.
    if (!selectedCategory || board.size() < 3) {
        return [](const CardPair&) { return true; };
    }
    // The board and the category are captured by value, so the test keeps its meaning after the
    // tab has moved to another node.
    return [board, category = *selectedCategory](const CardPair& hand) {
        // A hand that shares a card with the board is not in any category of it.
        if (board.contains(hand.first) || board.contains(hand.second)) {
            return false;
        }
        return classifyHand(hand, board).has(category);
    };
}

QString TabData::getFlopReadableStr() const {
    const QList<CardItem>& cards =
        usePresolvedFlop_ && presolvedSolverProxy_ ? presolvedSolverProxy_->flopCards : flopCards_;
    QStringList texts;
    for (const CardItem& card : cards) {
        texts.append(card.getReadableStr());
    }
    return texts.join(",");
}

// ---- postflop ---------------------------------------------------------------------------------------------

QCoro::Task<bool> TabData::playAction(int actionIndex) {
    const std::shared_ptr<TabData> self = shared_from_this();
    // Empties the actions before the solver moves, so that those of the old node are not on offer
    // during the await.
    _clearPostSolverStage();
    const std::shared_ptr<SolverProxy> runner = activeSolverProxy();
    if (!runner) {
        throw SolverError("solver is not built");
    }
    QCoro::Task<bool> play = runner->playAction(actionIndex);
    const bool played = co_await play;
    // The solver may have been replaced or disposed during the await; its actions then no longer
    // belong to this tab.
    if (runner == activeSolverProxy() && !runner->isDisposed) {
        _takeActionsFrom(*runner);
    }
    co_return played;
}

void TabData::setActivePostflopActionNode(std::shared_ptr<PostFlopActionNode> node,
                                          std::optional<RangeDetails> details,
                                          std::optional<SeatRangeDetails> allPosDetails,
                                          std::optional<QStringList> actions, std::optional<int> pot,
                                          std::optional<int> behind, std::optional<QList<int>> line) {
    // Nobody acts at such a node. Returning before a member is touched leaves the previous node on
    // display.
    if (actions && actions->size() == 1 && isChanceOrTerminal(*actions)) {
        logInfo("is chance or ternimal node");
        return;
    }
    ++nodeRevision_;
    activePostflopNode_ = std::move(node);
    activeNodeDetails_ = std::move(details);
    activeNodeAllPosDetails_ = std::move(allPosDetails);
    currentActions_ = std::move(actions);
    potSize_ = pot.value_or(0);
    behind_ = behind.value_or(0);
    activeNodeLine_ = std::move(line);
    // What the unlocked solution plays at the nodes viewed, for the comparison after a solve with locks.
    if (activeNodeLine_ && activeNodeDetails_ && directSolverProxy_ && !usePresolvedFlop_ &&
        directSolverProxy_->lockedSolves == 0) {
        // A second visit replaces the first entry. Recording ends with the first solve with locks,
        // so the map holds strategies of the unlocked solution alone.
        directSolverProxy_->unlockedStrategies.insert_or_assign(*activeNodeLine_, *activeNodeDetails_);
    }
    // Runs after the members have been replaced, because strategyEditBlock judges the node now on
    // display: an edit goes on at another node of a player and ends where locking is not possible.
    if (editingStrategy && strategyEditBlock()) {
        editingStrategy = false;
    }
    // The choice belonged to the previous node. Both lists are emptied before the mix is computed,
    // which then starts from the whole range of the new node.
    lockClasses.clear();
    lockHandsLeftOut.clear();
    lockMix = LockMix(lockMixOfShownNode());
    detailRows.clear();
    detailSortStates.clear();
    selectedCategory.reset();
    onPostUIChange();
}

// Clears what depends on the solver's position: actions, pot, stack behind and detail rows. The
// node and its range details stay, so the last strategy remains available until another node is
// set.
void TabData::_clearPostSolverStage() {
    ++nodeRevision_;
    detailRows.clear();
    detailSortStates.clear();
    currentActions_.reset();
    potSize_ = 0;
    behind_ = 0;
}

// Both solvers can exist side by side; the flag alone decides which one the tab plays and shows.
// The result is null when the chosen one has not been created.
std::shared_ptr<SolverProxy> TabData::activeSolverProxy() const {
    return usePresolvedFlop_ ? presolvedSolverProxy_ : directSolverProxy_;
}

std::shared_ptr<Solver> TabData::getSolver() const {
    const std::shared_ptr<SolverProxy> runner = activeSolverProxy();
    return runner ? runner->solver : nullptr;
}

bool TabData::isSolved() const {
    const std::shared_ptr<SolverProxy> runner = activeSolverProxy();
    return runner && runner->isSolved();
}

// Unlike isSolved this ignores usePresolvedFlop_, so it describes the direct solve even while a
// presolved flop is on display.
bool TabData::isDirectSolved() const {
    return directSolverProxy_ && directSolverProxy_->isSolved();
}

std::optional<double> TabData::getDirectSolverProgress() const {
    return directSolverProxy_ ? directSolverProxy_->getCurrentSolverProgress() : std::nullopt;
}

// The small blind acts first after the flop, so it needs no comparison. Without exactly two seats
// there is no opponent to compare with, and the hero counts as out of position.
bool TabData::isCurrentHeroOOPOnFlop() const {
    if (heroPos_ == TablePosition::SB) {
        return true;
    }
    if (!preflopActiveNodes_ || preflopActiveNodes_->size() != 2) {
        return true;
    }
    const PreflopNodeList& nodes = *preflopActiveNodes_;
    const TablePosition other = nodes[0]->pos == heroPos_ ? nodes[1]->pos : nodes[0]->pos;
    const auto& order = postFlopActionOrder();
    // A lower number means acting earlier, which is being out of position.
    return order.at(heroPos_) < order.at(other);
}

TablePosition TabData::getCurrentHeroPos() const {
    if (!usePresolvedFlop_) {
        return heroPos_;
    }
    // A presolved flop has seats of its own, so the hero is mapped to one by position: out of
    // position becomes BB, in position becomes UTG or BU depending on bbVsUtg.
    if (isCurrentHeroOOPOnFlop()) {
        return TablePosition::BB;
    }
    return bbVsUtg ? TablePosition::UTG : TablePosition::BU;
}

// Copies the three values together, so that the actions, the pot and the stack behind describe the
// same position of the solver.
void TabData::_takeActionsFrom(const SolverProxy& runner) {
    currentActions_ = runner.currentActions;
    potSize_ = runner.potSize;
    behind_ = runner.behind;
}

int TabData::chipsPerBigBlind() const {
    const std::shared_ptr<Solver> solver = getSolver();
    // Without a solver 1 is returned, so that a division by the result stays defined.
    return solver ? solver->bigBlind() : 1;
}

std::optional<PreflopChips> TabData::preflopLineChips() const {
    if (!preflopActiveNodes_ || preflopActiveNodes_->size() != 2) {
        return std::nullopt;
    }
    return chipsOfLine(preflopLineSteps(), maxBB_);
}

QList<PreflopStep> TabData::preflopLineSteps() const {
    // The later of the two seats' last decisions ends the line as far as chips go: only folds can follow it.
    QList<PreflopStep> steps;
    if (!preflopActiveNodes_) {
        return steps;
    }
    for (const std::shared_ptr<PrelopActionNode>& node : *preflopActiveNodes_) {
        QList<PreflopStep> upToNode = node->stepsUpToHere();
        // Keeps the longest sequence: if the two seats' last decisions come after 3 and 4 steps,
        // the one with 4 is used. On a tie the first seat's steps stay.
        if (upToNode.size() > steps.size()) {
            steps = std::move(upToNode);
        }
    }
    return steps;
}

double TabData::preflopLineBehind() const {
    const std::optional<PreflopChips> chips = preflopLineChips();
    // Without a line of two seats the full starting stack counts as behind. Past this test the
    // list is known to hold two nodes, so both at() calls are in range.
    if (!chips) {
        return maxBB_;
    }
    return chips->behind(maxBB_, preflopActiveNodes_->at(0)->pos, preflopActiveNodes_->at(1)->pos);
}

void TabData::_disposeDirectSolver() {
    // Raised even when no solver exists: a _createSolver that is still waiting has not created one
    // yet, and this number is what tells it to stop.
    ++directSolveGeneration_;
    directSolveFailure_.reset();
    flopNotHeadsUp_ = false;
    if (directSolverProxy_) {
        _retire(std::move(directSolverProxy_));
        directSolverProxy_.reset();
    }
}

void TabData::_disposePresolvedSolver() {
    if (presolvedSolverProxy_) {
        _retire(std::move(presolvedSolverProxy_));
        presolvedSolverProxy_.reset();
    }
}

// Disposing does not mean that the run has returned, so a runner still at work is remembered for
// _waitForRetiredRuns. The list holds weak pointers and does not prolong a runner's life; entries
// that have expired or finished are swept out on the way.
void TabData::_retire(std::shared_ptr<SolverProxy> runner) {
    // Comes before isRunning is read, so that a run which ends during the disposal is not listed.
    runner->dispose();
    std::erase_if(retiringRunners_, [](const std::weak_ptr<SolverProxy>& weak) {
        const std::shared_ptr<SolverProxy> retired = weak.lock();
        return !retired || !retired->isRunning;
    });
    if (runner->isRunning) {
        retiringRunners_.push_back(runner);
    }
}

QCoro::Task<void> TabData::_waitForRetiredRuns() {
    const std::shared_ptr<TabData> self = shared_from_this();
    const auto stillRunning = [this] {
        return std::any_of(retiringRunners_.begin(), retiringRunners_.end(),
                           [](const std::weak_ptr<SolverProxy>& weak) {
                               const std::shared_ptr<SolverProxy> retired = weak.lock();
                               return retired && retired->isRunning;
                           });
    };
    // Polls every 20 ms and gives control back to the event loop in between. The list is read anew
    // each time, so a runner retired during the wait is waited for as well.
    while (stillRunning()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
    // Nothing suspends between the last test and this line, so only finished or expired entries
    // are dropped.
    retiringRunners_.clear();
}

std::optional<SolveStatus> TabData::getDirectSolveStatus() const {
    return directSolverProxy_ ? directSolverProxy_->lastStatus : std::nullopt;
}

bool TabData::isDirectSolveRunning() const {
    // A disposed runner can go on running until its work returns, but it no longer counts as the
    // tab's solve.
    return directSolverProxy_ && directSolverProxy_->isRunning && !directSolverProxy_->isDisposed;
}

QCoro::Task<void> TabData::stopDirectSolve() {
    const std::shared_ptr<TabData> self = shared_from_this();
    // The local pointer keeps the solver alive while it stops, even if the tab drops its own in
    // the meantime.
    if (const std::shared_ptr<SolverProxy> runner = directSolverProxy_) {
        QCoro::Task<void> stopping = runner->stop();
        co_await stopping;
    }
    onPostUIChange();
}

// Goes the same way as a new flop: _createSolver retires the earlier solver and clears the stored
// failure before it starts. Without a flop the answer is false.
QCoro::Task<bool> TabData::retryDirectSolve(std::shared_ptr<ScreenContext> context) {
    if (flopCards_.isEmpty()) {
        return readyResult(false);
    }
    return _createSolver(flopCards_, std::move(context));
}

bool TabData::isDirectSolveStopped() const {
    // A solve stopped before it had a solution to show does not count as stopped here.
    return directSolverProxy_ && directSolverProxy_->stopped && isDirectSolved();
}

std::optional<double> TabData::directSolveExploitability() const {
    // A negative figure is treated like a missing one, so callers receive zero or more, or
    // nothing.
    if (!directSolverProxy_ || !directSolverProxy_->finalExploitability ||
        *directSolverProxy_->finalExploitability < 0) {
        return std::nullopt;
    }
    return directSolverProxy_->finalExploitability;
}

double TabData::directSolveTarget() const {
    return directSolverProxy_ ? directSolverProxy_->builder->targetExploitability : 0.0;
}

bool TabData::settingsChangedSinceSolve() const {
    // Without a direct solve there is nothing to be out of date, so the answer is false.
    return directSolverProxy_ && directSolveSettingsRevision_ != Setting::gameRevision();
}

// Static, so the count is not tied to a single tab.
int TabData::runningSolveCount() {
    return SolverProxy::pendingRuns();
}
