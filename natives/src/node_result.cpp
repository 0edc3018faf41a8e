#include "node_result.h"

#include "best_response.h"
#include "scratch_arena.h"

namespace natives {
namespace {

CardMask dealtMask(const TreePosition& position) {
    return maskOf(position.dealt);
}

// Values computed in the stored numbering, returned in the real one.
std::vector<float> toReal(const std::vector<float>& stored, const std::vector<int>& order) {
    std::vector<float> real(order.size());
    for (std::size_t h = 0; h < order.size(); ++h) real[h] = stored[order[h]];
    return real;
}

std::vector<float> toStored(const std::vector<float>& real, const std::vector<int>& order) {
    std::vector<float> stored(order.size());
    for (std::size_t h = 0; h < order.size(); ++h) stored[order[h]] = real[h];
    return stored;
}

}  // namespace

const char* playerText(const TreeNode& node) {
    switch (node.kind) {
        case NodeKind::Decision:
            return node.player == 0 ? "oop" : "ip";
        case NodeKind::Chance:
            return "chance";
        default:
            return "terminal";
    }
}

std::vector<int> visibleHands(const Game& game, const TreePosition& position, int player) {
    const CardMask dealt = dealtMask(position);
    const PlayerHands& hands = game.hands.players[player];
    std::vector<int> out;
    for (int h = 0; h < hands.size(); ++h) {
        if (!(handMask(hands.hands[h]) & dealt)) out.push_back(h);
    }
    return out;
}

std::array<std::vector<float>, 2> reachAtPosition(const Game& game, const TreePosition& position) {
    std::array<std::vector<float>, 2> reach;
    for (int p = 0; p < 2; ++p) reach[p] = game.hands.players[p].weights;
    for (const PathStep& step : position.path) {
        if (step.action < 0) {
            for (int p = 0; p < 2; ++p) {
                for (int h : game.hands.players[p].withCard[step.card]) reach[p][h] = 0.0f;
            }
            continue;
        }
        const TreeNode& node = game.tree.nodes[step.node];
        const int actor = node.player;
        const int n = game.handCount(actor);
        std::vector<float> strategy(static_cast<std::size_t>(node.childCount) * n);
        averageStrategy(game, step.node, step.context, strategy.data());
        const std::vector<int> order = permuteHands(game.hands.players[actor], step.toStored);
        const float* s = strategy.data() + static_cast<std::size_t>(step.action) * n;
        for (int h = 0; h < n; ++h) reach[actor][h] *= s[order[h]];
    }
    return reach;
}

NodeResult computeNodeResult(const Game& game, const TreePosition& position) {
    const TreeNode& node = game.tree.nodes[position.node];
    NodeResult result;
    result.player = playerText(node);
    const bool decision = node.kind == NodeKind::Decision;
    result.actionCount = decision ? node.childCount : 0;
    const int pot = game.config.tree.startingPot + node.committed[0] + node.committed[1];
    result.eqrBase = {pot, pot};

    const std::array<std::vector<float>, 2> reach = reachAtPosition(game, position);
    std::array<std::vector<int>, 2> order;
    std::array<std::vector<float>, 2> storedReach;
    std::array<std::vector<float>, 2> compatible;
    for (int p = 0; p < 2; ++p) {
        order[p] = permuteHands(game.hands.players[p], position.toStored);
        storedReach[p] = toStored(reach[p], order[p]);
    }
    for (int p = 0; p < 2; ++p) {
        compatible[p].resize(game.handCount(p));
        foldValues(game.hands, p, reach[1 - p].data(), 1.0, compatible[p].data());
    }

    // Value of the hand per unit of compatible opponent weight, plus chips already in.
    auto perHand = [&](int p, const std::vector<float>& values, int h, double offset) {
        const double c = compatible[p][h];
        return c > 0 ? values[h] / c + offset : 0.0;
    };

    std::array<std::vector<float>, 2> ev;
    std::array<std::vector<float>, 2> equity;
    for (int p = 0; p < 2; ++p) {
        std::vector<float> stored(game.handCount(p));
        evaluateValues(game, position.node, position.context, p, storedReach[1 - p].data(), stored.data(),
                       Evaluation::Average);
        ev[p] = toReal(stored, order[p]);
        equityValues(game, position.context, p, storedReach[1 - p].data(), stored.data());
        equity[p] = toReal(stored, order[p]);
    }

    for (int p = 0; p < 2; ++p) {
        for (int h : visibleHands(game, position, p)) {
            const double weight = reach[p][h];
            const double evValue = perHand(p, ev[p], h, node.committed[p]);
            const double eq = perHand(p, equity[p], h, 0.0);
            result.weights[p].push_back(weight);
            result.normalizer[p].push_back(weight * compatible[p][h]);
            result.equity[p].push_back(eq);
            result.ev[p].push_back(evValue);
            const double base = pot * eq;
            result.eqr[p].push_back(base > 0 && weight > 0 ? evValue / base : 0.0);
        }
    }

    if (decision) {
        const int actor = node.player;
        const std::vector<int> visible = visibleHands(game, position, actor);
        const int n = game.handCount(actor);
        const int count = static_cast<int>(visible.size());
        result.handsOfPlayerToAct = count;
        std::vector<float> strategy(static_cast<std::size_t>(node.childCount) * n);
        averageStrategy(game, position.node, position.context, strategy.data());
        result.strategy.resize(static_cast<std::size_t>(node.childCount) * count);
        result.actionEv.resize(result.strategy.size());
        std::vector<float> stored(n);
        for (int a = 0; a < node.childCount; ++a) {
            evaluateValues(game, node.firstChild + a, position.context, actor, storedReach[1 - actor].data(),
                           stored.data(), Evaluation::Average);
            const std::vector<float> values = toReal(stored, order[actor]);
            for (int i = 0; i < count; ++i) {
                const int h = visible[i];
                result.strategy[static_cast<std::size_t>(a) * count + i] =
                    strategy[static_cast<std::size_t>(a) * n + order[actor][h]];
                result.actionEv[static_cast<std::size_t>(a) * count + i] =
                    perHand(actor, values, h, node.committed[actor]);
            }
        }
    }
    return result;
}

}  // namespace natives
