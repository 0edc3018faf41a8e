#include "dcfr.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "chance_values.h"
#include "parallel.h"
#include "scratch_arena.h"

namespace natives {
namespace {

// Children of decision nodes before the river hold whole streets: solve them in parallel.
template <class Fn>
void forEachChild(bool parallel, int count, Fn&& fn) {
    if (parallel && count > 1) {
        parallelFor(0, count, fn);
    } else {
        for (int a = 0; a < count; ++a) fn(a);
    }
}

}  // namespace

DcfrTrainer::DcfrTrainer(Game& game, const std::atomic<bool>& cancel, DcfrParams params)
    : game_(game), cancel_(cancel), params_(params) {
    const GameTree& tree = game_.tree;
    segmentEnd_.assign(tree.segments.size(), 0);
    std::vector<int> nodeCount(tree.segments.size(), 0);
    for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i) {
        const int s = tree.nodes[i].segment;
        segmentEnd_[s] = std::max(segmentEnd_[s], i + 1);
        ++nodeCount[s];
    }
    for (std::size_t s = 0; s < tree.segments.size(); ++s) {
        if (tree.segments[s].street == kRiver && segmentEnd_[s] - tree.segments[s].root != nodeCount[s]) {
            throw std::logic_error("river subtree nodes are not contiguous");
        }
    }
}

void DcfrTrainer::iterate(int t) {
    // Iteration k multiplies the sums of iterations 1..k-1 by d(k) before adding its own.
    while (static_cast<int>(logPositive_.size()) <= t) {
        const double k = static_cast<double>(logPositive_.size());
        const double pa = std::pow(k - 1, params_.alpha);
        const double pb = std::pow(k - 1, params_.beta);
        logPositive_.push_back(logPositive_.back() + (k > 1 ? std::log(pa / (pa + 1)) : 0.0));
        logNegative_.push_back(logNegative_.back() + (k > 1 ? std::log(pb / (pb + 1)) : 0.0));
    }
    iteration_ = t;
    for (int player = 0; player < 2; ++player) {
        ScratchScope scope;
        const int n = game_.handCount(player);
        float* out = scope.floats(n);
        traverse(0, 0, player, game_.hands.players[1 - player].weights.data(), out);
    }
}

DcfrTrainer::RegretDiscounts DcfrTrainer::regretDiscounts(int last) const {
    if (last == 0) return {0.0f, 0.0f};  // nothing stored yet
    return {static_cast<float>(std::exp(logPositive_[iteration_] - logPositive_[last])),
            static_cast<float>(std::exp(logNegative_[iteration_] - logNegative_[last]))};
}

float DcfrTrainer::strategyDiscount(int last) const {
    return static_cast<float>(std::pow(static_cast<double>(last) / iteration_, params_.gamma));
}

void DcfrTrainer::traverse(int node, int context, int player, const float* oppReach, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    switch (n.kind) {
        case NodeKind::Fold:
        case NodeKind::Showdown:
            terminalValues(game_, n, context, player, oppReach, out);
            return;
        case NodeKind::Chance:
            chanceValues(game_, context, player, oppReach, out, &cancel_,
                         [&](int childContext, const float* reach, float* values) {
                             traverse(n.firstChild, childContext, player, reach, values);
                         });
            return;
        case NodeKind::Decision:
            if (n.street == kRiver) {
                riverValues(node, context, player, oppReach, out);
            } else if (n.player == player) {
                ownDecision(node, context, player, oppReach, out);
            } else {
                opponentDecision(node, context, player, oppReach, out);
            }
            return;
    }
}

void DcfrTrainer::ownDecision(int node, int context, int player, const float* oppReach, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    const int hands = game_.handCount(player);
    ScratchScope scope;
    float* childValues = scope.floats(static_cast<std::size_t>(n.childCount) * hands);
    forEachChild(n.street < kRiver, n.childCount, [&](int a) {
        traverse(n.firstChild + a, context, player, oppReach,
                 childValues + static_cast<std::size_t>(a) * hands);
    });
    ownUpdate(node, context, player, childValues, out);
}

