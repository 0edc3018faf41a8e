// The action-line bar on the flop, turn and river: the street lines' callbacks, the end of each street,
// the turn and river choices and moving the solver back along the clicked path.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "model/enum_text.h"
#include "solver/SolverError.h"
#include "utils/log.h"

namespace {

// No stored nodes gives an empty list. The seats are sorted, so two lists of the same seats
// compare equal whatever order the nodes came in; _chooseLaterCard relies on that.
QList<TablePosition> seatsOf(const std::optional<PostflopNodeList>& nodes) {
    QList<TablePosition> seats;
    if (nodes) {
        for (const std::shared_ptr<PostFlopActionNode>& node : *nodes) {
            seats.append(node->pos);
        }
    }
    TabData::sortPoitionForPostFlop(seats);
    return seats;
}

// A node without a chosen action counts as not all-in.
bool anyAllin(const PostflopNodeList& nodes) {
    return std::any_of(nodes.cbegin(), nodes.cend(), [](const std::shared_ptr<PostFlopActionNode>& node) {
        return node->selectedAction && TabData::isAllin(*node->selectedAction);
    });
}

// Drops the task: the flow runs to its end on its own.
void start(QCoro::Task<void> task) {
    Q_UNUSED(task);
}

}  // namespace

// ---- the street lines
// --------------------------------------------------------------------------------------

std::shared_ptr<ActionNodeCollection>& BaseActionNodeCollectionLogic::_collectionOf(Street street) {
    // Gives the member itself, not a copy, so callers can reset it or assign a new line through
    // the reference. The river leaves the switch and shares the final return, which gives every
    // path a value.
    switch (street) {
        case Street::Flop:
            return flopCollection_;
        case Street::Turn:
            return turnCollection_;
        case Street::River:
            break;
    }
    return riverCollection_;
}

// The line is disposed before the reference is let go, since others may still hold it and reset
// alone would not end it. A street without a line is left as it is.
void BaseActionNodeCollectionLogic::_dropCollection(Street street) {
    std::shared_ptr<ActionNodeCollection>& line = _collectionOf(street);
    if (line) {
        line->dispose();
        line.reset();
    }
}

std::optional<BaseActionNodeCollectionLogic::Street> BaseActionNodeCollectionLogic::_streetOf(
    const std::shared_ptr<PostFlopActionNode>& node) const {
    // The street is found by comparing the node's line with the three current ones, so a node of a
    // line that was already dropped or replaced has no street.
    const std::shared_ptr<ActionNodeCollection> line = node->collection();
    if (!line) {
        return std::nullopt;
    }
    if (line == flopCollection_) {
        return Street::Flop;
    }
    if (line == turnCollection_) {
        return Street::Turn;
    }
    if (line == riverCollection_) {
        return Street::River;
    }
    return std::nullopt;
}

