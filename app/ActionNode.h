#pragma once

// The common base of the nodes of an action line (one seat's decision on one street) and the plain
// description of the block a node shows on the action-line bar. Nodes hold no drawing code: a screen reads
// blockView() and forwards the clicks to clickButton() and clickBlock().
//
// Nodes live in std::shared_ptr, owned by their ActionNodeCollection. The links that point back in the
// line (prev, and the seat links of the derived nodes to the seat's earlier node) are strong, the links
// that point forward (next, the seat's later node) are weak, so the chains hold no cycle and a node kept
// by the tab state still reaches the decisions before it after its line is gone.

#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "model/table_position.h"

class ActionNodeCollection;

// One button of a node's block.
struct ActionButtonView {
    QString label;
    // Drawn as the node's current choice.
    bool selected = false;
    // The label is drawn in the emphasis colour (the hero's raise).
    bool emphasised = false;

    bool operator==(const ActionButtonView&) const = default;
};

// How the buttons stand under the header: one column, or the first two in one row and the rest in a
// second row.
enum class ActionButtonLayout { Column, TwoRows };

// Everything the block of one node shows.
struct ActionNodeBlockView {
    QString header;
    // The header is drawn in the emphasis colour (the hero's preflop node).
    bool headerEmphasised = false;
    QList<ActionButtonView> buttons;
    ActionButtonLayout layout = ActionButtonLayout::Column;
    // Width of the block in layout units.
    int width = 130;
    // A text shown under the header instead of buttons (the wait for the solver), empty when none.
    QString waitingText;
    // Whether a spinner turns beside the waiting text (not when nothing is coming).
    bool waitingSpinner = true;
    // The button with a progress spinner beside it, -1 when none.
    int pendingIndex = -1;
    // False while the node waits for the solver: no button reacts.
    bool buttonsEnabled = true;
    // The block's border is drawn in the emphasis colour (the postflop node whose strategy is shown).
    bool activeBorder = false;

    bool operator==(const ActionNodeBlockView&) const = default;
};

class ActionNode : public std::enable_shared_from_this<ActionNode> {
  public:
    ActionNode(TablePosition heroPos, TablePosition pos,
               const std::shared_ptr<ActionNodeCollection>& collection);
    virtual ~ActionNode() = default;
    ActionNode(const ActionNode&) = delete;
    ActionNode& operator=(const ActionNode&) = delete;

    // The hero seat the line was made for, and the seat that decides at this node.
    const TablePosition heroPos;
    const TablePosition pos;

    // The neighbours in the collection's list, none at the ends or once the node left its line.
    std::shared_ptr<ActionNode> prev() const { return prev_; }
    std::shared_ptr<ActionNode> next() const { return next_.lock(); }
    void setPrev(std::shared_ptr<ActionNode> node) { prev_ = std::move(node); }
    void setNext(const std::shared_ptr<ActionNode>& node) { next_ = node; }

    // The line that owns the node; none once that line is gone.
    std::shared_ptr<ActionNodeCollection> collection() const { return collection_.lock(); }

    // Whether the node is still one of its collection's nodes.
    bool isInCollection() const;

    // Calls the collection's onNotifyChange.
    void notifyChange() const;

    // What the node's block shows right now.
    virtual ActionNodeBlockView blockView() = 0;

    // The user clicked the button at `index` of blockView().buttons. Clicks on an index outside the list
    // and clicks the node does not accept right now are ignored.
    virtual void clickButton(int index) = 0;

    // The user tapped the block outside its buttons: the collection's onClickNode with this node.
    void clickBlock();

  private:
    std::shared_ptr<ActionNode> prev_;
    std::weak_ptr<ActionNode> next_;
    std::weak_ptr<ActionNodeCollection> collection_;
};
