#pragma once

// The ordered nodes of one action line (the preflop line, or one postflop street) with the callbacks
// through which the line reports to its controller. The collection owns its nodes; the controller owns
// the collection (in a std::shared_ptr, which the factories make).

#include <QCoro/QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "ActionNode.h"
#include "model/table_position.h"
#include "model/tables.h"

class TabData;
class PostFlopActionNode;

using ActionNodeList = QList<std::shared_ptr<ActionNode>>;

class ActionNodeCollection : public std::enable_shared_from_this<ActionNodeCollection> {
    struct Passkey {};

  public:
    using NodeCallback = std::function<void(const std::shared_ptr<ActionNode>& node)>;
    // Whether the line is finished, and the nodes it hands on (may be none).
    using FinishCallback = std::function<void(bool finished, const std::optional<ActionNodeList>& nodes)>;
    using NotifyCallback = std::function<void()>;
    // A new postflop node was appended and waits for its action.
    using PendingNodeCallback = std::function<void(const std::shared_ptr<PostFlopActionNode>& node)>;
    // A postflop node that already had an action is about to play a different one; the returned task
    // moves the solver back to that node's decision.
    using SelectDiffActionCallback =
        std::function<QCoro::Task<void>(std::shared_ptr<PostFlopActionNode> node)>;

    ActionNodeCollection(Passkey, std::shared_ptr<TabData> tabData, NodeCallback onNewNode,
                         NodeCallback onRemoveNode, NodeCallback onClickNode, FinishCallback onFinish,
                         NotifyCallback onNotifyChange);
    ActionNodeCollection(const ActionNodeCollection&) = delete;
    ActionNodeCollection& operator=(const ActionNodeCollection&) = delete;

    // The preflop line of a 6-seat table: one undecided PrelopActionNode for each of UTG, HJ, CO, BU, SB,
    // BB, added without notification.
    static std::shared_ptr<ActionNodeCollection> max6(std::shared_ptr<TabData> tabData,
                                                      NodeCallback onNewNode, NodeCallback onRemoveNode,
                                                      TablePosition heroPos, NodeCallback onClickNode,
                                                      FinishCallback onFinish, NotifyCallback onNotifyChange);

    // The same for the nine seats UTG, UTG1, UTG2, LJ, HJ, CO, BU, SB, BB.
    static std::shared_ptr<ActionNodeCollection> max9(std::shared_ptr<TabData> tabData,
                                                      NodeCallback onNewNode, NodeCallback onRemoveNode,
                                                      TablePosition heroPos, NodeCallback onClickNode,
                                                      FinishCallback onFinish, NotifyCallback onNotifyChange);

    // One postflop street: a first PostFlopActionNode for the first of `activePositions` (the seat out
    // of position when the list is sorted by postflop acting order) against the last of them, added
    // without notification. Throws std::invalid_argument("postflop line needs a seat") for an empty list.
    static std::shared_ptr<ActionNodeCollection> postflop(
        const QList<TablePosition>& activePositions, std::shared_ptr<TabData> tabData,
        PendingNodeCallback onPendingNode, SelectDiffActionCallback onSelectDiffAction,
        NodeCallback onNewNode, NodeCallback onRemoveNode, TablePosition heroPos, NodeCallback onClickNode,
        FinishCallback onFinish, NotifyCallback onNotifyChange);

    // The tab the line belongs to.
    const std::shared_ptr<TabData> tabData;
    // The street of the line (Preflop for the preflop line); the controller sets it for its street lines.
    TableStage street = TableStage::Preflop;

    NodeCallback onClickNode;
    NotifyCallback onNotifyChange;
    FinishCallback onFinish;
    NodeCallback onNewNode;
    NodeCallback onRemoveNode;

    const ActionNodeList& nodes() const { return nodes_; }
    bool isEmpty() const { return nodes_.isEmpty(); }
    qsizetype size() const { return nodes_.size(); }
    bool contains(const std::shared_ptr<ActionNode>& node) const { return nodes_.contains(node); }

    // The first / last node, or none when the line is empty.
    std::shared_ptr<ActionNode> head() const;
    std::shared_ptr<ActionNode> tail() const;

    // Appends the node after the current last one. With fireChange, then onNotifyChange and onNewNode,
    // in this order.
    void addNode(const std::shared_ptr<ActionNode>& node, bool fireChange = true);

    // Takes the node out of the list (a node that is not in it stays as it is), clears its prev and
    // next, then onRemoveNode and onNotifyChange, in this order, in every case.
    void removeNode(const std::shared_ptr<ActionNode>& node);

    // What the blocks of all nodes show, in list order.
    QList<ActionNodeBlockView> blockViews();

    // Empties the list; no callbacks.
    void dispose();

    // The nodes of the list seen as the derived node type (nodes of another type are left out).
    template <class Node>
    static QList<std::shared_ptr<Node>> nodesAs(const ActionNodeList& nodes) {
        QList<std::shared_ptr<Node>> result;
        for (const std::shared_ptr<ActionNode>& node : nodes) {
            if (auto derived = std::dynamic_pointer_cast<Node>(node)) {
                result.append(std::move(derived));
            }
        }
        return result;
    }

  private:
    static std::shared_ptr<ActionNodeCollection> _preflop(const QList<TablePosition>& seats,
                                                          std::shared_ptr<TabData> tabData,
                                                          NodeCallback onNewNode, NodeCallback onRemoveNode,
                                                          TablePosition heroPos, NodeCallback onClickNode,
                                                          FinishCallback onFinish,
                                                          NotifyCallback onNotifyChange);

    ActionNodeList nodes_;
};
