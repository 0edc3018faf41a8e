// libFuzzer target for the card text a user types into the card picker: the parser never throws, gives at
// most one card per two characters, each printing back to itself; three cards make a flop whose
// classification either works or raises FlopBoardError (three equal cards).
#include <cstdlib>

#include "fuzz_input.h"
#include "model/FlopBoard.h"
#include "model/poker_card.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzzText(data, size);
    const QList<CardItem> cards = CardItem::parseCardItems(text);
    if (cards.size() > text.size() / 2) std::abort();
    for (const CardItem& card : cards) {
        if (CardItem::fromStr(card.toString()) != card) std::abort();
    }
    if (cards.size() >= 3) {
        try {
            const FlopBoard board(cards.mid(0, 3));
            board.toString();
        } catch (const FlopBoardError&) {
        }
    }
    return 0;
}