std::shared_ptr<ActionNodeCollection> BaseActionNodeCollectionLogic::_createStreetCollection(
    Street street, QList<TablePosition> seats) {
    // The callbacks hold the controller weakly: it owns the lines, and a strong reference captured
    // here would let a line keep its own owner alive.
    const std::weak_ptr<BaseActionNodeCollectionLogic> weak = weak_from_this();
    auto onPending = [weak](const std::shared_ptr<PostFlopActionNode>& node) {
        if (const auto self = weak.lock()) {
            start(self->_onPendingActionNodeChange(node));
        }
    };
    // This lambda is no coroutine itself, so with the controller gone it throws at the call,
    // before there is a task to await.
    auto onSelectDiff = [weak](std::shared_ptr<PostFlopActionNode> node) -> QCoro::Task<void> {
        const auto self = weak.lock();
        if (!self) {
            throw std::runtime_error("the action bar is gone");
        }
        return self->_onSelectDiffActionOnPostFlopNode(std::move(node));
    };
    // The line reports clicks with the base node type; a node that is not a postflop node is
    // ignored.
    auto onClick = [weak, street](const std::shared_ptr<ActionNode>& node) {
        const auto self = weak.lock();
        const auto postflopNode = std::dynamic_pointer_cast<PostFlopActionNode>(node);
        if (!self || !postflopNode) {
            return;
        }
        switch (street) {
            case Street::Flop:
                start(self->_onClickActionNodeOfFlop(postflopNode));
                break;
            case Street::Turn:
                start(self->_onClickActionNodeOfTurn(postflopNode));
                break;
            case Street::River:
                start(self->_onClickActionNodeOfRiver(postflopNode));
                break;
        }
    };
    auto onFinish = [weak, street](bool finished, const std::optional<ActionNodeList>& nodes) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        switch (street) {
            case Street::Flop:
                self->_onFinishStageForFlop(finished, nodes);
                break;
            case Street::Turn:
                self->_onFinishStageForTurn(finished, nodes);
                break;
            case Street::River:
                self->_onFinishStageForRiver(finished, nodes);
                break;
        }
    };
    auto onNotify = [weak] {
        if (const auto self = weak.lock()) {
            self->_notifyActionArea();
        }
    };
    std::shared_ptr<ActionNodeCollection> line =
        ActionNodeCollection::postflop(seats, tabData_, onPending, onSelectDiff, _ignoreNode(), _ignoreNode(),
                                       tabData_->getCurrentHeroPos(), onClick, onFinish, onNotify);
    line->street = street == Street::Flop   ? TableStage::Flop
                   : street == Street::Turn ? TableStage::Turn
                                            : TableStage::River;
    return line;
}

// The turn is played by the seats that _onFinishStageForFlop stored; the river below takes those
// of the turn in the same way.
QList<TablePosition> BaseActionNodeCollectionLogic::_getTurnActivePlayerPos() const {
    return seatsOf(tabData_->flopFinishNodes);
}

QList<TablePosition> BaseActionNodeCollectionLogic::_getRiverActivePlayerPos() const {
    return seatsOf(tabData_->turnFinishNodes);
}

QList<CardItem> BaseActionNodeCollectionLogic::_flopInUse() const {
    const std::shared_ptr<SolverProxy>& presolved = tabData_->presolvedSolverProxy();
    // Until the cached flop's solver exists, the tab's own flop cards stand in, even when the
    // cached flop is chosen.
    return tabData_->usePresolvedFlop() && presolved ? presolved->flopCards : tabData_->flopCards();
}

// ---- the node on display
// -----------------------------------------------------------------------------------

