// Values of whole flop or turn trees on one board, a level at a time: the
// opponent's reach goes down to the terminals and to the chance nodes into
// the next street, then the next street's trees of all those lines are
// evaluated together on each card dealt (river trees share their showdown
// batches, river_subtree.h; turn trees their all-ins and their river
// trees), then the values go back up.
#pragma once

#include <algorithm>
#include <atomic>
#include <vector>

#include "chance_values.h"
#include "game.h"
#include "scratch_arena.h"

namespace natives {

// `roots` are the first decisions of `lines` lines of play on the flop, the
// turn or the river, `context` their board (river trees are riverLines'
// own). Line l starts with the opponent's reach oppReach + l * (opponent
// hands) and writes its values to out + l * width.
// A node's values are `width` floats (a multiple of the player's hand count):
// terminals fill every hand-count block with the same values. Below a flop,
// the turn trees of all its lines are walked the same way on each turn card.
//
//   childReach(node, context, reach, out): at a node of the opponent, the
//     reach of each child (one vector of the opponent's hands per action, one
//     after another)
//   combine(node, context, childValues, out): a decision node's values from
//     its children's (`width` floats per child, one after another)
//   riverLines(roots, lines, riverContext, reach, out): the values of the
//     river trees below `roots` on one river board (reach and values one line
//     after another); it gets the turn's reach as it is, and must read none of
//     the reach of the hands holding the river card and give them value 0
//
// A line or child whose reach is all zero gets zero values and is not visited.
template <class ChildReach, class Combine, class RiverLines>
void streetTreeValues(const Game& game, const int* roots, int lines, int context, int player,
                      const float* oppReach, float* out, int width, const std::atomic<bool>* cancel,
                      ChildReach&& childReach, Combine&& combine, RiverLines&& riverLines) {
    if (game.contexts.contexts[context].street == kRiver) {
        riverLines(roots, lines, context, oppReach, out);
        return;
    }
    const std::vector<TreeNode>& nodes = game.tree.nodes;
    const int hands = game.handCount(player);
    const int oppHands = game.handCount(1 - player);
    ScratchScope scope;
    // The trees, parents before children; a child whose opponent reach is all zero has zero values
    // and no reach.
    struct Entry {
        int node;
        const float* reach;
        float* values;
        int firstChild;  // entry of the first child (decision nodes)
    };
    std::vector<Entry> entries;
    for (int l = 0; l < lines; ++l) {
        const float* reach = oppReach + static_cast<std::size_t>(l) * oppHands;
        float* values = out + static_cast<std::size_t>(l) * width;
        if (allZero(reach, oppHands)) {
            std::fill(values, values + width, 0.0f);
            reach = nullptr;
        }
        entries.push_back({roots[l], reach, values, -1});
    }
    std::vector<int> next;            // entries of the chance nodes into the next street
    std::vector<ShowdownJob> allins;  // showdowns before the river are all-ins: evaluated together below
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry entry = entries[e];
        if (entry.reach == nullptr) continue;
        const TreeNode& n = nodes[entry.node];
        switch (n.kind) {
            case NodeKind::Fold:
                terminalValues(game, n, context, player, entry.reach, entry.values);
                repeatHandBlock(entry.values, hands, width);
                break;
            case NodeKind::Showdown:
                allins.push_back({entry.reach, game.showdownPayoff(n, player), entry.values});
                break;
            case NodeKind::Chance:
                next.push_back(static_cast<int>(e));
                break;
            case NodeKind::Decision: {
                const bool own = n.player == player;
                float* reachOut =
                    own ? nullptr : scope.floats(static_cast<std::size_t>(n.childCount) * oppHands);
                if (!own) childReach(entry.node, context, entry.reach, reachOut);
                float* block = scope.floats(static_cast<std::size_t>(n.childCount) * width);
                entries[e].firstChild = static_cast<int>(entries.size());
                for (int a = 0; a < n.childCount; ++a) {
                    const float* reach =
                        own ? entry.reach : reachOut + static_cast<std::size_t>(a) * oppHands;
                    float* values = block + static_cast<std::size_t>(a) * width;
                    if (!own && allZero(reach, oppHands)) {
                        std::fill(values, values + width, 0.0f);
                        reach = nullptr;
                    }
                    entries.push_back({n.firstChild + a, reach, values, -1});
                }
                break;
            }
        }
    }

    runoutShowdownValues(game, context, player, allins.data(), static_cast<int>(allins.size()));
    for (const ShowdownJob& job : allins) repeatHandBlock(job.out, hands, width);

    if (!next.empty()) {
        const int count = static_cast<int>(next.size());
        std::vector<int> nextRoots(count);
        float* reach = scope.floats(static_cast<std::size_t>(count) * oppHands);
        float* values = scope.floats(static_cast<std::size_t>(count) * width);
        for (int l = 0; l < count; ++l) {
            const Entry& line = entries[next[l]];
            nextRoots[l] = nodes[line.node].firstChild;
            std::copy(line.reach, line.reach + oppHands, reach + static_cast<std::size_t>(l) * oppHands);
        }
        const bool turn = game.contexts.contexts[context].street == kTurn;
        chanceValues(
            game, context, player, reach, values, cancel,
            [&](int nextContext, const float* r, float* v) {
                if (turn) {
                    riverLines(nextRoots.data(), count, nextContext, r, v);
                } else {
                    streetTreeValues(game, nextRoots.data(), count, nextContext, player, r, v, width, cancel,
                                     childReach, combine, riverLines);
                }
            },
            width / hands, count, turn);
        for (int l = 0; l < count; ++l) {
            const float* v = values + static_cast<std::size_t>(l) * width;
            std::copy(v, v + width, entries[next[l]].values);
        }
    }

    // Up: children come after their parents.
    for (std::size_t e = entries.size(); e-- > 0;) {
        const Entry& entry = entries[e];
        if (entry.reach == nullptr || nodes[entry.node].kind != NodeKind::Decision) continue;
        combine(entry.node, context, entries[entry.firstChild].values, entry.values);
    }
}

}  // namespace natives
