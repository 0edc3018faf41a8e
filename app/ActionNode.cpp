/*
 * Lets a node ask its owning line whether it still belongs there and report changes and clicks to
 * it; the link is weak, so once the line is gone the answer is false and reports do nothing.
 */
#include "ActionNode.h"

#include "ActionNodeCollection.h"

ActionNode::ActionNode(TablePosition heroPos, TablePosition pos,
                       const std::shared_ptr<ActionNodeCollection>& collection)
    : heroPos(heroPos), pos(pos), collection_(collection) {}

bool ActionNode::isInCollection() const {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    // shared_from_this() yields a pointer to const in a const method, while the list holds
    // non-const pointers; the cast only makes the types match.
    return owner && owner->nodes().contains(std::const_pointer_cast<ActionNode>(shared_from_this()));
}

void ActionNode::notifyChange() const {
    if (const std::shared_ptr<ActionNodeCollection> owner = collection(); owner && owner->onNotifyChange) {
        owner->onNotifyChange();
    }
}

void ActionNode::clickBlock() {
    if (const std::shared_ptr<ActionNodeCollection> owner = collection(); owner && owner->onClickNode) {
        owner->onClickNode(shared_from_this());
    }
}
