/*
 * Runs discounted counterfactual regret minimization on the sums held in the Game's storage. For
 * each iteration it builds tables of discounts, then traverses the tree once per player: the
 * opponent's reach flows down through opponentReach, and values flow back up through combine,
 * which also updates the regrets at the player's own nodes. Shared walkers for chance, streets and
 * rivers call these two steps back. Stamps in the storage record when a node's sums were last
 * updated, so a node that was skipped catches up on its discounts at its next visit. Iterations
 * must therefore be numbered upwards from 1.
 */
#include "dcfr.h"

#include <algorithm>
#include <cmath>

#include "chance_values.h"
#include "regret_matching.h"
#include "river_subtree.h"
#include "scratch_arena.h"
#include "street_tree.h"

namespace natives {
namespace {

// The acting player's node: its value under the current strategy into out, and the discounted regrets
// plus this iteration's, in place.
template <int W>
void ownUpdateHands(float* regrets, const float* childValues, int actions, int hands, float positive,
                    float negative, float* out, int h) {
    using H = Hands<W>;
    // Rows are actions and columns are hands, so hand h of action a lies at a * stride + h. One
    // call handles the W hands from h on, and h + W must not exceed `hands`.
    const auto stride = static_cast<std::size_t>(hands);
    const typename H::Shares shares = H::shares(regrets, actions, stride, h);
    typename H::Floats value = shares.of(regrets, h) * H::load(childValues + h);
    for (int a = 1; a < actions; ++a)
        value += shares.of(regrets + a * stride, h) * H::load(childValues + a * stride + h);
    H::store(out + h, value);
    const typename H::Floats positiveV = H::broadcast(positive);
    const typename H::Floats negativeV = H::broadcast(negative);
    // The node's value has to be complete before this loop starts, because the shares above are
    // read from the same regrets that it overwrites.
    for (int a = 0; a < actions; ++a) {
        float* r = regrets + a * stride;
        const typename H::Floats old = H::load(r + h);
        // With a factor of 0.5 for negative regrets, an old regret of -4, an action value of 3 and
        // a node value of 1 give -2 + 2 = 0.
        H::store(r + h, old * (old > 0.0f ? positiveV : negativeV) +
                            (H::load(childValues + a * stride + h) - value));
    }
}

// The opponent's node: each action's reach (strategy times the node's reach) into childReach, added to
// the action's cumulative sum after its discount (no sum for the derived action).
template <int W>
void opponentReachHands(const float* regrets, const float* oppReach, int actions, int hands, int derived,
                        float keep, float* cumulative, float* childReach, int h) {
    using H = Hands<W>;
    const auto stride = static_cast<std::size_t>(hands);
    const typename H::Shares shares = H::shares(regrets, actions, stride, h);
    const typename H::Floats reach = H::load(oppReach + h);
    // `row` counts stored sums only and falls one behind `a` after the derived action: with three
    // actions and action 1 derived, action 2 uses row 1. The derived action still gets its reach,
    // which its subtree needs.
    for (int a = 0, row = 0; a < actions; ++a) {
        const typename H::Floats x = shares.of(regrets + a * stride, h) * reach;
        H::store(childReach + a * stride + h, x);
        if (a == derived) continue;
        float* c = cumulative + static_cast<std::size_t>(row++) * stride;
        H::store(c + h, H::load(c + h) * keep + x);
    }
}

// The values at a node of the opponent: the sum of its children's.
void sumChildValues(const float* childValues, int actions, int hands, float* out) {
    // No strategy weights appear here, because opponentReach has already multiplied them into the
    // reach that the children's values were computed from.
    if (actions == 1) {
        std::copy(childValues, childValues + hands, out);
        return;
    }
    // The first two rows are added straight into `out`, so it needs no clearing beforehand.
    const float* second = childValues + hands;
    for (int h = 0; h < hands; ++h) out[h] = childValues[h] + second[h];
    for (int a = 2; a < actions; ++a) {
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) out[h] += v[h];
    }
}

}  // namespace

// The game and the cancel flag are held by reference and must outlive the trainer.
DcfrTrainer::DcfrTrainer(Game& game, const std::atomic<bool>& cancel, DcfrParams params)
    : game_(game), cancel_(cancel), params_(params) {}

