// Values of a whole turn tree on one turn board, a level at a time: the
// opponent's reach goes down to the terminals and to the chance nodes into
// the river, then the river trees of all those lines are evaluated together
// on each river card (their showdowns share batches, river_subtree.h), then
// the values go back up.
#pragma once

#include <algorithm>
#include <atomic>
#include <vector>

#include "chance_values.h"
#include "game.h"
#include "scratch_arena.h"

namespace natives {

// `root` is a decision on the turn and `context` a turn board. A node's values
// are `width` floats (a multiple of the player's hand count): terminals fill
// every hand-count block with the same values.
//
//   childReach(node, reach, out): at a node of the opponent, the reach of each
//     child (one vector of the opponent's hands per action, one after another)
//   combine(node, childValues, out): a decision node's values from its
//     children's (`width` floats per child, one after another)
//   riverLines(roots, lines, riverContext, reach, out): the values of the river
//     trees below `roots` on one river board (reach and values one line after
//     another); it gets the turn's reach as it is, and must read none of the
//     reach of the hands holding the river card and give them value 0
//
// A child whose reach is all zero gets zero values and is not visited.
template <class ChildReach, class Combine, class RiverLines>
void turnTreeValues(const Game& game, int root, int context, int player, const float* oppReach, float* out,
                    int width, const std::atomic<bool>* cancel, ChildReach&& childReach, Combine&& combine,
                    RiverLines&& riverLines) {
    const std::vector<TreeNode>& nodes = game.tree.nodes;
    const int hands = game.handCount(player);
    const int oppHands = game.handCount(1 - player);
    ScratchScope scope;
    // The turn tree, parents before children; a child whose opponent reach is all zero has zero values
    // and no reach.
    struct Entry {
        int node;
        const float* reach;
        float* values;
        int firstChild;  // entry of the first child (decision nodes)
    };
    std::vector<Entry> entries{{root, oppReach, out, -1}};
    std::vector<int> lines;  // entries of the chance nodes into the river
    std::vector<ShowdownJob> allins;  // showdowns on the turn are all-ins: evaluated together below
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
                lines.push_back(static_cast<int>(e));
                break;
            case NodeKind::Decision: {
                const bool own = n.player == player;
                float* reachOut = own ? nullptr : scope.floats(static_cast<std::size_t>(n.childCount) * oppHands);
                if (!own) childReach(entry.node, entry.reach, reachOut);
                float* block = scope.floats(static_cast<std::size_t>(n.childCount) * width);
                entries[e].firstChild = static_cast<int>(entries.size());
                for (int a = 0; a < n.childCount; ++a) {
                    const float* reach = own ? entry.reach : reachOut + static_cast<std::size_t>(a) * oppHands;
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

    if (!lines.empty()) {
        const int count = static_cast<int>(lines.size());
        std::vector<int> roots(count);
        float* reach = scope.floats(static_cast<std::size_t>(count) * oppHands);
        float* values = scope.floats(static_cast<std::size_t>(count) * width);
        for (int l = 0; l < count; ++l) {
            const Entry& line = entries[lines[l]];
            roots[l] = nodes[line.node].firstChild;
            std::copy(line.reach, line.reach + oppHands, reach + static_cast<std::size_t>(l) * oppHands);
        }
        chanceValues(
            game, context, player, reach, values, cancel,
            [&](int riverContext, const float* r, float* v) { riverLines(roots.data(), count, riverContext, r, v); },
            width / hands, count, true);
        for (int l = 0; l < count; ++l) {
            const float* v = values + static_cast<std::size_t>(l) * width;
            std::copy(v, v + width, entries[lines[l]].values);
        }
    }

    // Up: children come after their parents.
    for (std::size_t e = entries.size(); e-- > 0;) {
        const Entry& entry = entries[e];
        if (entry.reach == nullptr || nodes[entry.node].kind != NodeKind::Decision) continue;
        combine(entry.node, entries[entry.firstChild].values, entry.values);
    }
}

}  // namespace natives
