/*
 * Builds the node lists of the preflop line and of a postflop street, and keeps the list and the
 * links between neighbouring nodes in step. The factories create the collection first, then append
 * nodes that point back to it, without firing callbacks. Later changes go through addNode and
 * removeNode, which first bring list and links up to date and then call the controller's
 * callbacks, so a handler sees the finished change. Unset callbacks are skipped there.
 */
#include "ActionNodeCollection.h"

#include <stdexcept>
#include <utility>

#include "PostflopActionNode.h"
#include "PreflopActionNode.h"
#include "model/TabData.h"

ActionNodeCollection::ActionNodeCollection(Passkey, std::shared_ptr<TabData> tabData, NodeCallback onNewNode,
                                           NodeCallback onRemoveNode, NodeCallback onClickNode,
                                           FinishCallback onFinish, NotifyCallback onNotifyChange)
    : tabData(std::move(tabData)),
      onClickNode(std::move(onClickNode)),
      onNotifyChange(std::move(onNotifyChange)),
      onFinish(std::move(onFinish)),
      onNewNode(std::move(onNewNode)),
      onRemoveNode(std::move(onRemoveNode)) {}

std::shared_ptr<ActionNodeCollection> ActionNodeCollection::_preflop(
    const QList<TablePosition>& seats, std::shared_ptr<TabData> tabData, NodeCallback onNewNode,
    NodeCallback onRemoveNode, TablePosition heroPos, NodeCallback onClickNode, FinishCallback onFinish,
    NotifyCallback onNotifyChange) {
    // The collection must already be held by a shared_ptr here, because each node built below
    // takes that pointer and keeps a weak link to it.
    auto collection = std::make_shared<ActionNodeCollection>(
        Passkey{}, std::move(tabData), std::move(onNewNode), std::move(onRemoveNode), std::move(onClickNode),
        std::move(onFinish), std::move(onNotifyChange));
    for (const TablePosition seat : seats) {
        // No notification: the caller has not received the collection yet, so a handler could not
        // find this line through its own pointer. The order of `seats` becomes the order of the
        // nodes.
        collection->addNode(std::make_shared<PrelopActionNode>(heroPos, seat, collection), false);
    }
    return collection;
}

std::shared_ptr<ActionNodeCollection> ActionNodeCollection::max6(
    std::shared_ptr<TabData> tabData, NodeCallback onNewNode, NodeCallback onRemoveNode,
    TablePosition heroPos, NodeCallback onClickNode, FinishCallback onFinish, NotifyCallback onNotifyChange) {
    return _preflop(getMax6TablePostion(), std::move(tabData), std::move(onNewNode), std::move(onRemoveNode),
                    heroPos, std::move(onClickNode), std::move(onFinish), std::move(onNotifyChange));
}

std::shared_ptr<ActionNodeCollection> ActionNodeCollection::max9(
    std::shared_ptr<TabData> tabData, NodeCallback onNewNode, NodeCallback onRemoveNode,
    TablePosition heroPos, NodeCallback onClickNode, FinishCallback onFinish, NotifyCallback onNotifyChange) {
    return _preflop(getMax9TablePostion(), std::move(tabData), std::move(onNewNode), std::move(onRemoveNode),
                    heroPos, std::move(onClickNode), std::move(onFinish), std::move(onNotifyChange));
}

std::shared_ptr<ActionNodeCollection> ActionNodeCollection::postflop(
    const QList<TablePosition>& activePositions, std::shared_ptr<TabData> tabData,
    PendingNodeCallback onPendingNode, SelectDiffActionCallback onSelectDiffAction, NodeCallback onNewNode,
    NodeCallback onRemoveNode, TablePosition heroPos, NodeCallback onClickNode, FinishCallback onFinish,
    NotifyCallback onNotifyChange) {
    // Checked before first() and last() below, which must not be called on an empty QList.
    if (activePositions.isEmpty()) {
        throw std::invalid_argument("postflop line needs a seat");
    }
    auto collection = std::make_shared<ActionNodeCollection>(
        Passkey{}, std::move(tabData), std::move(onNewNode), std::move(onRemoveNode), std::move(onClickNode),
        std::move(onFinish), std::move(onNotifyChange));
    // Only the first decision is created. For the sorted seats BB, CO, BU the node belongs to BB
    // and its opponent is BU; CO gets no node here. With a single seat, first and last are the
    // same seat.
    collection->addNode(std::make_shared<PostFlopActionNode>(
                            heroPos, activePositions.first(), std::move(onPendingNode),
                            std::move(onSelectDiffAction), collection, activePositions.last()),
                        false);
    return collection;
}

std::shared_ptr<ActionNode> ActionNodeCollection::head() const {
    return nodes_.isEmpty() ? nullptr : nodes_.first();
}

std::shared_ptr<ActionNode> ActionNodeCollection::tail() const {
    return nodes_.isEmpty() ? nullptr : nodes_.last();
}

void ActionNodeCollection::addNode(const std::shared_ptr<ActionNode>& node, bool fireChange) {
    const std::shared_ptr<ActionNode> last = tail();
    // For the first node of a line `last` is none, so its prev is cleared too.
    node->setPrev(last);
    if (last) {
        last->setNext(node);
    }
    // The new tail must not keep a forward link from an earlier place in a line.
    node->setNext(nullptr);
    nodes_.append(node);
    if (fireChange) {
        if (onNotifyChange) {
            onNotifyChange();
        }
        if (onNewNode) {
            onNewNode(node);
        }
    }
}

void ActionNodeCollection::removeNode(const std::shared_ptr<ActionNode>& node) {
    const qsizetype index = nodes_.indexOf(node);
    if (index >= 0) {
        // Both neighbours are read before any link changes. Removing B from A, B, C gives C the
        // prev A and A the next C; at either end the missing side is passed on as none, so the
        // remaining neighbour becomes the new head or tail.
        const std::shared_ptr<ActionNode> before = node->prev();
        const std::shared_ptr<ActionNode> after = node->next();
        if (after) {
            after->setPrev(before);
        }
        if (before) {
            before->setNext(after);
        }
        nodes_.removeAt(index);
    }
    node->setPrev(nullptr);
    node->setNext(nullptr);
    if (onRemoveNode) {
        onRemoveNode(node);
    }
    if (onNotifyChange) {
        onNotifyChange();
    }
}

QList<ActionNodeBlockView> ActionNodeCollection::blockViews() {
    QList<ActionNodeBlockView> views;
    // The loop runs over its own copy of the list, because blockView() is a non-const virtual call
    // and a change to nodes_ during it must not disturb the iteration. The copy also keeps the
    // nodes alive until the end.
    const ActionNodeList snapshot = nodes_;
    for (const std::shared_ptr<ActionNode>& node : snapshot) {
        views.append(node->blockView());
    }
    return views;
}

void ActionNodeCollection::dispose() {
    // Links and callbacks stay as they are: a node still held elsewhere reaches its earlier
    // decisions through prev, but isInCollection() now answers false for it.
    nodes_.clear();
}
