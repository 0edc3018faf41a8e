// Values of a whole river subtree on one river board, a level at a time:
// the opponent's reach goes down the tree, then every showdown and fold of
// the subtree is evaluated in batches (showdown.h), then the values go back
// up. Batching is what makes the river fast: a depth-first walk evaluates
// its terminals one by one, each a sweep over both hand lists.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "game.h"
#include "scratch_arena.h"

namespace natives {

// Which of a river subtree's stored numbers its traversal reads, which is what is loaded ahead.
enum class StorageReads {
    RegretsAndSums,  // training: the regrets of every node, the cumulative sums of the opponent's
    SumsOnly,        // the average strategy: the cumulative sums alone
};

// `roots` are the first decisions of `lines` river segments (the river trees
// of different lines of play) and `context` a river board. Line l starts with
// the opponent's reach oppReach + l * (opponent hands) and writes its values
// to out + l * width. The showdowns of all lines share the batches, which
// are fuller than those of one small river tree.
// A node's values are `width` floats (a multiple of the player's hand count):
// terminals fill every hand-count block with the same values.
//
//   childReach(node, reach, out): at a node of the opponent, the reach of each
//     child (one vector of the opponent's hands per action, one after another)
//   combine(node, childValues, out): a decision node's values from its
//     children's (`width` floats per child, one after another)
//
// Both get their vectors in the board's numbering (Game::storedHands hands, `width` scaled to match).
// A line or child whose reach is all zero gets zero values and is not visited.
// `reads` says what the two read of the storage.
template <class ChildReach, class Combine>
void riverSubtreeValues(const Game& game, const int* roots, int lines, int context, int player,
                        const float* oppReach, float* out, int width, StorageReads reads,
                        ChildReach&& childReach, Combine&& combine) {
    const std::vector<TreeNode>& nodes = game.tree.nodes;
    // The subtree runs in the board's numbering (RiverBoardHands::sorted), in which the river storage is
    // kept: only the hands that touch none of the board's cards, strongest last. The reach comes in and the
    // values go out in the hand list's numbering.
    const RiverBoardHands& board = game.riverBoards[game.contexts.contexts[context].runoutBoards.front()];
    const std::vector<ShowdownEntry>& ownEntries = board.sorted[player];
    const std::vector<ShowdownEntry>& oppEntries = board.sorted[1 - player];
    const int listHands = game.handCount(player);
    const int listOppHands = game.handCount(1 - player);
    const int listWidth = width;
    const int hands = static_cast<int>(ownEntries.size());
    const int oppHands = static_cast<int>(oppEntries.size());
    width = width / listHands * hands;

    struct Fold {
        int node;
        int entry;
        int reach;  // index into foldReach
    };
    // Per node of the subtrees (the nodes of line l are entries first[l] + (node - roots[l])): the
    // opponent's reach (null when the node is not visited) and where its values go (a row of the
    // parent's block of child values).
    struct Plan {
        std::vector<int> first;
        std::vector<const float*> reach;
        std::vector<float*> values;
        std::vector<ShowdownJob> showdowns;
        std::vector<Fold> folds;
        std::vector<const float*> foldReach;  // distinct reach vectors at folds
        std::vector<float*> compatible;       // per distinct reach vector: foldValues with payoff 1
    };
    thread_local Plan plan;
    plan.first.assign(lines + 1, 0);
    for (int l = 0; l < lines; ++l) {
        plan.first[l + 1] = plan.first[l] + game.tree.segments[nodes[roots[l]].segment].nodeEnd - roots[l];
    }
    const int entries = plan.first[lines];
    plan.reach.assign(entries, nullptr);
    plan.values.assign(entries, nullptr);
    plan.showdowns.clear();
    plan.folds.clear();
    plan.foldReach.clear();
    plan.compatible.clear();
    ScratchScope scope;
    float* listOut = out;
    const float* listReach = oppReach;
    {
        float* reach = scope.floats(static_cast<std::size_t>(lines) * oppHands);
        for (int l = 0; l < lines; ++l) {
            const float* from = listReach + static_cast<std::size_t>(l) * listOppHands;
            float* to = reach + static_cast<std::size_t>(l) * oppHands;
            toBoardOrder(oppEntries, from, to);
        }
        oppReach = reach;
        out = scope.floats(static_cast<std::size_t>(lines) * width);
    }
    // Loads the storage block of line l's subtree on this river card (offset 0) or the next (1).
    const auto prefetchBlock = [&](int l, int offset) {
        const int segment = nodes[roots[l]].segment;
        const int instance = game.contexts.contexts[context].indexInStreet + offset;
        const StorageLayout& layout = game.layout;
        const bool regrets = reads == StorageReads::RegretsAndSums;
        game.storage.prefetch(layout.instanceOffset(layout.regrets, segment, kRiver, instance),
                              regrets ? layout.instanceSize(layout.regrets, segment, kRiver, instance) : 0,
                              layout.instanceOffset(layout.cumulative, segment, kRiver, instance),
                              layout.instanceSize(layout.cumulative, segment, kRiver, instance));
    };
    const std::size_t next = static_cast<std::size_t>(context) + 1;
    const bool nextIsSibling = next < game.contexts.contexts.size() &&
                               game.contexts.contexts[next].parent == game.contexts.contexts[context].parent;
    for (int l = 0; l < lines; ++l) {
        const float* reach = oppReach + static_cast<std::size_t>(l) * oppHands;
        float* values = out + static_cast<std::size_t>(l) * width;
        if (allZero(reach, oppHands)) {
            std::fill(values, values + width, 0.0f);
            continue;
        }
        plan.reach[plan.first[l]] = reach;
        plan.values[plan.first[l]] = values;
        // The subtree's numbers lie in one block: start loading all of it now, and the block of the
        // same subtree on the next river card, which this thread usually takes next, once the
        // terminals are being computed.
        prefetchBlock(l, 0);
    }

    // Down: parents come before their children.
    for (int l = 0; l < lines; ++l) {
        const int root = roots[l];
        const int base = plan.first[l];
        for (int e = base; e < plan.first[l + 1]; ++e) {
            const float* reach = plan.reach[e];
            if (reach == nullptr) continue;
            const TreeNode& n = nodes[root + (e - base)];
            switch (n.kind) {
                case NodeKind::Fold: {
                    // The player's own folds share the reach of their parent: one sum serves them all.
                    const auto index =
                        static_cast<int>(std::find(plan.foldReach.begin(), plan.foldReach.end(), reach) -
                                         plan.foldReach.begin());
                    if (index == static_cast<int>(plan.foldReach.size())) {
                        plan.foldReach.push_back(reach);
                        plan.compatible.push_back(scope.floats(hands));
                    }
                    plan.folds.push_back({root + (e - base), e, index});
                    break;
                }
                case NodeKind::Showdown:
                    plan.showdowns.push_back({reach, game.showdownPayoff(n, player), plan.values[e]});
                    break;
                case NodeKind::Chance:
                    throw std::logic_error("chance node below the river");
                case NodeKind::Decision: {
                    const int firstChild = base + (n.firstChild - root);
                    float* block = scope.floats(static_cast<std::size_t>(n.childCount) * width);
                    for (int a = 0; a < n.childCount; ++a) {
                        plan.values[firstChild + a] = block + static_cast<std::size_t>(a) * width;
                    }
                    if (n.player == player) {
                        for (int a = 0; a < n.childCount; ++a) plan.reach[firstChild + a] = reach;
                        break;
                    }
                    float* reachOut = scope.floats(static_cast<std::size_t>(n.childCount) * oppHands);
                    childReach(root + (e - base), reach, reachOut);
                    for (int a = 0; a < n.childCount; ++a) {
                        const float* r = reachOut + static_cast<std::size_t>(a) * oppHands;
                        float* values = plan.values[firstChild + a];
                        if (allZero(r, oppHands)) {
                            std::fill(values, values + width, 0.0f);
                        } else {
                            plan.reach[firstChild + a] = r;
                        }
                    }
                    break;
                }
            }
        }
    }

    if (nextIsSibling) {
        for (int l = 0; l < lines; ++l) {
            if (plan.reach[plan.first[l]] != nullptr) prefetchBlock(l, 1);
        }
        prefetchRiverBoard(game.riverBoards[game.contexts.contexts[next].runoutBoards.front()], player);
    }

    // The folds' compatible reach comes from the showdown batches. The player's own fold has the reach
    // of the call beside it, whose showdown computes it anyway; other folds ride along as showdowns
    // that pay 1 whatever the result, which are worth exactly the compatible reach.
    const std::size_t showdowns = plan.showdowns.size();
    for (std::size_t k = 0; k < plan.foldReach.size(); ++k) {
        const auto sameReach = std::find_if(
            plan.showdowns.begin(), plan.showdowns.begin() + showdowns,
            [&](const ShowdownJob& job) { return job.oppReach == plan.foldReach[k] && !job.compatibleOut; });
        if (sameReach != plan.showdowns.begin() + showdowns) {
            sameReach->compatibleOut = plan.compatible[k];
        } else {
            plan.showdowns.push_back({plan.foldReach[k], ShowdownPayoff{1.0, 1.0, 1.0}, plan.compatible[k]});
        }
    }
    setSortedShowdownValues(board, player, plan.showdowns.data(), static_cast<int>(plan.showdowns.size()));
    for (const Fold& fold : plan.folds) {
        const float payoff = static_cast<float>(game.foldPayoff(nodes[fold.node], player));
        const float* compatible = plan.compatible[fold.reach];
        float* values = plan.values[fold.entry];
        for (int h = 0; h < hands; ++h) values[h] = payoff * compatible[h];
    }
    if (width > hands) {
        for (std::size_t k = 0; k < showdowns; ++k) repeatHandBlock(plan.showdowns[k].out, hands, width);
        for (const Fold& fold : plan.folds) repeatHandBlock(plan.values[fold.entry], hands, width);
    }

    // Up: children come after their parents.
    for (int l = 0; l < lines; ++l) {
        const int root = roots[l];
        const int base = plan.first[l];
        for (int e = plan.first[l + 1] - 1; e >= base; --e) {
            const TreeNode& n = nodes[root + (e - base)];
            if (plan.reach[e] == nullptr || n.kind != NodeKind::Decision) continue;
            combine(root + (e - base), plan.values[base + (n.firstChild - root)], plan.values[e]);
        }
    }

    // Back into the hand list's numbering; the hands touching the board get 0.
    const int vectors = listWidth / listHands;
    for (int l = 0; l < lines; ++l) {
        const float* from = out + static_cast<std::size_t>(l) * width;
        float* to = listOut + static_cast<std::size_t>(l) * listWidth;
        for (int v = 0; v < vectors; ++v)
            toListOrder(board, player, from + v * hands, 0.0f, to + v * listHands);
    }
}

}  // namespace natives
