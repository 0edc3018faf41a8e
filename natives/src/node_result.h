// The results at the current position: per player and hand the weight,
// normalizer, equity, EV and equity realisation, plus the average strategy
// and per-action EV of the player to act.
#pragma once

#include <array>
#include <vector>

#include "natives/solver.h"
#include "tree_position.h"

namespace natives {

// Hands of a player that the position's dealt cards leave possible (positions in the player's list).
std::vector<int> visibleHands(const Game& game, const TreePosition& position, int player);

// Each player's range weight times their own probability of playing to the position (real hand order).
std::array<std::vector<float>, 2> reachAtPosition(const Game& game, const TreePosition& position);

// Who acts at a node: "oop", "ip", "chance" or "terminal".
const char* playerText(const TreeNode& node);

NodeResult computeNodeResult(const Game& game, const TreePosition& position);

}  // namespace natives
