// The action-line bar opening a cached flop that the user picked elsewhere: the situation's preflop line,
// then the cached solution on the flop line in place of a solve.
#include <utility>

#include "BaseActionNodeCollectionLogic.h"
#include "PreflopActionNode.h"
#include "utils/log.h"

namespace {

// Prepares a hand for a stored flop in two stages: the preflop line is played to the situation's
// decisions, then the board and the stored solution go into the tab and the flop line is switched
// to them. One list of steps serves both to play the line and to check it, so the two cannot
// disagree. The second stage relies on the first having succeeded and does not check it.
struct LineStep {
    TablePosition seat;
    PreflopActionType action;
    bool operator==(const LineStep&) const = default;
};

// The steps stand in acting order without folds, which preflopLineIs() drops as well before
// comparing.
QList<LineStep> situationLine(TablePosition ipPos, bool is3bet) {
    if (is3bet) {
        return {{ipPos, PreflopActionType::Raise},
                {TablePosition::BB, PreflopActionType::Raise},
                {ipPos, PreflopActionType::Call}};
    }
    return {{ipPos, PreflopActionType::Raise}, {TablePosition::BB, PreflopActionType::Call}};
}

}  // namespace

bool BaseActionNodeCollectionLogic::preflopLineIs(TablePosition ipPos, bool is3bet) const {
    if (!preflopCollection_ || !tabData_->preflopActiveNodes() || tabData_->preflopActiveNodes()->size() != 2) {
        return false;
    }
    QList<LineStep> played;
    for (const auto& node : ActionNodeCollection::nodesAs<PrelopActionNode>(preflopCollection_->nodes())) {
        const std::optional<PreflopActionType> action = node->action();
        if (!action) {
            return false;
        }
        if (*action != PreflopActionType::Fold) {
            played.append({node->pos, *action});
        }
    }
    // Order and length both count, sizes do not. With BU as ipPos, a BU raise and a BB call among
    // folds match the single-raised line; an extra call from SB makes the list longer and fails.
    return played == situationLine(ipPos, is3bet);
}

bool BaseActionNodeCollectionLogic::playSituationLine(TablePosition ipPos, bool is3bet) {
    createPreflopCollectionIfNeed();
    if (preflopLineIs(ipPos, is3bet)) {
        return true;
    }
    startNewHand();
    const auto head = std::dynamic_pointer_cast<PrelopActionNode>(preflopCollection_->head());
    for (const LineStep& step : situationLine(ipPos, is3bet)) {
        // In a 3-bet pot ipPos acts twice, so the node is looked up anew for each step, and the
        // seat's last node is taken rather than the one that already raised.
        const std::shared_ptr<PrelopActionNode> node = head ? head->_getLastNodeByPos(step.seat) : nullptr;
        if (!node || !node->availableActions().contains(step.action)) {
            logError("the situation's line cannot be played at " + name(step.seat));
            return false;
        }
        if (step.action == PreflopActionType::Raise) {
            node->doRaise();
        } else {
            node->doCall();
        }
    }
    // The board comes from the cached flop, not from the picker.
    flopPickerTimer_.stop();
    return preflopLineIs(ipPos, is3bet);
}

QCoro::Task<void> BaseActionNodeCollectionLogic::openPresolvedFlop(QList<CardItem> cards, SimilarFlopboard presolved,
                                                                   TablePosition ipPos, bool is3bet) {
    const auto self = shared_from_this();
    // The new number makes flows of earlier choices stop at their next check.
    const int choice = ++boardChoice_;
    flopPickerTimer_.stop();
    turnPickerTimer_.stop();
    riverPickerTimer_.stop();
    clearAllCacheStrategy();
    _dropCollection(Street::River);
    _dropCollection(Street::Turn);
    _dropCollection(Street::Flop);
    tabData_->singleRaisePot = !is3bet;
    // Any seat other than UTG sets this to false.
    tabData_->bbVsUtg = ipPos == TablePosition::UTG;
    tabData_->setFlopCardsUnsolved(cards);
    // Stored before the notification, because a redraw whose similar-flop block has no flop to
    // name would start the reset to the tab's own solve.
    similarFlopResult_ = presolved;
    _notifyActionArea();
    logInfo("open presolved flop:" + presolved.path);
    QCoro::Task<bool> useIt =
        tabData_->setUsePresolvedFlop(true, cards, presolved.path, presolved.bbRanges, presolved.ipRanges);
    co_await useIt;
    // Another flop may have been chosen during the wait; going on would replace its line.
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    QCoro::Task<void> switchLine = switchBetweenDirectToSimilarFlop();
    co_await switchLine;
}