int DcfrTrainer::iterate(int t, int firstPlayer) {
    // Iteration k multiplies the sums of iterations 1..k-1 by d(k) before adding its own.
    const double betas[2] = {params_.beta, params_.betaFlopGameBeforeRiver};
    // The log of d(k) = p / (p + 1) with p = (k - 1)^power; for k = 3 and power 1 that is
    // log(2/3). The first iteration has nothing to discount, and its formula would take the log of
    // 0.
    const auto logDiscount = [](double k, double power) {
        const double p = std::pow(k - 1, power);
        return k > 1 ? std::log(p / (p + 1)) : 0.0;
    };
    // The tables hold running sums and grow only when a new iteration needs them. Entry t minus
    // entry `last` is then the log of all discounts from iteration last + 1 to t.
    while (static_cast<int>(logPositive_.size()) <= t) {
        const auto k = static_cast<double>(logPositive_.size());
        logPositive_.push_back(logPositive_.back() + logDiscount(k, params_.alpha));
        for (int b = 0; b < 2; ++b)
            logNegative_[b].push_back(logNegative_[b].back() + logDiscount(k, betas[b]));
    }
    iteration_ = t;
    // The discounts of this iteration for every possible last update, looked up per node instance.
    for (auto& table : regretDiscounts_)
        table.assign(t + 1, RegretDiscounts{0.0f, 0.0f});  // last 0: none yet
    // Entry 0 stays 0, so a sum that has had no update yet starts from this iteration's reach
    // alone.
    strategyDiscounts_.assign(t + 1, 0.0f);
    for (int last = 1; last <= t; ++last) {
        // For last = 1, t = 3 and power 1, this is d(2) * d(3) = 1/2 * 2/3 = 1/3.
        const auto positive = static_cast<float>(std::exp(logPositive_[t] - logPositive_[last]));
        for (int b = 0; b < 2; ++b) {
            regretDiscounts_[b][last] = {
                positive, static_cast<float>(std::exp(logNegative_[b][t] - logNegative_[b][last]))};
        }
        // The factors of the single steps cancel out to this one power, so no running table is
        // needed. With an exponent of 2, say, going from iteration 2 to 4 gives (2/4)^2 = 0.25.
        strategyDiscounts_[last] =
            static_cast<float>(std::pow(static_cast<double>(last) / t, kAverageWeightExponent));
    }
    for (int player = firstPlayer; player < 2; ++player) {
        // The first traversal of a call runs without this test, so resuming an iteration makes
        // progress even while the flag is still set.
        if (player > firstPlayer && cancel_.load(std::memory_order_relaxed)) return player;
        ScratchScope scope;
        const int n = game_.handCount(player);
        float* out = scope.floats(n);
        // At the root the opponent's reach is its range weights. The values in `out` are not used
        // afterwards; the traversal is run for its updates to the storage.
        traverse(0, 0, player, game_.hands.players[1 - player].weights.data(), out);
        // The traversal updated the locked hands' regrets like any other: make them the mix again before
        // anything plays them.
        if (!game_.locks.empty()) imposeLockedRegrets(game_);
    }
    return 2;
}

void DcfrTrainer::traverse(int node, int context, int player, const float* oppReach, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    switch (n.kind) {
        case NodeKind::Fold:
        case NodeKind::Showdown:
            terminalValues(game_, n, context, player, oppReach, out);
            return;
        case NodeKind::Chance:
            chanceValues(game_, context, player, oppReach, out, nullptr,
                         [&](int childContext, const float* reach, float* values) {
                             // Whichever card is dealt, play goes on at the same child node; only
                             // the context tells the boards apart.
                             traverse(n.firstChild, childContext, player, reach, values);
                         });
            return;
        case NodeKind::Decision:
            streetValues(node, context, player, oppReach, out);
            return;
    }
}

void DcfrTrainer::streetValues(int root, int context, int player, const float* oppReach, float* out) {
    // The callbacks take the context from the walker as `at`, since nodes below a dealt card no
    // longer share the context of this call.
    streetTreeValues(
        game_, &root, 1, context, player, oppReach, out, game_.handCount(player), nullptr,
        [&](int node, int at, const float* reach, float* childReach) {
            opponentReach(node, at, 1 - player, reach, childReach);
        },
        [&](int node, int at, const float* childValues, float* values) {
            combine(node, at, player, childValues, values);
        },
        [&](const int* roots, int lines, int riverContext, const float* reach, float* values) {
            riverValues(roots, lines, riverContext, player, reach, values);
        });
}