void DcfrTrainer::opponentDecision(int node, int context, int player, const float* oppReach, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    const int actions = n.childCount;
    const int oppHands = game_.handCount(1 - player);
    const int hands = game_.handCount(player);
    ScratchScope scope;
    float* childReach = scope.floats(static_cast<std::size_t>(actions) * oppHands);
    opponentReach(node, context, 1 - player, oppReach, childReach);

    float* childValues = scope.floats(static_cast<std::size_t>(actions) * hands);
    forEachChild(n.street < kRiver, actions, [&](int a) {
        const float* reach = childReach + static_cast<std::size_t>(a) * oppHands;
        float* values = childValues + static_cast<std::size_t>(a) * hands;
        if (allZero(reach, oppHands)) {
            std::fill(values, values + hands, 0.0f);
        } else {
            traverse(n.firstChild + a, context, player, reach, values);
        }
    });
    std::fill(out, out + hands, 0.0f);
    for (int a = 0; a < actions; ++a) {
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) out[h] += v[h];
    }
}

void DcfrTrainer::riverValues(int root, int context, int player, const float* oppReach, float* out) {
    const std::vector<TreeNode>& nodes = game_.tree.nodes;
    const int count = segmentEnd_[nodes[root].segment] - root;
    const int hands = game_.handCount(player);
    const int oppHands = game_.handCount(1 - player);

    // Per node of the subtree (numbered from the root): the opponent's reach (null: not reached, or the
    // subtree is skipped) and where its values go (a row of the parent's block of child values).
    struct Fold {
        int node;
        int reach;  // index into foldReach
    };
    struct Plan {
        std::vector<const float*> reach;
        std::vector<float*> values;
        std::vector<ShowdownJob> showdowns;
        std::vector<Fold> folds;
        std::vector<const float*> foldReach;  // distinct reach vectors at folds
        std::vector<float*> compatible;       // per distinct reach vector: foldValues with payoff 1
    };
    thread_local Plan plan;
    plan.reach.assign(count, nullptr);
    plan.values.assign(count, nullptr);
    plan.showdowns.clear();
    plan.folds.clear();
    plan.foldReach.clear();
    plan.compatible.clear();
    plan.reach[0] = oppReach;
    plan.values[0] = out;
    ScratchScope scope;
    // The subtree's numbers lie in one block: start loading all of it now.
    const TreeNode& top = nodes[root];
    game_.storage.prefetch(game_.slot(root, context).offset - game_.layout.nodeOffset[root],
                           game_.layout.segmentSize[top.segment]);

    // Down: parents come before their children.
    for (int i = 0; i < count; ++i) {
        const float* reach = plan.reach[i];
        if (reach == nullptr) continue;
        const TreeNode& n = nodes[root + i];
        float* values = plan.values[i];
        switch (n.kind) {
            case NodeKind::Fold: {
                // Folds of the player share the reach of their parent: one sum serves them all.
                const auto known = std::find(plan.foldReach.begin(), plan.foldReach.end(), reach);
                if (known == plan.foldReach.end()) {
                    plan.foldReach.push_back(reach);
                    plan.compatible.push_back(scope.floats(hands));
                }
                plan.folds.push_back({i, static_cast<int>(std::find(plan.foldReach.begin(),
                                                                     plan.foldReach.end(), reach) -
                                                           plan.foldReach.begin())});
                break;
            }
            case NodeKind::Showdown:
                plan.showdowns.push_back({reach, game_.showdownPayoff(n, player), values});
                break;
            case NodeKind::Chance:
                throw std::logic_error("chance node below the river");
            case NodeKind::Decision: {
                const int firstChild = n.firstChild - root;
                float* block = scope.floats(static_cast<std::size_t>(n.childCount) * hands);
                for (int a = 0; a < n.childCount; ++a) {
                    plan.values[firstChild + a] = block + static_cast<std::size_t>(a) * hands;
                }
                if (n.player == player) {
                    for (int a = 0; a < n.childCount; ++a) plan.reach[firstChild + a] = reach;
                    break;
                }
                float* childReach = scope.floats(static_cast<std::size_t>(n.childCount) * oppHands);
                opponentReach(root + i, context, 1 - player, reach, childReach);
                for (int a = 0; a < n.childCount; ++a) {
                    const float* r = childReach + static_cast<std::size_t>(a) * oppHands;
                    if (allZero(r, oppHands)) {
                        std::fill(plan.values[firstChild + a], plan.values[firstChild + a] + hands, 0.0f);
                    } else {
                        plan.reach[firstChild + a] = r;
                    }
                }
                break;
            }
        }
    }

    const int board = game_.contexts.contexts[context].runoutBoards.front();
    setShowdownValues(game_.riverBoards[board], game_.hands, player, plan.showdowns.data(),
                      static_cast<int>(plan.showdowns.size()));
    compatibleReach(game_.hands, player, plan.foldReach.data(), plan.compatible.data(),
                    static_cast<int>(plan.foldReach.size()));
    for (const Fold& fold : plan.folds) {
        const float payoff = static_cast<float>(game_.foldPayoff(nodes[root + fold.node], player));
        const float* compatible = plan.compatible[fold.reach];
        float* values = plan.values[fold.node];
        for (int h = 0; h < hands; ++h) values[h] = payoff * compatible[h];
    }

    // Up: children come after their parents.
    for (int i = count - 1; i >= 0; --i) {
        const TreeNode& n = nodes[root + i];
        if (plan.reach[i] == nullptr || n.kind != NodeKind::Decision) continue;
        const float* childValues = plan.values[n.firstChild - root];
        float* values = plan.values[i];
        if (n.player == player) {
            ownUpdate(root + i, context, player, childValues, values);
            continue;
        }
        std::copy(childValues, childValues + hands, values);
        for (int a = 1; a < n.childCount; ++a) {
            const float* v = childValues + static_cast<std::size_t>(a) * hands;
            for (int h = 0; h < hands; ++h) values[h] += v[h];
        }
    }
}

