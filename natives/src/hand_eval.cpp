#include "natives/hand_eval.h"

#include <array>
#include <bit>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

namespace natives {
namespace {

// Strength layout: category << 26 | main ranks << 13 | kicker ranks. "Main"
// and "kicker" are 13-bit rank sets (bit r = rank r), so comparing two values
// of one category compares the main ranks first, highest rank first, and then
// the kickers; two sets with the same number of bits compare like their ranks
// sorted from high to low.
constexpr int kCategoryShift = 26;
constexpr int kMainShift = 13;

constexpr std::uint32_t pack(HandCategory category, std::uint32_t main, std::uint32_t kickers) {
    return static_cast<std::uint32_t>(category) << kCategoryShift | main << kMainShift | kickers;
}

// For each 13-bit rank set: 1 + the top rank of its best straight, 0 for none.
// The wheel (A2345) has top rank '5' (index 3).
constexpr std::array<std::uint8_t, 8192> makeStraightTable() {
    std::array<std::uint8_t, 8192> table{};
    for (unsigned ranks = 0; ranks < 8192; ++ranks) {
        for (int top = 12; top >= 3; --top) {
            const unsigned need = top == 3 ? (0xFu | 1u << 12) : 0x1Fu << (top - 4);
            if ((ranks & need) == need) {
                table[ranks] = static_cast<std::uint8_t>(top + 1);
                break;
            }
        }
    }
    return table;
}

constexpr std::array<std::uint8_t, 8192> kStraightTop = makeStraightTable();

inline std::uint32_t topBit(std::uint32_t ranks) {
    return 1u << (31 - std::countl_zero(ranks));
}

inline std::uint32_t keepTop(std::uint32_t ranks, int n) {
    while (std::popcount(ranks) > n) ranks &= ranks - 1;
    return ranks;
}

#if !defined(__BMI2__)
// For one byte of a card mask (two ranks, four suits each): the bits placed in
// four 16-bit lanes, one lane per suit, at rank offsets 0 and 1.
constexpr std::array<std::uint64_t, 256> makeByteToLanes() {
    std::array<std::uint64_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if (byte >> bit & 1) table[byte] |= std::uint64_t{1} << ((bit & 3) * 16 + (bit >> 2));
        }
    }
    return table;
}

constexpr std::array<std::uint64_t, 256> kByteToLanes = makeByteToLanes();
#endif

// Rank sets of the four suits.
inline void splitSuits(CardMask cards, std::uint32_t (&suits)[4]) {
#if defined(__BMI2__)
    constexpr CardMask kEveryFourth = 0x1111111111111ULL;  // bit 4r for each rank r
    for (int s = 0; s < 4; ++s) suits[s] = static_cast<std::uint32_t>(_pext_u64(cards, kEveryFourth << s));
#else
    std::uint64_t lanes = 0;
    for (int byte = 0; byte < 7; ++byte) lanes |= kByteToLanes[(cards >> (8 * byte)) & 0xFF] << (2 * byte);
    for (int s = 0; s < 4; ++s) suits[s] = static_cast<std::uint32_t>(lanes >> (16 * s)) & 0x1FFF;
#endif
}

}  // namespace

std::uint32_t evaluate(CardMask cards) {
    std::uint32_t s[4];
    splitSuits(cards, s);

    // With at most seven cards a flush rules out four of a kind and a full
    // house, so it can be settled first.
    for (std::uint32_t suit : s) {
        if (std::popcount(suit) >= 5) {
            if (const int top = kStraightTop[suit])
                return pack(HandCategory::StraightFlush, 1u << (top - 1), 0);
            return pack(HandCategory::Flush, keepTop(suit, 5), 0);
        }
    }

    const std::uint32_t ranks = s[0] | s[1] | s[2] | s[3];
    const std::uint32_t quads = s[0] & s[1] & s[2] & s[3];
    const std::uint32_t trips = (s[0] & s[1] & (s[2] | s[3])) | (s[2] & s[3] & (s[0] | s[1]));
    const std::uint32_t pairs = (s[0] & (s[1] | s[2] | s[3])) | (s[1] & (s[2] | s[3])) | (s[2] & s[3]);

    if (quads) {
        const std::uint32_t q = topBit(quads);
        return pack(HandCategory::FourOfAKind, q, topBit(ranks & ~q));
    }
    if (trips) {
        const std::uint32_t t = topBit(trips);
        if (const std::uint32_t rest = pairs & ~t) return pack(HandCategory::FullHouse, t, topBit(rest));
    }
    if (const int top = kStraightTop[ranks]) return pack(HandCategory::Straight, 1u << (top - 1), 0);
    if (trips) {
        const std::uint32_t t = topBit(trips);
        return pack(HandCategory::ThreeOfAKind, t, keepTop(ranks & ~t, 2));
    }
    if (pairs) {
        if (std::popcount(pairs) >= 2) {
            const std::uint32_t two = keepTop(pairs, 2);
            return pack(HandCategory::TwoPair, two, topBit(ranks & ~two));
        }
        return pack(HandCategory::OnePair, pairs, keepTop(ranks & ~pairs, 3));
    }
    return pack(HandCategory::HighCard, keepTop(ranks, 5), 0);
}

std::string_view categoryName(HandCategory category) {
    switch (category) {
        case HandCategory::HighCard:
            return "high card";
        case HandCategory::OnePair:
            return "one pair";
        case HandCategory::TwoPair:
            return "two pair";
        case HandCategory::ThreeOfAKind:
            return "three of a kind";
        case HandCategory::Straight:
            return "straight";
        case HandCategory::Flush:
            return "flush";
        case HandCategory::FullHouse:
            return "full house";
        case HandCategory::FourOfAKind:
            return "four of a kind";
        case HandCategory::StraightFlush:
            return "straight flush";
    }
    return "unknown";
}

}  // namespace natives