void DcfrTrainer::riverValues(const int* roots, int lines, int context, int player, const float* oppReach,
                              float* out) {
    const int hands = game_.handCount(player);
    // No card follows the river, so the callbacks can use this call's one context for all nodes.
    riverSubtreeValues(
        game_, roots, lines, context, player, oppReach, out, hands, StorageReads::RegretsAndSums,
        [&](int node, const float* reach, float* childReach) {
            opponentReach(node, context, 1 - player, reach, childReach);
        },
        [&](int node, const float* childValues, float* values) {
            combine(node, context, player, childValues, values);
        });
}

void DcfrTrainer::combine(int node, int context, int player, const float* childValues, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    if (n.player == player) {
        ownUpdate(node, context, player, childValues, out);
    } else {
        sumChildValues(childValues, n.childCount, game_.storedHands(player, context), out);
    }
}

void DcfrTrainer::ownUpdate(int node, int context, int player, const float* childValues, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    const int actions = n.childCount;
    const int hands = game_.storedHands(player, context);
    const std::size_t size = static_cast<std::size_t>(actions) * hands;
    ScratchScope scope;
    const NodeSlot slot = game_.slot(node, context);
    StrategyStorage& storage = game_.storage;
    // Uncompressed regrets are updated in place through this pointer. Compressed ones are unpacked
    // into scratch memory, and the update would be lost without the store at the end.
    float* regrets = storage.compressed() ? scope.floats(size) : storage.regrets(slot);
    if (storage.compressed()) storage.loadRegrets(slot, size, regrets);
    // A reference, so the order matters: the discount is looked up with the old stamp before the
    // stamp is overwritten. The other way round, the lookup would give the factor 1 and nothing
    // would be discounted.
    std::int32_t& stamp = storage.regretStamp(slot);
    const bool flopGameBeforeRiver = game_.tree.firstStreet == kFlop && n.street != kRiver;
    const RegretDiscounts discounts = regretDiscounts_[flopGameBeforeRiver ? 1 : 0][stamp];
    stamp = iteration_;
    int h = 0;
    // Eight hands at a time, then the rest one by one: 27 hands take three wide steps and three
    // single ones.
    for (; h + 8 <= hands; h += 8) {
        ownUpdateHands<8>(regrets, childValues, actions, hands, discounts.positive, discounts.negative, out,
                          h);
    }
    for (; h < hands; ++h) {
        ownUpdateHands<1>(regrets, childValues, actions, hands, discounts.positive, discounts.negative, out,
                          h);
    }
    if (storage.compressed()) storage.storeRegrets(slot, size, regrets);
}

void DcfrTrainer::opponentReach(int node, int context, int opp, const float* oppReach, float* childReach) {
    const TreeNode& n = game_.tree.nodes[node];
    const int actions = n.childCount;
    const int oppHands = game_.storedHands(opp, context);
    const std::size_t size = static_cast<std::size_t>(actions) * oppHands;
    ScratchScope scope;
    const NodeSlot slot = game_.slot(node, context);
    StrategyStorage& storage = game_.storage;
    // The regrets are only read here, so they are not stored back and their stamp stays as it is;
    // they change in the traversal of `opp`. Discounts still outstanding do not matter: they would
    // shrink all positive regrets of the node by one factor, which leaves the shares of regret
    // matching the same.
    float* regrets = storage.compressed() ? scope.floats(size) : storage.regrets(slot);
    if (storage.compressed()) storage.loadRegrets(slot, size, regrets);
    // The sums have a stamp of their own, because they are updated in the other player's traversal
    // than the regrets of the same node.
    std::int32_t& stamp = storage.cumulativeStamp(slot);
    const float keep = strategyDiscounts_[stamp];
    stamp = iteration_;
    // The derived action's sum is not stored (StorageLayout::derivedAction).
    const int derived = game_.layout.derivedAction[node];
    // The size counts stored rows, which can be fewer than the actions, so it must not be replaced
    // by `size`.
    const std::size_t cumulativeSize =
        static_cast<std::size_t>(game_.layout.cumulativeRows(node, actions)) * oppHands;
    float* cumulative = storage.compressed() ? scope.floats(cumulativeSize) : storage.cumulative(slot);
    if (storage.compressed()) storage.loadCumulative(slot, cumulativeSize, cumulative);
    int h = 0;
    for (; h + 8 <= oppHands; h += 8) {
        opponentReachHands<8>(regrets, oppReach, actions, oppHands, derived, keep, cumulative, childReach, h);
    }
    for (; h < oppHands; ++h) {
        opponentReachHands<1>(regrets, oppReach, actions, oppHands, derived, keep, cumulative, childReach, h);
    }
    if (storage.compressed()) storage.storeCumulative(slot, cumulativeSize, cumulative);
}

}  // namespace natives
