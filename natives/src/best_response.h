// Value traversals of the average strategy profile: either both players play
// their average strategy, or `player` best-responds to the opponent's average
// strategy (Johanson et al. 2011: a best response in the public tree takes,
// per hand, the action of highest counterfactual value).
#pragma once

#include <atomic>

#include "game.h"

namespace natives {

enum class Evaluation { Average, BestResponse };

// Counterfactual values of `player`'s hands below `node` on `context`.
void evaluateValues(const Game& game, int node, int context, int player, const float* oppReach, float* out,
                    Evaluation mode, const std::atomic<bool>* cancel = nullptr);

// Average strategy of one node instance: out[a * hands + h], uniform for a hand with no weight yet or
// one that touches the board.
void averageStrategy(const Game& game, int node, int context, float* out);

// The same over the hands the instance stores (Game::storedHands), in their stored order.
void storedAverageStrategy(const Game& game, int node, int context, float* out);

struct ExploitabilityReport {
    double bestResponse[2]{};   // chips per hand pair, best response against the average strategy
    double average[2]{};        // chips per hand pair, both on the average strategy
    double exploitability = 0;  // ((BR0 - V0) + (BR1 - V1)) / 2 / starting pot
};

ExploitabilityReport measureExploitability(const Game& game, const std::atomic<bool>* cancel = nullptr);

}  // namespace natives
