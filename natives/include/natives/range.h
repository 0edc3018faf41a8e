// The solver range notation: a weight from 0 to 1 for each of the 1326 hands.
//
// Comma-separated items, each a hand class (AA, AKs, AKo; AK means both AKs and
// AKo) or a single hand (AhKh), optionally followed by ":" and a weight from 0
// to 1 written as a decimal number (default 1). Blanks around items, class
// names and weights are allowed; ranks and suits are case-insensitive. A later
// item overrides an earlier one for the hands they share.
// Example: "AA,KK:0.5,AKs,AhKd:0.25".
#pragma once

#include <array>
#include <string_view>

#include "natives/cards.h"

namespace natives {

using RangeWeights = std::array<float, kHandCount>;  // indexed by handIndex()

// Throws SolverError("invalid range text: <item>") for an item that is not a
// class or a hand, a weight that is not a number or lies outside [0, 1], and
// "invalid range text: no hands in <text>" for a text that names no hand with
// a weight above 0.
RangeWeights parseRange(std::string_view text);

// Sets the weight of every hand that shares a card with `board` to 0.
void dropBoardConflicts(RangeWeights& range, CardMask board);

bool anyWeight(const RangeWeights& range);

}  // namespace natives
