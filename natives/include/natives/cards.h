// Cards, card masks and the fixed numbering of the 1326 two-card hands.
//
// Card numbering: a card is the integer rank * 4 + suit, with rank 0..12 for
// '2'..'A' and suit 0..3 for 'c', 'd', 'h', 's'. So 2c = 0, 2d = 1, 2h = 2,
// 2s = 3, 3c = 4, ..., Ah = 50, As = 51. This number is also the card index
// that Solver::cardIndex() returns and that Solver::applyHistory() takes for a
// dealt card. A larger number is the stronger card (rank first, then suit
// s > h > d > c).
//
// Hand numbering: for two distinct cards with numbers hi > lo the hand index is
// hi * (hi - 1) / 2 + lo, which runs over 0..1325 without gaps: 0 = 2d2c,
// 1 = 2h2c, 2 = 2h2d, ..., 1325 = AsAh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace natives {

using Card = std::uint8_t;  // rank * 4 + suit, see above
inline constexpr int kCardCount = 52;
inline constexpr int kHandCount = 1326;
inline constexpr int kRankCount = 13;
inline constexpr int kSuitCount = 4;

constexpr int rankOf(Card c) {
    return c >> 2;
}
constexpr int suitOf(Card c) {
    return c & 3;
}
constexpr Card makeCard(int rank, int suit) {
    return static_cast<Card>(rank * 4 + suit);
}

using CardMask = std::uint64_t;  // bit c set for card c
constexpr CardMask cardBit(Card c) {
    return CardMask{1} << c;
}

// "Ah": rank letter (2-9, T, J, Q, K, A) and suit letter (c, d, h, s), both
// case-insensitive. Throws SolverError("invalid card text: ...").
Card parseCard(std::string_view text);
std::string cardToString(Card c);

// 3, 4 or 5 distinct cards written one after another ("AsKd7h"); blanks and
// commas between cards are ignored. Errors name the problem.
std::vector<Card> parseBoard(std::string_view text);
CardMask maskOf(const std::vector<Card>& cards);

// A two-card hand: high is the higher-ranked card; for a pair the card of the
// higher suit (s > h > d > c). Equivalently high > low as card numbers.
struct Hand {
    Card high;
    Card low;
};

constexpr int handIndex(Card a, Card b) {
    const int hi = a > b ? a : b;
    const int lo = a > b ? b : a;
    return hi * (hi - 1) / 2 + lo;
}
Hand handAt(int index);  // index in 0..kHandCount-1
inline CardMask handMask(Hand h) {
    return cardBit(h.high) | cardBit(h.low);
}
inline CardMask handMask(int index) {
    return handMask(handAt(index));
}

// "AhKd": the higher-ranked card first.
std::string handToString(Hand h);
// Two cards ("AhKd" or "kdah", either first); throws SolverError("invalid hand text: ...").
Hand parseHand(std::string_view text);

}  // namespace natives
