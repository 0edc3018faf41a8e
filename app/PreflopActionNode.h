#pragma once

// One seat's decision on the preflop action line: fold, call, raise or all-in. A click folds every
// undecided seat before the node, clears the decisions after it, appends a responder node for every seat
// that must answer a raise and reports through the collection whether the line is finished and which
// seats are still in. Any node can tell the stage (PreflopStage) and the villain seat at which its seat
// decides, the two facts a range lookup needs.

#include <QList>
#include <memory>
#include <optional>

#include "ActionNode.h"
#include "ActionNodeCollection.h"
#include "model/PreflopPot.h"
#include "model/preflop_ranges.h"
#include "model/table_position.h"
#include "model/tables.h"

class PrelopActionNode : public ActionNode {
  public:
    PrelopActionNode(TablePosition heroPos, TablePosition pos,
                     const std::shared_ptr<ActionNodeCollection>& collection);

    // What the seat did here; none while it has not acted at this node.
    std::optional<PreflopActionType> action() const { return action_; }

    // The same seat's previous / next node on this line, or none.
    std::shared_ptr<PrelopActionNode> parent() const { return parent_; }
    std::shared_ptr<PrelopActionNode> child() const { return child_.lock(); }
    void setParent(std::shared_ptr<PrelopActionNode> node) { parent_ = std::move(node); }
    void setChild(const std::shared_ptr<PrelopActionNode>& node) { child_ = node; }

    // The user's clicks on the four buttons. A click that repeats the current action does nothing.
    void doFold();
    void doCall();
    void doRaise();
    void doAllin();

    // Stores the action and logs "set action for <seat> , action:<action>" at info level; nothing
    // happens when it equals the current one.
    void setAction(std::optional<PreflopActionType> action);

    // The decision stage of this node, from the raises and all-ins before it.
    PreflopStage getCurrentStage() const;
    // The villain seat for range lookups: the nearest raiser or all-in seat before this node, else the
    // nearest caller, else none.
    std::optional<TablePosition> getCurrentVallian() const;
    // The villain seat for raise sizes: the nearest raiser or all-in seat of another seat, else none.
    std::optional<TablePosition> getPrevActionVallian() const;

    // The nodes that reach the flop once the line is finished: each seat's latest node when it called or
    // raised, in list order.
    QList<std::shared_ptr<PrelopActionNode>> getAllActiveNodePos() const;
    // The seats still in while the line is open: each seat's latest node when it called, raised or went
    // all-in, or when it waits to answer such an action of its previous node; in list order.
    QList<std::shared_ptr<PrelopActionNode>> getCurrentAllCallOrRaiseNodes() const;
    // The hero's last node on the line, or none.
    std::shared_ptr<PrelopActionNode> getLastHeroNode() const;

    // The seat's total after a raise here, in big blinds, at the range library's size for the decision.
    double raiseTo() const;
    // The decisions of the line from its first node up to and including this one, in acting order;
    // nodes without an action are left out.
    QList<PreflopStep> stepsUpToHere() const;

    // The actions this node offers, in button order.
    QList<PreflopActionType> availableActions() const;

    ActionNodeBlockView blockView() override;
    void clickButton(int index) override;

    // Internal steps of a click, public for the collection's own use.
    // Removes the node's later nodes of the same seat (its child chain) from the collection.
    void _removeDescendantOfNode();
    // The last node of the seat, walking back from the collection's tail; throws
    // std::runtime_error("failed to find last node for pos:" + seat) when the seat has none.
    std::shared_ptr<PrelopActionNode> _getLastNodeByPos(TablePosition seat) const;

  private:
    struct ActionCounts {
        int allins = 0;
        int raises = 0;
    };
    ActionCounts _countPrevActions() const;
    void _changeAction(PreflopActionType action);
    void _foldPrevNullAction();
    void _raise();
    void _answer();
    void _setLaterNodesActionToNullAndRemoveItsDescendants();
    void _appendResponders(const QList<TablePosition>& seats);
    void _checkIfFinish();
    // Each seat's latest node, walking back from the collection's tail, in list order.
    QList<std::shared_ptr<PrelopActionNode>> _latestNodeOfEachSeat() const;
    double _raiseSize(int raises) const;
    std::shared_ptr<PrelopActionNode> _self();

    std::optional<PreflopActionType> action_;
    std::shared_ptr<PrelopActionNode> parent_;
    std::weak_ptr<PrelopActionNode> child_;
};
