#pragma once

// The 169 preflop hand classes: every pair, and every two different ranks suited and offsuit. Classes are
// numbered 0..168 in the 13x13 grid order (row by row, both axes from ace down to deuce: pairs on the
// diagonal, suited classes right of it, offsuit classes left of it).

#include <array>
#include <string>
#include <vector>

#include "natives/cards.h"

namespace range_generator {

inline constexpr int kClassCount = 169;

struct HandClass {
    int high;     // rank 0 (deuce) .. 12 (ace)
    int low;      // rank of the second card, equal to high for a pair
    bool suited;  // always false for a pair

    bool isPair() const { return high == low; }
    // 6 for a pair, 4 suited, 12 offsuit.
    int comboCount() const { return isPair() ? 6 : (suited ? 4 : 12); }
    // "AA", "AKs", "T9o".
    std::string text() const;
    // The concrete two-card hands of the class.
    std::vector<natives::Hand> combos() const;
};

// Every class, indexed by its grid number.
const std::array<HandClass, kClassCount>& allHandClasses();

// Per-class values, indexed like allHandClasses().
using ClassValues = std::array<double, kClassCount>;

// A class value array filled with one value.
ClassValues filledClassValues(double value);

// The rank's name in range files: "two" .. "king", and "A" for the ace.
const char* rankRecordName(int rank);

}  // namespace range_generator
