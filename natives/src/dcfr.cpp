#include "dcfr.h"

#include <algorithm>
#include <cmath>

#include "chance_values.h"
#include "river_subtree.h"
#include "scratch_arena.h"
#include "street_tree.h"

namespace natives {
namespace {

// The values at a node of the opponent: the sum of its children's.
void sumChildValues(const float* childValues, int actions, int hands, float* out) {
    if (actions == 1) {
        std::copy(childValues, childValues + hands, out);
        return;
    }
    const float* second = childValues + hands;
    for (int h = 0; h < hands; ++h) out[h] = childValues[h] + second[h];
    for (int a = 2; a < actions; ++a) {
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) out[h] += v[h];
    }
}

}  // namespace

DcfrTrainer::DcfrTrainer(Game& game, const std::atomic<bool>& cancel, DcfrParams params)
    : game_(game), cancel_(cancel), params_(params) {}

int DcfrTrainer::iterate(int t, int firstPlayer) {
    // Iteration k multiplies the sums of iterations 1..k-1 by d(k) before adding its own.
    const double betas[2] = {params_.beta, params_.betaFlopGameBeforeRiver};
    const auto logDiscount = [](double k, double power) {
        const double p = std::pow(k - 1, power);
        return k > 1 ? std::log(p / (p + 1)) : 0.0;
    };
    while (static_cast<int>(logPositive_.size()) <= t) {
        const auto k = static_cast<double>(logPositive_.size());
        logPositive_.push_back(logPositive_.back() + logDiscount(k, params_.alpha));
        for (int b = 0; b < 2; ++b) logNegative_[b].push_back(logNegative_[b].back() + logDiscount(k, betas[b]));
    }
    iteration_ = t;
    // The discounts of this iteration for every possible last update, looked up per node instance.
    for (auto& table : regretDiscounts_) table.assign(t + 1, RegretDiscounts{0.0f, 0.0f});  // last 0: none yet
    strategyDiscounts_.assign(t + 1, 0.0f);
    for (int last = 1; last <= t; ++last) {
        const auto positive = static_cast<float>(std::exp(logPositive_[t] - logPositive_[last]));
        for (int b = 0; b < 2; ++b) {
            regretDiscounts_[b][last] = {positive,
                                         static_cast<float>(std::exp(logNegative_[b][t] - logNegative_[b][last]))};
        }
        strategyDiscounts_[last] =
            static_cast<float>(std::pow(static_cast<double>(last) / t, kAverageWeightExponent));
    }
    for (int player = firstPlayer; player < 2; ++player) {
        if (player > firstPlayer && cancel_.load(std::memory_order_relaxed)) return player;
        ScratchScope scope;
        const int n = game_.handCount(player);
        float* out = scope.floats(n);
        traverse(0, 0, player, game_.hands.players[1 - player].weights.data(), out);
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
                             traverse(n.firstChild, childContext, player, reach, values);
                         });
            return;
        case NodeKind::Decision:
            streetValues(node, context, player, oppReach, out);
            return;
    }
}

void DcfrTrainer::streetValues(int root, int context, int player, const float* oppReach, float* out) {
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
    float* regrets = storage.compressed() ? scope.floats(size) : storage.regrets(slot);
    if (storage.compressed()) storage.loadRegrets(slot, size, regrets);
    // The node's values under the current strategy (regret matching), computed on the way.
    float* factor = scope.floats(hands);
    float* uniformPart = scope.floats(hands);
    positiveShares(regrets, actions, hands, factor, uniformPart);
    for (int h = 0; h < hands; ++h) out[h] = positiveShare(regrets[h], factor[h], uniformPart[h]) * childValues[h];
    for (int a = 1; a < actions; ++a) {
        const float* r = regrets + static_cast<std::size_t>(a) * hands;
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) out[h] += positiveShare(r[h], factor[h], uniformPart[h]) * v[h];
    }
    std::int32_t& stamp = storage.regretStamp(slot);
    const bool flopGameBeforeRiver = game_.tree.firstStreet == kFlop && n.street != kRiver;
    const RegretDiscounts discounts = regretDiscounts_[flopGameBeforeRiver ? 1 : 0][stamp];
    stamp = iteration_;
    const float positive = discounts.positive;
    const float negative = discounts.negative;
    for (int a = 0; a < actions; ++a) {
        float* r = regrets + static_cast<std::size_t>(a) * hands;
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) {
            r[h] = r[h] * (r[h] > 0.0f ? positive : negative) + (v[h] - out[h]);
        }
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
    float* regrets = storage.compressed() ? scope.floats(size) : storage.regrets(slot);
    if (storage.compressed()) storage.loadRegrets(slot, size, regrets);
    float* factor = scope.floats(oppHands);
    float* uniformPart = scope.floats(oppHands);
    positiveShares(regrets, actions, oppHands, factor, uniformPart);

    std::int32_t& stamp = storage.cumulativeStamp(slot);
    const float keep = strategyDiscounts_[stamp];
    stamp = iteration_;
    // Each action's reach: the current strategy (regret matching) times the node's reach, which the
    // iteration adds to the action's cumulative strategy, in one pass. The derived action's sum is not
    // stored (StorageLayout::derivedAction).
    const int derived = game_.layout.derivedAction[node];
    const std::size_t cumulativeSize = static_cast<std::size_t>(game_.layout.cumulativeRows(node, actions)) * oppHands;
    float* cumulative = storage.compressed() ? scope.floats(cumulativeSize) : storage.cumulative(slot);
    if (storage.compressed()) storage.loadCumulative(slot, cumulativeSize, cumulative);
    for (int a = 0, row = 0; a < actions; ++a) {
        const float* r = regrets + static_cast<std::size_t>(a) * oppHands;
        float* reach = childReach + static_cast<std::size_t>(a) * oppHands;
        if (a == derived) {
            for (int h = 0; h < oppHands; ++h) {
                reach[h] = positiveShare(r[h], factor[h], uniformPart[h]) * oppReach[h];
            }
            continue;
        }
        float* c = cumulative + static_cast<std::size_t>(row++) * oppHands;
        for (int h = 0; h < oppHands; ++h) {
            const float x = positiveShare(r[h], factor[h], uniformPart[h]) * oppReach[h];
            reach[h] = x;
            c[h] = c[h] * keep + x;
        }
    }
    if (storage.compressed()) storage.storeCumulative(slot, cumulativeSize, cumulative);
}

}  // namespace natives
