// What the action-line bar shows on a redraw.
#include "BaseActionNodeCollectionLogic.h"
#include "utils/tr.h"

namespace {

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
    block.cards = {card};
    return block;
}

}  // namespace

ActionBarContent BaseActionNodeCollectionLogic::content() {
    ActionBarContent content;
    createPreflopCollectionIfNeed();
    const TableStage stage = tabData_->stage;
    content.showsPreflopLine = stage == TableStage::Preflop;
    if (content.showsPreflopLine) {
        content.preflopBlocks = blocksOf(preflopCollection_);
        return content;
    }
    if (getFlopActivePlayerPos().isEmpty()) {
        return content;
    }

    BoardCardsBlockView flop;
    flop.label =
        trText(QT_TRANSLATE_NOOP("Quintor", "Flop Cards")) + "( " + tabData_->getFlopReadableStr() + " )";
    const QList<CardItem> flopCards = _flopInUse();
    for (int i = 0; i < 3; ++i) {
        flop.cards.append(flopCards.size() == 3 ? std::optional<CardItem>(flopCards[i]) : std::nullopt);
    }
    content.flopBlock = flop;
    if (tabData_->usePresolvedFlop() || !tabData_->isDirectSolved()) {
        content.similarFlopBlock = similarFlopBlockView();
        if (!content.similarFlopBlock->presolvedName && !disposed_) {
            QCoro::Task<void> reset = resetOnFailFindSimilarFlop();
            Q_UNUSED(reset);
        }
    }
    content.flopBlocks = blocksOf(flopCollection_);

    if (stage == TableStage::Turn || stage == TableStage::River) {
        content.turnBlock = laterCardBlock(QT_TRANSLATE_NOOP("Quintor", "Turn Card"), tabData_->turnCard());
        content.turnBlocks = blocksOf(turnCollection_);
    }
    if (stage == TableStage::River) {
        content.riverBlock =
            laterCardBlock(QT_TRANSLATE_NOOP("Quintor", "River Card"), tabData_->riverCard());
        content.riverBlocks = blocksOf(riverCollection_);
    }
    return content;
}
