/*
 * Sorts two hole cards on a board into one made category and a list of draws, and gives categories
 * their display names. classifyHand checks the cards and tallies them twice, for the board alone
 * and with the hole cards added; comparing the two tallies shows what the hole cards contribute.
 * madeCategory stops at the first match, so its later tests rely on the earlier ones having
 * failed. Draws come last because some depend on the made category.
 */
#include "model/HandCategories.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "utils/tr.h"

namespace {

constexpr int kRanks = 13;
constexpr int kSuits = 4;

// Ranks as bits, one above the rank's index, with the ace also at bit 0 so that A-2-3-4-5 is a run.
unsigned rankBits(const std::array<int, kRanks>& counts) {
    unsigned bits = 0;
    for (int rank = 0; rank < kRanks; ++rank) {
        if (counts[rank] > 0) {
            bits |= 1u << (rank + 1);
        }
    }
    if (counts[kRanks - 1] > 0) {
        bits |= 1u;
    }
    return bits;
}

bool hasRun(unsigned bits) {
    // Ten windows of five bits, from A-2-3-4-5 at bit 0 to T-J-Q-K-A at bit 9; the + 1 allows for
    // the ace's second place.
    for (int low = 0; low + 5 <= kRanks + 1; ++low) {
        if (((bits >> low) & 0x1Fu) == 0x1Fu) {
            return true;
        }
    }
    return false;
}

// Card tallies by rank, by suit and by both. The split by suit tells a straight flush from a flush
// and a straight made of different cards.
struct CardCounts {
    std::array<int, kRanks> ranks{};
    std::array<int, kSuits> suits{};
    std::array<std::array<int, kRanks>, kSuits> bySuit{};

