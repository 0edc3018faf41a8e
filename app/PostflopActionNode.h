#pragma once

// One seat's decision on a postflop street. The node offers the actions of the solved game tree at its
// decision; a click plays the chosen action in the solver (through the tab) and then either appends the
// opponent's next decision or ends the street. Changing the action of a node that already had one first
// cuts the line after it and lets the controller move the solver back to the node's decision.
//
// When the solver fails to move back or to play the action, the node logs the error, leaves the pending
// state, goes back to undecided and reports the street as not finished; its next click moves the solver
// back to its decision again before playing, so the line stays usable.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "ActionNode.h"
#include "ActionNodeCollection.h"
#include "model/table_position.h"

class PostFlopActionNode : public ActionNode {
  public:
    PostFlopActionNode(TablePosition heroPos, TablePosition pos,
                       ActionNodeCollection::PendingNodeCallback onPendingNode,
                       ActionNodeCollection::SelectDiffActionCallback onSelectDiffAction,
                       const std::shared_ptr<ActionNodeCollection>& collection, TablePosition opponentPos);

    // The other seat of the hand.
    const TablePosition opponentPos;
    ActionNodeCollection::PendingNodeCallback onPendingNode;
    ActionNodeCollection::SelectDiffActionCallback onSelectDiffAction;

    // The chosen action text, none while undecided.
    std::optional<QString> selectedAction;
    // The action texts offered here, in the solver's order; empty until filled from the tab.
    QStringList actions;
    // The index in `actions` of the action being played, -1 when none.
    int pendingIndex = -1;
    // True while the solver plays the chosen action.
    bool isPending = false;
    // The pot the button labels are computed with, 0 until filled from the tab.
    int potSize = 0;

    // The same seat's previous / next node on this street, or none.
    std::shared_ptr<PostFlopActionNode> parent() const { return parent_; }
    std::shared_ptr<PostFlopActionNode> child() const { return child_.lock(); }
    void setParent(std::shared_ptr<PostFlopActionNode> node) { parent_ = std::move(node); }
    void setChild(const std::shared_ptr<PostFlopActionNode>& node) { child_ = node; }

    // The user chose `action` (one of `actions`) on this node; completes when the solver has played it
    // and the line has been extended or the street ended. Never throws: failures are logged and undone.
    QCoro::Task<void> _onClickAt(QString action);

    // The user tapped the block: the collection's onClickNode with this node.
    void _onClickAtNode() { clickBlock(); }

    // For each seat its latest node on this street, kept when it has chosen an action that is not a
    // fold; in list order.
    QList<std::shared_ptr<PostFlopActionNode>> getAllActiveNodePos() const;

    // Whether the chosen action is a check by the seat that acts last of the two.
    bool _isLastCheckNode() const;

    // Appends `node` after the seat's last node on the street, linking the two, with notification.
    void _addSubNewNode(const std::shared_ptr<PostFlopActionNode>& node);
    // Removes `node`'s later nodes of the same seat from the collection.
    void _removeDescendantOfNode(const std::shared_ptr<PostFlopActionNode>& node);
    // The last node of the seat walking back from the collection's tail, or none.
    std::shared_ptr<PostFlopActionNode> _getLastNodeByPos(TablePosition seat) const;

    // Copies the tab's current actions and pot into an unfilled node once the tab is solved.
    void fillFromTab();

    // Fills the buttons from the tab when they are still empty (see fillFromTab), then describes the block.
    ActionNodeBlockView blockView() override;
    // Starts _onClickAt for the button's action, unless the node is pending or the action is the
    // chosen one.
    void clickButton(int index) override;

  private:
    void _removeLaterNodes();
    void _resetAfterFailure(const QString& action, const QString& step, const std::exception_ptr& error);

    std::shared_ptr<PostFlopActionNode> parent_;
    std::weak_ptr<PostFlopActionNode> child_;
    // Set after a failed move: the next click first moves the solver back to this node's decision.
    bool needsMoveBack_ = false;
};