void DcfrTrainer::ownUpdate(int node, int context, int player, const float* childValues, float* out) {
    const TreeNode& n = game_.tree.nodes[node];
    const int actions = n.childCount;
    const int hands = game_.handCount(player);
    const std::size_t size = static_cast<std::size_t>(actions) * hands;
    ScratchScope scope;
    const NodeSlot slot = game_.slot(node, context);
    StrategyStorage& storage = game_.storage;
    float* regrets = storage.compressed() ? scope.floats(size) : storage.regrets(slot);
    if (storage.compressed()) storage.loadRegrets(slot, size, regrets);
    float* strategy = scope.floats(size);
    float* sum = scope.floats(hands);
    normalizePositive(regrets, actions, hands, strategy, sum);

    std::fill(out, out + hands, 0.0f);
    for (int a = 0; a < actions; ++a) {
        const float* s = strategy + static_cast<std::size_t>(a) * hands;
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) out[h] += s[h] * v[h];
    }
    std::int32_t& stamp = storage.regretStamp(slot);
    const RegretDiscounts discounts = regretDiscounts(stamp);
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
    const int oppHands = game_.handCount(opp);
    const std::size_t size = static_cast<std::size_t>(actions) * oppHands;
    ScratchScope scope;
    const NodeSlot slot = game_.slot(node, context);
    StrategyStorage& storage = game_.storage;
    float* sum = scope.floats(oppHands);
    if (storage.compressed()) {
        float* regrets = scope.floats(size);
        storage.loadRegrets(slot, size, regrets);
        normalizePositive(regrets, actions, oppHands, childReach, sum);
    } else {
        normalizePositive(storage.regrets(slot), actions, oppHands, childReach, sum);
    }
    for (int a = 0; a < actions; ++a) {
        float* s = childReach + static_cast<std::size_t>(a) * oppHands;
        for (int h = 0; h < oppHands; ++h) s[h] *= oppReach[h];
    }

    std::int32_t& stamp = storage.cumulativeStamp(slot);
    const float keep = strategyDiscount(stamp);
    stamp = iteration_;
    float* cumulative = storage.compressed() ? scope.floats(size) : storage.cumulative(slot);
    if (storage.compressed()) storage.loadCumulative(slot, size, cumulative);
    for (std::size_t i = 0; i < size; ++i) cumulative[i] = cumulative[i] * keep + childReach[i];
    if (storage.compressed()) storage.storeCumulative(slot, size, cumulative);
}

}  // namespace natives