    void add(const CardItem& card) {
        const int rank = cardValueIndex(card.value());
        const int suit = static_cast<int>(card.suit());
        ++ranks[rank];
        ++suits[suit];
        ++bySuit[suit][rank];
    }
};

int rankOf(const CardItem& card) {
    return cardValueIndex(card.value());
}

// The made category among those that the best five cards decide, if any.
std::optional<MadeCategory> fiveCardCategory(const CardCounts& all) {
    for (int suit = 0; suit < kSuits; ++suit) {
        if (all.suits[suit] >= 5 && hasRun(rankBits(all.bySuit[suit]))) {
            return MadeCategory::StraightFlush;
        }
    }
    // Counts ranks held exactly three or two times. Seven cards can hold two triples, as in
    // 7-7-7-2-2-2-K, where the lower one serves as the pair of a full house.
    int trips = 0;
    int pairs = 0;
    for (int count : all.ranks) {
        if (count >= 4) {
            return MadeCategory::Quads;
        }
        trips += count == 3 ? 1 : 0;
        pairs += count == 2 ? 1 : 0;
    }
    if (trips >= 2 || (trips == 1 && pairs >= 1)) {
        return MadeCategory::FullHouse;
    }
    if (std::any_of(all.suits.begin(), all.suits.end(), [](int count) { return count >= 5; })) {
        return MadeCategory::Flush;
    }
    if (hasRun(rankBits(all.ranks))) {
        return MadeCategory::Straight;
    }
    return std::nullopt;
}

// Where a rank stands among the board's distinct ranks, highest first: 0 for the top card.
int boardPlace(const CardCounts& board, int rank) {
    // A repeated board rank counts once, so on K-K-7 the seven has place 1. The rank itself need
    // not be on the board, which lets pocket pairs be placed too.
    int place = 0;
    for (int higher = kRanks - 1; higher > rank; --higher) {
        place += board.ranks[higher] > 0 ? 1 : 0;
    }
    return place;
}

MadeCategory pairCategory(int place) {
    return place == 0   ? MadeCategory::TopPair
           : place == 1 ? MadeCategory::SecondPair
                        : MadeCategory::ThirdPairOrLower;
}

MadeCategory madeCategory(const CardPair& hand, const CardCounts& board, const CardCounts& all) {
    if (const std::optional<MadeCategory> five = fiveCardCategory(all)) {
        return *five;
    }
    // From here on, a pair or triple lying wholly on the board earns nothing: A-K on 7-7-7 matches
    // none of the tests below and ends as AceHigh.
    const int high = std::max(rankOf(hand.first), rankOf(hand.second));
    const int low = std::min(rankOf(hand.first), rankOf(hand.second));
    if (high == low) {
        // One board card of this rank is enough, and there is exactly one, since two would have
        // returned Quads.
        if (board.ranks[high] > 0) {
            return MadeCategory::Set;
        }
    } else if (board.ranks[high] >= 2 || board.ranks[low] >= 2) {
        return MadeCategory::Trips;
    }
    if (high != low && board.ranks[high] > 0 && board.ranks[low] > 0) {
        return MadeCategory::TwoPair;
    }
    if (high == low) {
        const int place = boardPlace(board, high);
        if (place == 0) {
            return MadeCategory::Overpair;
        }
        // Index -1 lies below the deuce, so this counts all distinct board ranks. On K-9-7, pocket
        // fives have place 3 of 3 and are an Underpair, while pocket eights have place 2 and are
        // ThirdPairOrLower.
        const int boardRanks = boardPlace(board, -1);
        if (place == boardRanks) {
            return MadeCategory::Underpair;
        }
        return pairCategory(place);
    }
    // At most one of the two ranks is on the board here, because both would have returned TwoPair.
    for (int rank : {high, low}) {
        if (board.ranks[rank] > 0) {
            return pairCategory(boardPlace(board, rank));
        }
    }
    return high == kRanks - 1 ? MadeCategory::AceHigh : MadeCategory::NoMadeHand;
}

// The number of ranks that would complete a straight of all the cards that the board alone would not make.
int straightOuts(const CardCounts& board, const CardCounts& all) {
    int outs = 0;
    for (int rank = 0; rank < kRanks; ++rank) {
        // Adds one card of the rank to copies of both tallies. 9-8 on 7-6-2 is completed by a five
        // or a ten, giving 2. K-2 on 9-8-7-6 gives 0, as those same ranks complete the board by
        // itself.
        std::array<int, kRanks> withCard = all.ranks;
        std::array<int, kRanks> boardWithCard = board.ranks;
        ++withCard[rank];
        ++boardWithCard[rank];
        if (hasRun(rankBits(withCard)) && !hasRun(rankBits(boardWithCard))) {
            ++outs;
        }
    }
    return outs;
}

// The most cards of one suit among all the cards, counting only suits a hole card holds.
int suitedWithHoleCard(const CardPair& hand, const CardCounts& all) {
    int most = 0;
    for (const CardItem& card : {hand.first, hand.second}) {
        // A suit found only on the board is passed over, so three hearts there count for nothing
        // in a hand without a heart.
        most = std::max(most, all.suits[static_cast<int>(card.suit())]);
    }
    return most;
}

}  // namespace

