/*
 * Carries a postflop decision from the button click to its effect on the line. clickButton starts
 * _onClickAt, which rewinds a decision already made, plays the action through the tab, and then
 * appends the opponent's node or reports the end of the street through onFinish. The collection's
 * list holds the order of play, while parent and child links join the nodes of one seat, so
 * cutting the line updates both. blockView fills the actions from the tab, and a click has no
 * effect until they are there.
 */
#include "PostflopActionNode.h"

#include <QSet>
#include <exception>
#include <utility>

#include "model/TabData.h"
#include "model/enum_text.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

std::shared_ptr<PostFlopActionNode> asPostflop(const std::shared_ptr<ActionNode>& node) {
    return std::dynamic_pointer_cast<PostFlopActionNode>(node);
}

}  // namespace

PostFlopActionNode::PostFlopActionNode(TablePosition heroPos, TablePosition pos,
                                       ActionNodeCollection::PendingNodeCallback onPendingNode,
                                       ActionNodeCollection::SelectDiffActionCallback onSelectDiffAction,
                                       const std::shared_ptr<ActionNodeCollection>& collection,
                                       TablePosition opponentPos)
    : ActionNode(heroPos, pos, collection),
      opponentPos(opponentPos),
      onPendingNode(std::move(onPendingNode)),
      onSelectDiffAction(std::move(onSelectDiffAction)) {}

QCoro::Task<void> PostFlopActionNode::_onClickAt(QString action) {
    // The coroutine itself keeps only a raw this, so this reference holds the node alive across
    // the awaits, during which the collection may drop it.
    const auto self = std::static_pointer_cast<PostFlopActionNode>(shared_from_this());

    // After a failure selectedAction is empty again, so needsMoveBack_ alone tells that the solver
    // may no longer stand at this decision.
    if (selectedAction || needsMoveBack_) {
        // A changed decision: cut the line after this node and let the controller move the solver back.
        _removeLaterNodes();
        try {
            if (onSelectDiffAction) {
                QCoro::Task<void> moveBack = onSelectDiffAction(self);
                co_await moveBack;
            }
            needsMoveBack_ = false;
        } catch (...) {
            _resetAfterFailure(action, QStringLiteral("move the solver back"), std::current_exception());
            co_return;
        }
    }

    isPending = true;
    selectedAction = action;
    pendingIndex = static_cast<int>(actions.indexOf(action));
    logInfo("act:" + action + " action idx:" + QString::number(pendingIndex) +
            ",all actionstr:" + actions.join(","));
    notifyChange();

    try {
        const std::shared_ptr<ActionNodeCollection> owner = collection();
        if (!owner || !owner->tabData) {
            throw std::runtime_error("node has no tab");
        }
        QCoro::Task<bool> play = owner->tabData->playAction(pendingIndex);
        co_await play;
    } catch (...) {
        _resetAfterFailure(action, QStringLiteral("play the action"), std::current_exception());
        co_return;
    }
    isPending = false;
    pendingIndex = -1;

    // The line may have been dropped or cut while the solver played; such a node reports nothing.
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner || !isInCollection()) {
        logInfo("node left its line while its action was played:" + action);
        co_return;
    }

    // The solver has already played the action here, so a failure in this block is logged and the
    // choice stands, unlike the failures above, which undo it.
    try {
        const bool isFoldAction = TabData::isFold(action);
        // A bet, a raise or the first seat's check leaves the opponent to act; a call, a fold or
        // the last seat's check ends the street.
        if (!TabData::isCall(action) && !_isLastCheckNode() && !isFoldAction) {
            auto opponentNode = std::make_shared<PostFlopActionNode>(heroPos, opponentPos, onPendingNode,
                                                                     onSelectDiffAction, owner, pos);
            _addSubNewNode(opponentNode);
            logInfo("on pending call at act:" + action);
            if (onPendingNode) {
                onPendingNode(opponentNode);
            }
            if (owner->onFinish) {
                owner->onFinish(false, std::nullopt);
            }
        } else if (owner->onFinish) {
            // A fold reports false as well, but with a list of nodes, whereas a continuing line
            // reports false with nullopt. After a bet and a fold the list holds the bettor's node
            // alone.
            const auto active = getAllActiveNodePos();
            owner->onFinish(!isFoldAction, ActionNodeList(active.cbegin(), active.cend()));
        }
        notifyChange();
    } catch (...) {
        logError("failed to finish the action:" + action, exceptionText(std::current_exception()));
    }
}

// Runs from the catch blocks of _onClickAt, which must not throw, so a failure of the reporting
// below is caught and logged too. A node that has left the line is reset but reports nothing.
void PostFlopActionNode::_resetAfterFailure(const QString& action, const QString& step,
                                            const std::exception_ptr& error) {
    logError("failed to " + step + " at act:" + action, exceptionText(error));
    isPending = false;
    pendingIndex = -1;
    selectedAction.reset();
    needsMoveBack_ = true;
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner || !isInCollection()) {
        return;
    }
    try {
        // The line now waits at this node again, so the street is not finished.
        if (owner->onFinish) {
            owner->onFinish(false, std::nullopt);
        }
        notifyChange();
    } catch (...) {
        logError("failed to report the undone action:" + action, exceptionText(std::current_exception()));
    }
}

// Takes nodes off the tail until this node is the last one. With the line A1, B1, A2, B2 and a
// click on A1, it removes B2, A2 and B1 in turn. The membership check matters: for a node that is
// not in the list, the loop would never meet self and would empty the whole line.
void PostFlopActionNode::_removeLaterNodes() {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner || !isInCollection()) {
        return;
    }
    const std::shared_ptr<ActionNode> self = shared_from_this();
    while (owner->tail() && owner->tail() != self) {
        const std::shared_ptr<ActionNode> last = owner->tail();
        if (const auto later = asPostflop(last)) {
            if (const auto before = later->parent()) {
                before->setChild(nullptr);
            }
            _removeDescendantOfNode(later);
        }
        owner->removeNode(last);
    }
}

