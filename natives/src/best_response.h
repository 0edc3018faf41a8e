// Value traversals of the average strategy profile: either both players play
// their average strategy, or `player` best-responds to the opponent's average
// strategy (Johanson et al. 2011: a best response in the public tree takes,
// per hand, the action of highest counterfactual value).
#pragma once

#include <atomic>
#include <vector>

#include "game.h"

namespace natives {

// AverageAsSaved plays the average strategy as a solution file keeps it (rounded to its levels,
// roundAsSaved), which is what a game loaded from that file plays.
enum class Evaluation { Average, BestResponse, AverageAsSaved };

// What an evaluation leaves behind at the nodes of the street it starts on (before any card is dealt),
// indexed by tree node and sized to the tree before the walk: the walking player's values at every node
// it reaches, and at the player's own decisions the values of each action (action a of hand h at
// a * hands + h). A node the walk skips (no reach of the opponent) keeps empty vectors. Children walked in
// parallel write different nodes.
struct StreetValues {
    std::vector<std::vector<float>> values;
    std::vector<std::vector<float>> actionValues;
};

// Counterfactual values of `player`'s hands below `node` on `context`; with `record`, also those of the
// nodes on the way that lie on the same street (StreetValues).
void evaluateValues(const Game& game, int node, int context, int player, const float* oppReach, float* out,
                    Evaluation mode, const std::atomic<bool>* cancel = nullptr,
                    StreetValues* record = nullptr);

// Average strategy of one node instance: out[a * hands + h], uniform for a hand with no weight yet or
// one that touches the board. With `asSaved` the strategy a solution file keeps (roundAsSaved).
void averageStrategy(const Game& game, int node, int context, float* out, bool asSaved = false);

// out[h] = the sum over the actions of strategy[a * hands + h] * values[a * hands + h]: a player's
// values at their own decision from the values of its children.
void averageOverActions(const float* strategy, const float* childValues, int actions, int hands, float* out);

// The same over the hands the instance stores (Game::storedHands), in their stored order.
void storedAverageStrategy(const Game& game, int node, int context, float* out);

struct ExploitabilityReport {
    double bestResponse[2]{};   // chips per hand pair, best response against the average strategy
    double average[2]{};        // chips per hand pair, both on the average strategy
    double exploitability = 0;  // ((BR0 - V0) + (BR1 - V1)) / 2 / starting pot
};

ExploitabilityReport measureExploitability(const Game& game, const std::atomic<bool>* cancel = nullptr);

}  // namespace natives