HandCategories classifyHand(const CardPair& hand, const QList<CardItem>& board) {
    if (board.size() < 3 || board.size() > 5) {
        throw std::invalid_argument("a board has 3 to 5 cards: " + std::to_string(board.size()));
    }
    CardCounts onBoard;
    CardCounts all;
    QList<CardItem> seen;
    // Board and hole cards go through one check, which also catches a card shared between them.
    for (const CardItem& card : board + QList<CardItem>{hand.first, hand.second}) {
        if (seen.contains(card)) {
            throw std::invalid_argument("a card appears twice: " + card.toString().toStdString());
        }
        seen.append(card);
        all.add(card);
    }
    for (const CardItem& card : board) {
        onBoard.add(card);
    }

    HandCategories categories;
    categories.made = madeCategory(hand, onBoard, all);
    // No card is left to come, so the draws stay empty.
    if (board.size() == 5) {
        return categories;
    }
    const bool madeFlush =
        categories.made == MadeCategory::Flush || categories.made == MadeCategory::StraightFlush;
    const int suited = suitedWithHoleCard(hand, all);
    if (!madeFlush && suited == 4) {
        categories.draws.append(DrawCategory::FlushDraw);
    }
    const bool madeStraight =
        categories.made == MadeCategory::Straight || categories.made == MadeCategory::StraightFlush;
    if (!madeStraight && categories.made != MadeCategory::FullHouse &&
        categories.made != MadeCategory::Quads) {
        const int outs = straightOuts(onBoard, all);
        // Counting ranks rather than shapes puts 9-7 on J-8-5 here as well: a six or a ten
        // completes it, though both lie inside the run.
        if (outs >= 2) {
            categories.draws.append(DrawCategory::OpenEnded);
        } else if (outs == 1) {
            categories.draws.append(DrawCategory::Gutshot);
        }
    }
    // Three suited cards need both of the cards still to come, which only the flop leaves.
    if (board.size() == 3 && !madeFlush && suited == 3 && !categories.hasDraw(DrawCategory::FlushDraw)) {
        categories.draws.append(DrawCategory::BackdoorFlushDraw);
    }
    const int topOfBoard = kRanks - 1 - [&] {
        int fromTop = 0;
        // The size check at the start guarantees a board card, so the loop ends. On K-7-2 it steps
        // once, and topOfBoard is 12 - 1 = 11.
        while (onBoard.ranks[kRanks - 1 - fromTop] == 0) {
            ++fromTop;
        }
        return fromTop;
    }();
    const bool noPair =
        categories.made == MadeCategory::AceHigh || categories.made == MadeCategory::NoMadeHand;
    // Both cards must be strictly higher, as with A-K on Q-7-2, so an ace on the board rules this
    // out. A pocket pair above the board is already an Overpair and fails noPair.
    if (noPair && rankOf(hand.first) > topOfBoard && rankOf(hand.second) > topOfBoard) {
        categories.draws.append(DrawCategory::Overcards);
    }
    return categories;
}

// QT_TRANSLATE_NOOP only marks each literal for Qt's text extraction under the "Quintor" context,
// so the strings must stay literals inside it. Without a default label the compiler can warn about
// a category that has no case.
QString madeCategoryName(MadeCategory category) {
    switch (category) {
        case MadeCategory::StraightFlush:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Straight flush"));
        case MadeCategory::Quads:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Quads"));
        case MadeCategory::FullHouse:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Full house"));
        case MadeCategory::Flush:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Flush"));
        case MadeCategory::Straight:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Straight"));
        case MadeCategory::Set:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Set"));
        case MadeCategory::Trips:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Trips"));
        case MadeCategory::TwoPair:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Two pair"));
        case MadeCategory::Overpair:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Overpair"));
        case MadeCategory::TopPair:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Top pair"));
        case MadeCategory::SecondPair:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Second pair"));
        case MadeCategory::ThirdPairOrLower:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Third pair and lower"));
        case MadeCategory::Underpair:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Underpair"));
        case MadeCategory::AceHigh:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Ace high"));
        case MadeCategory::NoMadeHand:
            break;
    }
    return trText(QT_TRANSLATE_NOOP("Quintor", "No made hand"));
}

QString categoryName(const HandCategory& category) {
    // The held type is tested first because std::get throws when asked for the other alternative.
    return std::holds_alternative<MadeCategory>(category)
               ? madeCategoryName(std::get<MadeCategory>(category))
               : drawCategoryName(std::get<DrawCategory>(category));
}

// Overcards leaves the switch for the final return, so a value without a case would also be named
// "Overcards".
QString drawCategoryName(DrawCategory category) {
    switch (category) {
        case DrawCategory::FlushDraw:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Flush draw"));
        case DrawCategory::OpenEnded:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Open-ended straight draw"));
        case DrawCategory::Gutshot:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Gutshot"));
        case DrawCategory::BackdoorFlushDraw:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Backdoor flush draw"));
        case DrawCategory::Overcards:
            break;
    }
    return trText(QT_TRANSLATE_NOOP("Quintor", "Overcards"));
}
