/*
 * Computes what each hand is worth at a position, from the reach of both players and an evaluation
 * of the tree below. reachAtPosition multiplies range weights by the average strategy along the
 * path, walkValues evaluates the subtree once per player against the opponent's reach,
 * figuresFromWalks picks out one position, and nodeResultFromFigures divides by the compatible
 * opponent weight. One pair of walks can serve several positions on a street. Evaluation runs in
 * stored numbering while reach and figures are in real order, so vectors are reordered at each
 * crossing with the suit mapping of the position they belong to.
 */
#include "node_result.h"

#include <optional>

#include "best_response.h"

namespace natives {
namespace {

CardMask dealtMask(const TreePosition& position) {
    return maskOf(position.dealt);
}

// Values computed in the stored numbering, returned in the real one.
std::vector<float> toReal(const std::vector<float>& stored, const std::vector<int>& order) {
    // order[h] is the stored index of real hand h, so this gathers; toStored is the inverse and
    // scatters.
    std::vector<float> real(order.size());
    for (std::size_t h = 0; h < order.size(); ++h) real[h] = stored[order[h]];
    return real;
}

std::vector<float> toStored(const std::vector<float>& real, const std::vector<int>& order) {
    // With order {2, 0, 1}, the value of real hand 0 goes to stored slot 2. Since order is a
    // permutation, every slot is written.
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

std::vector<std::string> nodeActionTexts(const GameTree& tree, const TreeNode& node) {
    switch (node.kind) {
        case NodeKind::Decision: {
            std::vector<std::string> out;
            for (int i = 0; i < node.childCount; ++i) out.push_back(actionText(tree.action(node, i)));
            return out;
        }
        case NodeKind::Chance:
            return {"chance"};
        default:
            return {"terminal"};
    }
}

std::vector<int> visibleHands(const Game& game, const TreePosition& position, int player) {
    const CardMask dealt = dealtMask(position);
    const PlayerHands& hands = game.hands.players[player];
    std::vector<int> out;
    // Only the cards dealt after the start are tested. The ascending order of the result is the
    // row order of the vectors in NodeResult, so the loops there must use this same list.
    for (int h = 0; h < hands.size(); ++h) {
        if (!(handMask(hands.hands[h]) & dealt)) out.push_back(h);
    }
    return out;
}

std::array<std::vector<float>, 2> reachAtPosition(const Game& game, const TreePosition& position,
                                                  bool asSaved) {
    std::array<std::vector<float>, 2> reach;
    for (int p = 0; p < 2; ++p) reach[p] = game.hands.players[p].weights;
    for (const PathStep& step : position.path) {
        // A negative action marks a dealt card, which rules out the hands holding it for both
        // players.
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
        averageStrategy(game, step.node, step.context, strategy.data(), asSaved);
        // The mapping is that of the step, not of the final position, because cards dealt later
        // can change which suits are swapped.
        const std::vector<int> order = permuteHands(game.hands.players[actor], step.toStored);
        const float* s = strategy.data() + static_cast<std::size_t>(step.action) * n;
        // Only the acting player's reach shrinks. A hand of weight 0.5 that takes its actions with
        // 0.8 and then 0.25 arrives with 0.1.
        for (int h = 0; h < n; ++h) reach[actor][h] *= s[order[h]];
    }
    return reach;
}

std::array<StreetValues, 2> walkValues(const Game& game, const TreePosition& position, bool asSaved) {
    const std::array<std::vector<float>, 2> reach = reachAtPosition(game, position, asSaved);
    std::array<StreetValues, 2> walks;
    for (int p = 0; p < 2; ++p) {
        const std::vector<float> oppReach =
            toStored(reach[1 - p], permuteHands(game.hands.players[1 - p], position.toStored));
        StreetValues& record = walks[p];
        // One slot per tree node. Nodes the walk does not record keep an empty vector, which is
        // how figuresFromWalks recognizes them.
        record.values.resize(game.tree.nodes.size());
        record.actionValues.resize(game.tree.nodes.size());
        // Holds the values at the start of the walk. They are not read afterwards, as the record
        // is what the callers use.
        std::vector<float> values(game.handCount(p));
        evaluateValues(game, position.node, position.context, p, oppReach.data(), values.data(),
                       asSaved ? Evaluation::AverageAsSaved : Evaluation::Average, nullptr, &record);
    }
    return walks;
}

std::optional<NodeFigures> figuresFromWalks(const Game& game, const TreePosition& position, bool asSaved,
                                            const std::array<StreetValues, 2>& walks) {
    const TreeNode& node = game.tree.nodes[position.node];
    const bool decision = node.kind == NodeKind::Decision;
    for (int p = 0; p < 2; ++p) {
        if (walks[p].values[position.node].empty()) return std::nullopt;
    }
    if (decision && walks[node.player].actionValues[position.node].empty()) return std::nullopt;
    NodeFigures figures;
    // The reach is taken at this position rather than at the start of the walks, since the actions
    // in between have changed it.
    figures.reach = reachAtPosition(game, position, asSaved);
    for (int p = 0; p < 2; ++p) {
        const std::vector<int> order = permuteHands(game.hands.players[p], position.toStored);
        const std::vector<float> oppReach =
            toStored(figures.reach[1 - p], permuteHands(game.hands.players[1 - p], position.toStored));
        figures.values[p] = toReal(walks[p].values[position.node], order);
        std::vector<float> wins(game.handCount(p));
        // The walks do not record showdown wins, so they are computed for each position against
        // the same opponent reach.
        equityValues(game, position.context, p, oppReach.data(), wins.data());
        figures.wins[p] = toReal(wins, order);
        if (!decision || node.player != p) continue;
        const int n = game.handCount(p);
        std::vector<float> strategy(static_cast<std::size_t>(node.childCount) * n);
        averageStrategy(game, position.node, position.context, strategy.data(), asSaved);
        const std::vector<float>& actionValues = walks[p].actionValues[position.node];
        figures.strategy.resize(strategy.size());
        figures.actionValues.resize(strategy.size());
        for (int a = 0; a < node.childCount; ++a) {
            const std::size_t row = static_cast<std::size_t>(a) * n;
            for (int h = 0; h < n; ++h) {
                // Both tables are reordered within each action's row, so an action keeps its row
                // and only the hands move.
                figures.strategy[row + h] = strategy[row + order[h]];
                figures.actionValues[row + h] = actionValues[row + order[h]];
            }
        }
    }
    return figures;
}

NodeFigures measureNodeFigures(const Game& game, const TreePosition& position, bool asSaved) {
    // The walks start at the position, so it is never skipped.
    return *figuresFromWalks(game, position, asSaved, walkValues(game, position, asSaved));
}

NodeResult nodeResultFromFigures(const Game& game, const TreePosition& position, const NodeFigures& figures) {
    const TreeNode& node = game.tree.nodes[position.node];
    NodeResult result;
    result.player = playerText(node);
    const bool decision = node.kind == NodeKind::Decision;
    result.actionCount = decision ? node.childCount : 0;
    // The pot holds the starting pot and what both players have put in: 10 with 5 from each makes
    // 20. Both players' realisation is measured against this same amount.
    const int pot = game.config.tree.startingPot + node.committed[0] + node.committed[1];
    result.eqrBase = {pot, pot};

    const std::array<std::vector<float>, 2>& reach = figures.reach;
    std::array<std::vector<float>, 2> compatible;
    for (int p = 0; p < 2; ++p) {
        compatible[p].resize(game.handCount(p));
        // A payoff of 1 against every opponent hand gives, for each hand, the opponent reach that
        // shares no card with it, the divisor for all figures below.
        foldValues(game.hands, p, reach[1 - p].data(), 1.0, compatible[p].data());
    }

    // Value of the hand per unit of compatible opponent weight, plus chips already in.
    auto perHand = [&](int p, const float* values, int h, double offset) {
        const double c = compatible[p][h];
        // A hand that no opponent hand can face gets a plain 0, without the offset, which also
        // avoids dividing by zero.
        return c > 0 ? values[h] / c + offset : 0.0;
    };

    for (int p = 0; p < 2; ++p) {
        for (int h : visibleHands(game, position, p)) {
            const double weight = reach[p][h];
            // With a value of 80, compatible weight 40 and 5 chips already in, the EV is 80 / 40 +
            // 5 = 7.
            const double evValue = perHand(p, figures.values[p].data(), h, node.committed[p]);
            const double eq = perHand(p, figures.wins[p].data(), h, 0.0);
            result.weights[p].push_back(weight);
            result.normalizer[p].push_back(weight * compatible[p][h]);
            result.equity[p].push_back(eq);
            result.ev[p].push_back(evValue);
            // Realisation is EV over the equity share of the pot: with a pot of 20, equity 0.5 and
            // EV 12 it is 12 / 10 = 1.2. Without equity or weight it is reported as 0.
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
        // The figures have a row of n hands per action, the result only the visible ones, so the
        // row length changes from n to count.
        result.strategy.resize(static_cast<std::size_t>(node.childCount) * count);
        result.actionEv.resize(result.strategy.size());
        for (int a = 0; a < node.childCount; ++a) {
            const std::size_t row = static_cast<std::size_t>(a) * n;
            const float* values = figures.actionValues.data() + row;
            for (int i = 0; i < count; ++i) {
                const int h = visible[i];
                result.strategy[static_cast<std::size_t>(a) * count + i] = figures.strategy[row + h];
                // The offset is the chips in at this node, not after the action, so action EVs
                // compare directly with the hand's EV.
                result.actionEv[static_cast<std::size_t>(a) * count + i] =
                    perHand(actor, values, h, node.committed[actor]);
            }
        }
    }
    return result;
}

NodeResult computeNodeResult(const Game& game, const TreePosition& position) {
    return nodeResultFromFigures(game, position, measureNodeFigures(game, position));
}

}  // namespace natives