QList<std::shared_ptr<PostFlopActionNode>> PostFlopActionNode::getAllActiveNodePos() const {
    QList<std::shared_ptr<PostFlopActionNode>> active;
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner) {
        return active;
    }
    QSet<TablePosition> seen;
    const ActionNodeList& nodes = owner->nodes();
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        const auto node = asPostflop(*it);
        if (!node || seen.contains(node->pos)) {
            continue;
        }
        // Marked as seen before the action is tested, so an older action cannot stand in for a
        // later fold or open decision. For bet, raise, fold between two seats, the first seat's
        // fold hides its bet and only the raiser is returned.
        seen.insert(node->pos);
        if (node->selectedAction && !TabData::isFold(*node->selectedAction)) {
            active.prepend(node);
        }
    }
    return active;
}

bool PostFlopActionNode::_isLastCheckNode() const {
    if (!selectedAction || !TabData::isCheck(*selectedAction)) {
        return false;
    }
    // The sort puts the two seats in acting order, so the last entry is the one whose check closes
    // the street.
    QList<TablePosition> seats{pos, opponentPos};
    TabData::sortPoitionForPostFlop(seats);
    return seats.last() == pos;
}

void PostFlopActionNode::_addSubNewNode(const std::shared_ptr<PostFlopActionNode>& node) {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner) {
        return;
    }
    // The lookup has to come before addNode; afterwards it would find the new node and link it to
    // itself. A seat's first node on the street finds no earlier one and stays without a parent.
    if (const std::shared_ptr<PostFlopActionNode> last = _getLastNodeByPos(node->pos)) {
        last->setChild(node);
        node->setParent(last);
    }
    node->setChild(nullptr);
    owner->addNode(node);
}

void PostFlopActionNode::_removeDescendantOfNode(const std::shared_ptr<PostFlopActionNode>& node) {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    std::shared_ptr<PostFlopActionNode> descendant = node->child();
    node->setChild(nullptr);
    while (descendant) {
        std::shared_ptr<PostFlopActionNode> following = descendant->child();
        if (owner) {
            owner->removeNode(descendant);
        }
        descendant = std::move(following);
    }
}

// Gives null for a seat that has no node on the street yet, which is a normal case for
// _addSubNewNode.
std::shared_ptr<PostFlopActionNode> PostFlopActionNode::_getLastNodeByPos(TablePosition seat) const {
    if (const std::shared_ptr<ActionNodeCollection> owner = collection()) {
        const ActionNodeList& nodes = owner->nodes();
        for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
            if (auto node = asPostflop(*it); node && node->pos == seat) {
                return node;
            }
        }
    }
    return nullptr;
}

// Fills a node once. Later calls leave it alone, so it keeps the actions of its own decision after
// the tab has moved on to another one. A pot size already set is kept too.
void PostFlopActionNode::fillFromTab() {
    if (!actions.isEmpty()) {
        return;
    }
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner || !owner->tabData) {
        return;
    }
    const TabData& tab = *owner->tabData;
    if (tab.isSolved() && tab.currentActions()) {
        actions = *tab.currentActions();
        if (potSize == 0) {
            potSize = tab.potSize();
        }
    }
}

ActionNodeBlockView PostFlopActionNode::blockView() {
    fillFromTab();
    ActionNodeBlockView view;
    view.header = name(pos);
    if (pos == heroPos) {
        view.header += " (" + trText(QT_TRANSLATE_NOOP("Quintor", "Hero")) + ")";
    }
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    view.activeBorder = owner && owner->tabData && owner->tabData->activePostflopNode().get() == this;
    if (actions.isEmpty()) {
        view.width = 200;
        // A failed solve, or a flop the solver does not play, brings no strategy: the block says so, still.
        const std::shared_ptr<TabData> tab = owner ? owner->tabData : nullptr;
        if (tab && !tab->usePresolvedFlop() && (tab->directSolveFailure() || tab->flopNotHeadsUp())) {
            view.waitingText = trText(QT_TRANSLATE_NOOP("Quintor", "Not solved"));
            view.waitingSpinner = false;
            return view;
        }
        view.waitingText = trText(QT_TRANSLATE_NOOP("Quintor", "Waiting solver..."));
        return view;
    }
    view.layout = actions.size() < 3 ? ActionButtonLayout::Column : ActionButtonLayout::TwoRows;
    view.width = actions.size() < 3 ? 100 : 160;
    for (const QString& action : actions) {
        ActionButtonView button;
        // A text the formatter rejects still gets a button, labelled with the raw text. Leaving it
        // out would shift the later buttons against actions, and clickButton would play the wrong
        // one.
        try {
            button.label = TabData::beatufyActionStr(action, potSize);
        } catch (const std::exception& e) {
            logError("unknown action of the solver:" + action, e.what());
            button.label = action;
        }
        button.selected = selectedAction == action;
        view.buttons.append(button);
    }
    view.pendingIndex = isPending ? pendingIndex : -1;
    view.buttonsEnabled = !isPending;
    return view;
}

void PostFlopActionNode::clickButton(int index) {
    if (isPending || index < 0 || index >= actions.size()) {
        return;
    }
    const QString action = actions[index];
    // After a failure selectedAction is empty, so the same button works again for a retry.
    if (selectedAction == action) {
        return;
    }
    // Runs on by itself; _onClickAt handles its own failures.
    QCoro::Task<void> click = _onClickAt(action);
    Q_UNUSED(click);
}
