/*
 * Converts cards, boards and hands between text and their numeric forms, throwing SolverError on
 * input that does not fit. Boards and hands are cut into two-character pieces that all go through
 * parseCard, so letter case is handled in one place. Hand lookups share one table that is built
 * once.
 */
#include "natives/cards.h"

#include <array>

#include "natives/errors.h"

namespace natives {
namespace {

// A letter's position is its number, in both directions: '2' is rank 0 and 'A' rank 12, 'c' is
// suit 0 and 's' suit 3. Reordering either string renumbers the cards.
constexpr std::string_view kRankLetters = "23456789TJQKA";
constexpr std::string_view kSuitLetters = "cdhs";

int rankFromLetter(char c) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const auto pos = kRankLetters.find(upper);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

int suitFromLetter(char c) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const auto pos = kSuitLetters.find(lower);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Inverse of handIndex: each unordered pair of different cards is stored at its own index, with
// the larger card as high.
struct HandTable {
    std::array<Hand, kHandCount> hands{};
    HandTable() {
        for (int hi = 1; hi < kCardCount; ++hi) {
            for (int lo = 0; lo < hi; ++lo) {
                hands[handIndex(static_cast<Card>(hi), static_cast<Card>(lo))] =
                    Hand{static_cast<Card>(hi), static_cast<Card>(lo)};
            }
        }
    }
};

// A local static is built on first use, and the language makes that initialisation thread-safe.
const HandTable& handTable() {
    static const HandTable table;
    return table;
}

}  // namespace

Card parseCard(std::string_view text) {
    if (text.size() == 2) {
        const int rank = rankFromLetter(text[0]);
        const int suit = suitFromLetter(text[1]);
        if (rank >= 0 && suit >= 0) return makeCard(rank, suit);
    }
    throw SolverError("invalid card text: " + std::string(text));
}

std::string cardToString(Card c) {
    if (c >= kCardCount) throw SolverError("invalid card index: " + std::to_string(c));
    return {kRankLetters[rankOf(c)], kSuitLetters[suitOf(c)]};
}

std::vector<Card> parseBoard(std::string_view text) {
    std::string compact;
    for (char c : text) {
        // Separators are dropped wherever they stand, so "Ah Kd 7c", "Ah,Kd,7c" and "AhKd7c" read
        // the same.
        if (c != ' ' && c != ',' && c != '\t') compact += c;
    }
    // An even length guarantees that every slice below holds exactly two characters.
    if (compact.size() % 2 != 0) throw SolverError("invalid board text: " + std::string(text));
    std::vector<Card> cards;
    CardMask seen = 0;
    for (std::size_t i = 0; i < compact.size(); i += 2) {
        const Card card = parseCard(std::string_view(compact).substr(i, 2));
        if (seen & cardBit(card)) throw SolverError("duplicate board card: " + cardToString(card));
        seen |= cardBit(card);
        cards.push_back(card);
    }
    if (cards.size() < 3 || cards.size() > 5) {
        throw SolverError("a board holds 3, 4 or 5 cards: " + std::string(text));
    }
    return cards;
}

CardMask maskOf(const std::vector<Card>& cards) {
    CardMask mask = 0;
    for (Card c : cards) mask |= cardBit(c);
    return mask;
}

Hand handAt(int index) {
    if (index < 0 || index >= kHandCount) throw SolverError("invalid hand index: " + std::to_string(index));
    return handTable().hands[index];
}

Hand parseHand(std::string_view text) {
    if (text.size() != 4) throw SolverError("invalid hand text: " + std::string(text));
    const Card a = parseCard(text.substr(0, 2));
    const Card b = parseCard(text.substr(2, 2));
    // A card paired with itself has no entry in the hand table, so it must be refused before the
    // lookup.
    if (a == b) throw SolverError("invalid hand text: " + std::string(text));
    return handAt(handIndex(a, b));
}

// Puts the larger card first whatever order the fields are in, so one hand has one spelling.
std::string handToString(Hand h) {
    const Card first = h.high > h.low ? h.high : h.low;
    const Card second = h.high > h.low ? h.low : h.high;
    return cardToString(first) + cardToString(second);
}

}  // namespace natives
