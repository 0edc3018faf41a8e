// Seven-card hand evaluator.
//
// evaluate() takes a mask of 5, 6 or 7 distinct cards and returns the strength
// of the best five-card hand among them: a higher value is a stronger hand,
// equal values tie. The value packs the category (bits 26..29), a 13-bit rank
// set of the hand's main ranks (bits 13..25) and a 13-bit rank set of its
// kickers (bits 0..12); see hand_eval.cpp. The cost is a handful of bit
// operations and one 8 KB table look-up, no search over five-card subsets.
#pragma once

#include <cstdint>
#include <string_view>

#include "natives/cards.h"

namespace natives {

enum class HandCategory {
    HighCard,
    OnePair,
    TwoPair,
    ThreeOfAKind,
    Straight,
    Flush,
    FullHouse,
    FourOfAKind,
    StraightFlush,
};
inline constexpr int kHandCategoryCount = 9;

std::uint32_t evaluate(CardMask cards);

constexpr HandCategory categoryOf(std::uint32_t strength) {
    return static_cast<HandCategory>(strength >> 26);
}

std::string_view categoryName(HandCategory category);  // "straight flush", ..., "high card"

}  // namespace natives
