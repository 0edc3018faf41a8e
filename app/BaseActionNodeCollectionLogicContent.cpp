// What the action-line bar shows on a redraw.
#include <algorithm>

#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "PreflopActionNode.h"
#include "model/enum_text.h"
#include "utils/tr.h"

namespace {

// Builds a fresh ActionBarContent on each call from the tab's stage, the street lines and the
// finishers kept in the tab. The free functions turn a line or a card into view blocks, and
// content() decides which of them appear. It brings the preflop line up to date first, so a redraw
// can itself replace lines or take the tab back to the preflop street. On the preflop stage the
// work ends there; later stages add the preflop summary, the flop, then turn and river as far as
// the hand has got. It may also start a flow that changes the solve in use.
QList<ActionBarNodeBlock> blocksOf(const std::shared_ptr<ActionNodeCollection>& line) {
    QList<ActionBarNodeBlock> blocks;
    if (line) {
        for (const std::shared_ptr<ActionNode>& node : line->nodes()) {
            blocks.append({node, node->blockView()});
        }
    }
    return blocks;
}

// The turn or river block: the label with the card's readable text once it is dealt, and its place.
BoardCardsBlockView laterCardBlock(const char* labelKey, const std::optional<CardItem>& card) {
    BoardCardsBlockView block;
    block.label = trText(labelKey);
    if (card) {
        block.label += "( " + card->getReadableStr() + " )";
    }
    // The list has one place even before the deal: an empty optional stands for the awaited card.
    block.cards = {card};
    return block;
}

// The flop block with three empty places: the flop is awaited.
BoardCardsBlockView awaitedFlopBlock() {
    return {trText(QT_TRANSLATE_NOOP("Quintor", "Flop Cards")), {std::nullopt, std::nullopt, std::nullopt}};
}

// Whether the seats that finished a street see the next card: two of them, none all-in.
bool nextCardAwaited(const std::optional<PostflopNodeList>& finishers) {
    // No finishers means the street is still open, and fewer than two seats leave nobody to play
    // on. Two checks give true; if either finisher's chosen action is an all-in, the answer is
    // false and no card place is offered.
    return finishers && finishers->size() >= 2 &&
           std::none_of(finishers->cbegin(), finishers->cend(),
                        [](const std::shared_ptr<PostFlopActionNode>& node) {
                            return node->selectedAction && TabData::isAllin(*node->selectedAction);
                        });
}

// The decisions of the preflop line other than folds, as "BU Raise 2.5".
QStringList preflopDecisions(const std::shared_ptr<ActionNodeCollection>& line) {
    QStringList decisions;
    if (!line) {
        return decisions;
    }
    for (const std::shared_ptr<ActionNode>& node : line->nodes()) {
        const auto preflopNode = std::dynamic_pointer_cast<PrelopActionNode>(node);
        if (!preflopNode || !preflopNode->action() || *preflopNode->action() == PreflopActionType::Fold) {
            continue;
        }
        // The text comes from the selected button, so the summary uses the same wording as the
        // line itself. A node whose view has no selected button adds nothing.
        for (const ActionButtonView& button : node->blockView().buttons) {
            if (button.selected) {
                decisions.append(name(node->pos) + u' ' + button.label);
            }
        }
    }
    return decisions;
}

// Folds count here, unlike in preflopDecisions: after a single UTG fold the summary would be
// empty, yet a new hand can be started.
bool anyDecision(const std::shared_ptr<ActionNodeCollection>& line) {
    if (!line) {
        return false;
    }
    return std::any_of(line->nodes().cbegin(), line->nodes().cend(),
                       [](const std::shared_ptr<ActionNode>& node) {
                           const auto preflopNode = std::dynamic_pointer_cast<PrelopActionNode>(node);
                           return preflopNode && preflopNode->action().has_value();
                       });
}

}  // namespace

ActionBarContent BaseActionNodeCollectionLogic::content() {
    ActionBarContent content;
    // This must run before the stage is read. After a setup change on a later street it returns
    // the tab to preflop, and a stage read earlier would describe streets that have just been
    // dropped.
    createPreflopCollectionIfNeed();
    const TableStage stage = tabData_->stage;
    content.showsPreflopLine = stage == TableStage::Preflop;
    content.newHandLabel = trText(QT_TRANSLATE_NOOP("Quintor", "New hand"));
    content.newHandEnabled = anyDecision(preflopCollection_);
    if (content.showsPreflopLine) {
        content.preflopBlocks = blocksOf(preflopCollection_);
        // The line is finished by two seats but no flop was picked: a place to open the picker again.
        const std::optional<PreflopNodeList>& seats = tabData_->preflopActiveNodes();
        if (!duringMaking_ && seats && seats->size() >= 2) {
            content.flopBlock = awaitedFlopBlock();
        }
        return content;
    }
    if (getFlopActivePlayerPos().isEmpty()) {
        return content;
    }
    content.preflopSummary = PreflopSummaryView{trText(QT_TRANSLATE_NOOP("Quintor", "Preflop")),
                                                preflopDecisions(preflopCollection_)};

    BoardCardsBlockView flop;
    flop.label =
        trText(QT_TRANSLATE_NOOP("Quintor", "Flop Cards")) + "( " + tabData_->getFlopReadableStr() + " )";
    const QList<CardItem> flopCards = _flopInUse();
    for (int i = 0; i < 3; ++i) {
        // Unless exactly three cards are known, all three places stay empty, which also keeps the
        // index in range.
        flop.cards.append(flopCards.size() == 3 ? std::optional<CardItem>(flopCards[i]) : std::nullopt);
    }
    content.flopBlock = flop;
    // The block stays away only while the tab's own flop is solved and in use.
    if (tabData_->usePresolvedFlop() || !tabData_->isDirectSolved()) {
        content.similarFlopBlock = similarFlopBlockView();
        if (!content.similarFlopBlock->presolvedName && !disposed_) {
            // A QCoro task starts at once and goes on after its handle is dropped, so the reset
            // runs up to its first wait inside this redraw. The block filled above still shows the
            // state from before it.
            QCoro::Task<void> reset = resetOnFailFindSimilarFlop();
            Q_UNUSED(reset);
        }
    }
    content.flopBlocks = blocksOf(flopCollection_);

    if (stage == TableStage::Turn || stage == TableStage::River) {
        content.turnBlock = laterCardBlock(QT_TRANSLATE_NOOP("Quintor", "Turn Card"), tabData_->turnCard());
        content.turnBlocks = blocksOf(turnCollection_);
    } else if (nextCardAwaited(tabData_->flopFinishNodes)) {
        // Still on the flop stage: once both seats have checked, for example, an empty turn place
        // appears. After the deal the branch above shows the card and its line instead.
        content.turnBlock = laterCardBlock(QT_TRANSLATE_NOOP("Quintor", "Turn Card"), std::nullopt);
    }
    if (stage == TableStage::Turn && nextCardAwaited(tabData_->turnFinishNodes)) {
        content.riverBlock = laterCardBlock(QT_TRANSLATE_NOOP("Quintor", "River Card"), std::nullopt);
    }
    if (stage == TableStage::River) {
        content.riverBlock =
            laterCardBlock(QT_TRANSLATE_NOOP("Quintor", "River Card"), tabData_->riverCard());
        content.riverBlocks = blocksOf(riverCollection_);
    }
    return content;
}
