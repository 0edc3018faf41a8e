// The results at the current position: per player and hand the weight,
// normalizer, equity, EV and equity realisation, plus the average strategy
// and per-action EV of the player to act.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "best_response.h"
#include "natives/solver.h"
#include "tree_position.h"

namespace natives {

// Hands of a player that the position's dealt cards leave possible (positions in the player's list).
std::vector<int> visibleHands(const Game& game, const TreePosition& position, int player);

// Each player's range weight times their own probability of playing to the position (real hand order).
// With `asSaved` along the strategies a solution file keeps (roundAsSaved).
std::array<std::vector<float>, 2> reachAtPosition(const Game& game, const TreePosition& position,
                                                  bool asSaved = false);

// What a position's results are made of, every vector over a player's whole hand list in real order:
// the reach, the counterfactual values (EV before the division by the opponent's compatible reach), the
// showdown wins (equity before that division), and for the player to act their average strategy and the
// values of each action, action a of hand h at a * hands + h.
struct NodeFigures {
    std::array<std::vector<float>, 2> reach;
    std::array<std::vector<float>, 2> values;
    std::array<std::vector<float>, 2> wins;
    std::vector<float> strategy;
    std::vector<float> actionValues;
};

// One evaluation per player of the tree below the position, recording the values of the nodes on the
// position's street (StreetValues). With `asSaved` the strategies are those a solution file keeps
// (roundAsSaved), so that the figures are those of the game loaded from it.
std::array<StreetValues, 2> walkValues(const Game& game, const TreePosition& position, bool asSaved);

// The figures of a position on the street of the walks' start and below it, taking the values the walks
// recorded; empty when a walk skipped the position (no reach of a player).
std::optional<NodeFigures> figuresFromWalks(const Game& game, const TreePosition& position, bool asSaved,
                                            const std::array<StreetValues, 2>& walks);

// The figures of one position: the walks from it, the actor's giving the action values on the way.
NodeFigures measureNodeFigures(const Game& game, const TreePosition& position, bool asSaved = false);

// The results from the figures: the division by the compatible reach, chips already in, realisation.
// Reads only the tree and the hands of the game.
NodeResult nodeResultFromFigures(const Game& game, const TreePosition& position, const NodeFigures& figures);

// Who acts at a node: "oop", "ip", "chance" or "terminal".
const char* playerText(const TreeNode& node);

// The actions at a node: "Check:0", "Bet:7", ... at a decision, {"chance"} or {"terminal"} elsewhere.
std::vector<std::string> nodeActionTexts(const GameTree& tree, const TreeNode& node);

NodeResult computeNodeResult(const Game& game, const TreePosition& position);

}  // namespace natives