QCoro::Task<void> BaseActionNodeCollectionLogic::_makeNodeActive(std::shared_ptr<PostFlopActionNode> node) {
    // The record is fetched before the node is made active, so the node and its strategy change
    // together. If the board changed during the query, the display is left alone.
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    QCoro::Task<std::optional<NodeStrategyRecord>> query = _queryNodeStrategy(node);
    const std::optional<NodeStrategyRecord> record = co_await query;
    if (_isCurrentChoice(choice)) {
        _setActiveNode(node, record);
    }
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_onPendingActionNodeChange(
    std::shared_ptr<PostFlopActionNode> node) {
    // The log line allows for a null node, which is then passed on like any other.
    logInfo("current pending action node pos:" + (node ? toString(node->pos) : QStringLiteral("null")));
    return _makeNodeActive(std::move(node));
}

// A click just puts the node on display: no later street is dropped and no history is replayed,
// unlike in _moveSolverTo. The turn and river handlers do the same.
QCoro::Task<void> BaseActionNodeCollectionLogic::_onClickActionNodeOfFlop(
    std::shared_ptr<PostFlopActionNode> node) {
    return _makeNodeActive(std::move(node));
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_onClickActionNodeOfTurn(
    std::shared_ptr<PostFlopActionNode> node) {
    return _makeNodeActive(std::move(node));
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_onClickActionNodeOfRiver(
    std::shared_ptr<PostFlopActionNode> node) {
    return _makeNodeActive(std::move(node));
}

// ---- the end of a street
// -----------------------------------------------------------------------------------

void BaseActionNodeCollectionLogic::_onFinishStageForFlop(bool finished,
                                                          const std::optional<ActionNodeList>& nodes) {
    if (finished) {
        logInfo("enter turn");
        const PostflopNodeList finishers =
            nodes ? ActionNodeCollection::nodesAs<PostFlopActionNode>(*nodes) : PostflopNodeList();
        // Stored before the checks below, so the seats are known even after an all-in or when a
        // single player is left.
        tabData_->flopFinishNodes = finishers;
        // With a player all-in no card picker is scheduled, and the handler returns before
        // onPostUIChange.
        if (anyAllin(finishers)) {
            logInfo("flop is already allin,so return");
            return;
        }
        // Two players of whom one folds leave one finisher, so no turn card is asked for; with two
        // or more the timer leads to the picker.
        if (finishers.size() < 2) {
            logInfo("Not Enter turn,because others folded");
        } else {
            for (const std::shared_ptr<PostFlopActionNode>& node : finishers) {
                logInfo(name(node->pos) + " enter turn");
            }
            _startNextCardTimer(turnPickerTimer_);
        }
    } else {
        logInfo("not finished flop");
        // A flop that is open again takes away the ground for the turn, so the turn's data is
        // reset as well.
        tabData_->resetTurn();
    }
    tabData_->onPostUIChange();
}

void BaseActionNodeCollectionLogic::_onFinishStageForTurn(bool finished,
                                                          const std::optional<ActionNodeList>& nodes) {
    if (finished) {
        const PostflopNodeList finishers =
            nodes ? ActionNodeCollection::nodesAs<PostFlopActionNode>(*nodes) : PostflopNodeList();
        // Works as on the flop, one street later: the finishers become the river's seats, and
        // reopening the turn resets the river.
        tabData_->turnFinishNodes = finishers;
        if (anyAllin(finishers)) {
            logInfo("turn is already allin,so return");
            return;
        }
        if (finishers.size() >= 2) {
            for (const std::shared_ptr<PostFlopActionNode>& node : finishers) {
                logInfo(name(node->pos) + " enter river");
            }
            _startNextCardTimer(riverPickerTimer_);
        }
    } else {
        logDebug("not finished");
        tabData_->resetRiver();
    }
    tabData_->onPostUIChange();
}

void BaseActionNodeCollectionLogic::_onFinishStageForRiver(bool finished,
                                                           const std::optional<ActionNodeList>&) {
    // No street follows the river, so the finishing nodes are not kept.
    logInfo(finished ? "finish river" : "not finished river");
    tabData_->onPostUIChange();
}

// ---- the turn and river choices
// ----------------------------------------------------------------------------

QCoro::Task<void> BaseActionNodeCollectionLogic::showTurnCardSelect() {
    const auto self = shared_from_this();
    // _chooseLaterCard reports an unfinished street by throwing; the guard around it receives that
    // error, and the task and the lambda both hold the controller until the flow ends.
    QCoro::Task<GuardResult<void>> guarded = runOnAutoLogExceptionAsync<void>(
        [self]() -> QCoro::Task<void> { return self->_chooseLaterCard(Street::Turn); },
        {.name = QStringLiteral("showTurnCardSelect")});
    co_await guarded;
}

QCoro::Task<void> BaseActionNodeCollectionLogic::showRiverCardSelect() {
    const auto self = shared_from_this();
    QCoro::Task<GuardResult<void>> guarded = runOnAutoLogExceptionAsync<void>(
        [self]() -> QCoro::Task<void> { return self->_chooseLaterCard(Street::River); },
        {.name = QStringLiteral("showRiverCardSelect")});
    co_await guarded;
}

// Asks for the card, winds the solver back if the street was dealt before, sets the card and
// starts a new line, in that order. The wait for the picker is open-ended, so both the board
// choice and the finishing seats are checked again after it.
QCoro::Task<void> BaseActionNodeCollectionLogic::_chooseLaterCard(Street street) {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    const bool isTurn = street == Street::Turn;
    // The seats that finished the street before; without two of them there is nobody to deal to.
    const QList<TablePosition> seats = isTurn ? _getTurnActivePlayerPos() : _getRiverActivePlayerPos();
    if (seats.size() < 2) {
        throw std::runtime_error(kStreetNotFinishedError);
    }

    // Cards in play cannot be dealt twice: the turn excludes the three flop cards, and the river
    // also the turn card, four in all.
    QList<CardItem> excluded = _flopInUse();
    if (!isTurn && tabData_->turnCard()) {
        excluded.append(*tabData_->turnCard());
    }
    QCoro::Task<std::optional<QList<CardItem>>> pick = _pickCards(1, excluded);
    const std::optional<QList<CardItem>> cards = co_await pick;
    if (!cards || !_isCurrentChoice(choice)) {
        co_return;
    }
    // A decision changed while the picker was open may have reopened the street before.
    if ((isTurn ? _getTurnActivePlayerPos() : _getRiverActivePlayerPos()) != seats) {
        throw std::runtime_error(kStreetNotFinishedError);
    }

    // Dealt again: first back to the end of the street before.
    const std::shared_ptr<ActionNodeCollection>& dealtLine = _collectionOf(street);
    // Both are references to the members, so they show the lines as they are at the time of use,
    // not as they were when the flow began.
    const std::shared_ptr<ActionNodeCollection>& lineBefore =
        _collectionOf(isTurn ? Street::Flop : Street::Turn);
    // True just for a repeated deal. Dealing the turn again goes back to the last flop node, and
    // _moveSolverTo drops the old turn and river lines on the way.
    if (dealtLine && !dealtLine->isEmpty() && lineBefore && !lineBefore->isEmpty()) {
        QCoro::Task<void> moveBack =
            _switchToNode(std::dynamic_pointer_cast<PostFlopActionNode>(lineBefore->tail()));
        co_await moveBack;
        if (!_isCurrentChoice(choice)) {
            co_return;
        }
    }

    QCoro::Task<bool> deal =
        isTurn ? tabData_->setTurnCards(cards->first()) : tabData_->setRiverCards(cards->first());
    co_await deal;
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    // The line comes after the card, because starting it queries the strategy of its first node on
    // the new board.
    QCoro::Task<void> startLine = _startStreetLine(street, seats);
    co_await startLine;
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_startStreetLine(Street street, QList<TablePosition> seats) {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    _dropCollection(street);
    // A river line belongs to the turn card it followed, so a new turn removes it too.
    if (street == Street::Turn) {
        _dropCollection(Street::River);
    }
    std::shared_ptr<ActionNodeCollection>& line = _collectionOf(street);
    line = _createStreetCollection(street, std::move(seats));
    // Held on its own, so the node outlives the wait even if its line is dropped meanwhile.
    const auto first = std::dynamic_pointer_cast<PostFlopActionNode>(line->head());
    QCoro::Task<std::optional<NodeStrategyRecord>> query = _queryNodeStrategy(first);
    const std::optional<NodeStrategyRecord> record = co_await query;
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    _setActiveNode(first, record);
    _notifyActionArea();
    tabData_->onPostUIChange();
}

// ---- moving the solver back
// --------------------------------------------------------------------------------

QCoro::Task<void> BaseActionNodeCollectionLogic::_onSelectDiffActionOnPostFlopNode(
    std::shared_ptr<PostFlopActionNode> node) {
    // The node's own action is left out, which puts the solver at the decision itself. Just that
    // one node is skipped and later ones would still be added, so the line must already end at
    // this node.
    return _moveSolverTo(std::move(node), false);
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_switchToNode(std::shared_ptr<PostFlopActionNode> node) {
    // Here the node's action is replayed too. The whole line goes into the history, so the node
    // should be its tail, as in _chooseLaterCard.
    return _moveSolverTo(std::move(node), true);
}

// Rebuilds the whole path from the flop's start as one list of indices: flop actions, turn card
// index, turn actions, river card index, river actions. Flop actions 0 and 1, a turn card with
// index 17 and a turn action 2 give [0, 1, 17, 2].
QCoro::Task<void> BaseActionNodeCollectionLogic::_moveSolverTo(std::shared_ptr<PostFlopActionNode> node,
                                                               bool includeNode) {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    const std::optional<Street> street = node ? _streetOf(node) : std::nullopt;
    // Later streets must go before the history is gathered, or their cards and actions would be
    // part of it. A null node, or one whose line is no longer current, drops nothing.
    if (street == Street::Flop) {
        _dropCollection(Street::Turn);
        _dropCollection(Street::River);
        tabData_->stage = TableStage::Flop;
    } else if (street == Street::Turn) {
        _dropCollection(Street::River);
        tabData_->stage = TableStage::Turn;
    }

    const std::shared_ptr<Solver> solver = tabData_->getSolver();
    if (!solver) {
        throw SolverError(kNoSolverError);
    }
    // A null here skips no node, so every chosen action is replayed.
    const std::shared_ptr<PostFlopActionNode> excluded = includeNode ? nullptr : node;
    QList<int> history;
    if (flopCollection_) {
        _appendActionIndexOfCollection(*flopCollection_, excluded, history);
    }
    const struct {
        const std::shared_ptr<ActionNodeCollection>& line;
        const std::optional<CardItem>& card;
        const char* logText;
    } laterStreets[] = {{turnCollection_, tabData_->turnCard(), "turn card index:"},
                        {riverCollection_, tabData_->riverCard(), "river card index:"}};
    for (const auto& later : laterStreets) {
        if (!later.line || later.line->isEmpty()) {
            continue;
        }
        if (!later.card) {
            throw SolverError(std::string("no card dealt before ") + later.logText);
        }
        // A copy keeps this line alive across the wait, even if the member is reset in the
        // meantime.
        const std::shared_ptr<ActionNodeCollection> line = later.line;
        QCoro::Task<QList<int>> cardIndex = solver->getCardIndex({later.card->toString()});
        const QList<int> indices = co_await cardIndex;
        // value(0, -1) logs -1 for an empty answer, where first() would need an element; the check
        // after it then throws.
        logInfo(later.logText + QString::number(indices.value(0, -1)));
        if (indices.isEmpty()) {
            throw SolverError(std::string("the solver has no index for ") + later.logText);
        }
        // The card's index goes ahead of the street's actions, as the card is dealt before anyone
        // acts on it.
        history.append(indices.first());
        _appendActionIndexOfCollection(*line, excluded, history);
    }

    // Happens when the first flop decision is the excluded node, for example: nothing comes before
    // it, so the solver goes to its root and the flow ends without _makeNodeActive.
    if (history.isEmpty()) {
        QCoro::Task<void> toRoot = solver->moveToRoot();
        co_await toRoot;
        co_return;
    }
    QStringList texts;
    for (int index : history) {
        texts.append(QString::number(index));
    }
    logInfo("start to apply action:[" + texts.join(",") + "]");
    QCoro::Task<void> replay = solver->applyHistory(history);
    co_await replay;
    logInfo("apply history finish");
    // The solver has moved by now; this check just keeps a node of an earlier board off the
    // display.
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    QCoro::Task<void> show = _makeNodeActive(node);
    co_await show;
}

// Adds the position of each chosen action within its node's action list: the second of three
// actions adds 1. The excluded node is skipped before its action is looked at, so it may have
// none.
void BaseActionNodeCollectionLogic::_appendActionIndexOfCollection(
    const ActionNodeCollection& collection, const std::shared_ptr<PostFlopActionNode>& excludedNode,
    QList<int>& history) {
    for (std::shared_ptr<ActionNode> walked = collection.head(); walked; walked = walked->next()) {
        const auto node = std::dynamic_pointer_cast<PostFlopActionNode>(walked);
        if (!node || node == excludedNode) {
            continue;
        }
        const qsizetype index = node->selectedAction ? node->actions.indexOf(*node->selectedAction) : -1;
        // -1 covers both no chosen action and one that is not in the node's list. Leaving such a
        // node out would shift the rest of the path, so the replay is given up.
        if (index < 0) {
            throw SolverError(kNoChosenActionError + name(node->pos).toStdString());
        }
        history.append(static_cast<int>(index));
    }
}
