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

// `root` is the first decision of a river segment and `context` a river board.
// A node's values are `width` floats (a multiple of the player's hand count):
// terminals fill every hand-count block with the same values.
//
//   childReach(node, reach, out): at a node of the opponent, the reach of each
//     child (one vector of the opponent's hands per action, one after another)
//   combine(node, childValues, out): a decision node's values from its
//     children's (`width` floats per child, one after another)
//
// A child whose reach is all zero gets zero values and is not visited.
template <class ChildReach, class Combine>
void riverSubtreeValues(const Game& game, int root, int context, int player, const float* oppReach, float* out,
                        int width, ChildReach&& childReach, Combine&& combine) {
    const std::vector<TreeNode>& nodes = game.tree.nodes;
    const int count = game.tree.segments[nodes[root].segment].nodeEnd - root;
    const int hands = game.handCount(player);
    const int oppHands = game.handCount(1 - player);

    struct Fold {
        int node;
        int reach;  // index into foldReach
    };
    // Per node of the subtree (numbered from the root): the opponent's reach (null when the node is
    // not visited) and where its values go (a row of the parent's block of child values).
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
    const std::int64_t blockSize = game.layout.segmentSize[nodes[root].segment];
    const std::int64_t block = game.slot(root, context).offset - game.layout.nodeOffset[root];
    game.storage.prefetch(block, blockSize);

    // Down: parents come before their children.
    for (int i = 0; i < count; ++i) {
        const float* reach = plan.reach[i];
        if (reach == nullptr) continue;
        const TreeNode& n = nodes[root + i];
        switch (n.kind) {
            case NodeKind::Fold: {
                // The player's own folds share the reach of their parent: one sum serves them all.
                const auto known = std::find(plan.foldReach.begin(), plan.foldReach.end(), reach);
                if (known == plan.foldReach.end()) {
                    plan.foldReach.push_back(reach);
                    plan.compatible.push_back(scope.floats(hands));
                }
                const auto index = std::find(plan.foldReach.begin(), plan.foldReach.end(), reach);
                plan.folds.push_back({i, static_cast<int>(index - plan.foldReach.begin())});
                break;
            }
            case NodeKind::Showdown:
                plan.showdowns.push_back({reach, game.showdownPayoff(n, player), plan.values[i]});
                break;
            case NodeKind::Chance:
                throw std::logic_error("chance node below the river");
            case NodeKind::Decision: {
                const int firstChild = n.firstChild - root;
                float* block = scope.floats(static_cast<std::size_t>(n.childCount) * width);
                for (int a = 0; a < n.childCount; ++a) {
                    plan.values[firstChild + a] = block + static_cast<std::size_t>(a) * width;
                }
                if (n.player == player) {
                    for (int a = 0; a < n.childCount; ++a) plan.reach[firstChild + a] = reach;
                    break;
                }
                float* reachOut = scope.floats(static_cast<std::size_t>(n.childCount) * oppHands);
                childReach(root + i, reach, reachOut);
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

    // While the terminals are computed, load the block of the same subtree on the next river card,
    // which this thread usually takes next.
    const std::size_t next = static_cast<std::size_t>(context) + 1;
    if (next < game.contexts.contexts.size() &&
        game.contexts.contexts[next].parent == game.contexts.contexts[context].parent) {
        game.storage.prefetch(block + blockSize, blockSize);
    }

    // The folds' compatible reach rides along in the showdown batches: a showdown that pays 1 whatever
    // the result is worth exactly the compatible reach. Most subtrees end in only a few showdowns, so
    // this mostly fills lanes that would stay empty.
    const std::size_t showdowns = plan.showdowns.size();
    for (std::size_t k = 0; k < plan.foldReach.size(); ++k) {
        plan.showdowns.push_back({plan.foldReach[k], ShowdownPayoff{1.0, 1.0, 1.0}, plan.compatible[k]});
    }
    const int board = game.contexts.contexts[context].runoutBoards.front();
    setShowdownValues(game.riverBoards[board], game.hands, player, plan.showdowns.data(),
                      static_cast<int>(plan.showdowns.size()));
    for (const Fold& fold : plan.folds) {
        const float payoff = static_cast<float>(game.foldPayoff(nodes[root + fold.node], player));
        const float* compatible = plan.compatible[fold.reach];
        float* values = plan.values[fold.node];
        for (int h = 0; h < hands; ++h) values[h] = payoff * compatible[h];
    }
    if (width > hands) {
        for (std::size_t k = 0; k < showdowns; ++k) {
            float* values = plan.showdowns[k].out;
            for (int copy = hands; copy < width; copy += hands) std::copy(values, values + hands, values + copy);
        }
        for (const Fold& fold : plan.folds) {
            float* values = plan.values[fold.node];
            for (int copy = hands; copy < width; copy += hands) std::copy(values, values + hands, values + copy);
        }
    }

    // Up: children come after their parents.
    for (int i = count - 1; i >= 0; --i) {
        const TreeNode& n = nodes[root + i];
        if (plan.reach[i] == nullptr || n.kind != NodeKind::Decision) continue;
        combine(root + i, plan.values[n.firstChild - root], plan.values[i]);
    }
}

}  // namespace natives
