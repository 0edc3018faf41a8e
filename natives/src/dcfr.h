// Discounted CFR (Brown & Sandholm 2019) over the public tree in vector form:
// one traversal per player and iteration computes the counterfactual values
// of all of that player's hands at once (Johanson et al. 2012).
#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "game.h"

namespace natives {

struct DcfrParams {
    // Measured against the paper's 1.5 / 0 / 2 (docs/solver.md): fewer iterations to the usual targets.
    double alpha = 1.25;  // discount of positive regrets: t^alpha / (t^alpha + 1)
    double beta = 0.25;   // discount of negative regrets: t^beta / (t^beta + 1)
    // The flop and turn decisions of a game that starts on the flop forget their negative regrets more
    // slowly: fewer iterations on every flop spot measured, more on a spot that starts on the turn.
    double betaFlopGameBeforeRiver = 0.5;
    // The weight of iteration t in the average strategy, (t / (t + 1))^gamma per step, is
    // kAverageWeightExponent (game.h): the derived cumulative sums depend on it.

    // 16-bit regrets discount negative regrets more slowly: with the faster discount they shrink to a few
    // rounding steps of the node's largest regret, and the dither then keeps flipping their sign.
    static DcfrParams forStorage(bool compressed) {
        DcfrParams params;
        if (compressed) params.beta = params.betaFlopGameBeforeRiver = 0.5;
        return params;
    }
};

class DcfrTrainer {
  public:
    DcfrTrainer(Game& game, const std::atomic<bool>& cancel, DcfrParams params = {});

    // Runs iteration `t` (1, 2, ...): updates player 0, then player 1, beginning with `firstPlayer`.
    // A cancel takes effect between the two players' traversals, never inside one, so that every node
    // instance a traversal reaches gets its update and the cumulative sums stay consistent between a node
    // and the acting player's previous decision (StorageLayout::derivedAction). Returns the player whose
    // traversal is still to run (2: the iteration is complete); iterate(t, that player) finishes it.
    int iterate(int t, int firstPlayer = 0);

  private:
    struct RegretDiscounts {
        float positive;
        float negative;
    };

    void traverse(int node, int context, int player, const float* oppReach, float* out);
    // The tree below `root`, a level at a time; on each card dealt, the next street's trees of all its lines
    // together (street_tree.h).
    void streetValues(int root, int context, int player, const float* oppReach, float* out);
    // The river trees below `roots` (one per line, reach and values one after another) on one river
    // board, a level at a time (river_subtree.h).
    void riverValues(const int* roots, int lines, int context, int player, const float* oppReach, float* out);

    // A decision node's values from its children's (one vector per action, one after another): the
    // update at a node of `player`, the sum at a node of the opponent.
    void combine(int node, int context, int player, const float* childValues, float* out);
    // At a node of `player`: regret matching, the node's values from its children's (one vector per
    // action, one after another) and the regret update.
    void ownUpdate(int node, int context, int player, const float* childValues, float* out);
    // At a node of `opp`: its current strategy times its reach, one reach vector per action (the
    // children's reach), which is also what the iteration adds to its average strategy.
    void opponentReach(int node, int context, int opp, const float* oppReach, float* childReach);

    Game& game_;
    const std::atomic<bool>& cancel_;
    DcfrParams params_;
    int iteration_ = 0;
    // [t]: sum over k <= t of log(discount of iteration k); negative regrets with beta and with
    // betaFlopGameBeforeRiver.
    std::vector<double> logPositive_{0.0};
    std::array<std::vector<double>, 2> logNegative_{{{0.0}, {0.0}}};
    // Indexed by the iteration `last` that last updated a sum: the discounts the current iteration applies
    // before adding its own, with beta and with betaFlopGameBeforeRiver. Subtrees the opponent never
    // reaches are skipped, so `last` may lie several iterations back.
    std::array<std::vector<RegretDiscounts>, 2> regretDiscounts_;
    std::vector<float> strategyDiscounts_;
};

}  // namespace natives
