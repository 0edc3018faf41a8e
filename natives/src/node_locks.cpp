/*
 * Resolves node locks, each a line of actions and cards with hands and frequencies, into a table
 * keyed by tree node and board context. compileLocks replays every line over real cards,
 * translates the hands into stored numbering, refuses a lock that would treat cards sharing one
 * solution differently, and merges what is left, later locks overwriting earlier ones hand by
 * hand. imposeLockedRegrets and applyLockedStrategy only read the table through game.locks, so it
 * has to be in the game before either has an effect.
 */
#include "node_locks.h"

#include <cmath>
#include <functional>
#include <string>

#include "game.h"
#include "natives/errors.h"
#include "tree_position.h"

namespace natives {
namespace {

// How far a hand's frequencies may sum from 1; they are then divided by their sum.
constexpr double kSumTolerance = 1e-3;

// Every real position the line leads to: one, or one per card where a step is kEveryCard.
void forEachLinePosition(const Game& game, const std::vector<int>& line,
                         const std::function<void(const TreePosition&)>& fn) {
    const CardMask board = maskOf(game.spot.board);
    // Each branch plays or deals on its own copy of the position, so sibling cards start from the
    // same state and nothing has to be undone on the way back.
    std::function<void(TreePosition&, std::size_t)> walk = [&](TreePosition& position, std::size_t step) {
        if (step == line.size()) {
            fn(position);
            return;
        }
        const TreeNode& node = game.tree.nodes[position.node];
        const int value = line[step];
        if (node.kind == NodeKind::Decision) {
            // A negative step is refused here too: the every-card value has a meaning only at a
            // chance node.
            if (value < 0 || value >= node.childCount) {
                throw SolverError("unknown line for a lock: step " + std::to_string(step + 1) +
                                  " is action " + std::to_string(value) + " of a node with " +
                                  std::to_string(node.childCount) + " actions");
            }
            TreePosition next = position;
            playAction(game, next, value);
            walk(next, step + 1);
            return;
        }
        if (node.kind != NodeKind::Chance) {
            throw SolverError("unknown line for a lock: the hand is over after step " + std::to_string(step));
        }
        // The starting board and the cards dealt earlier on this path are both excluded, so no
        // card comes twice. From a three-card board, two every-card steps give 49 * 48 = 2352
        // positions.
        const CardMask used = board | maskOf(position.dealt);
        if (value == kEveryCard) {
            for (int c = 0; c < kCardCount; ++c) {
                if (used & cardBit(static_cast<Card>(c))) continue;
                TreePosition next = position;
                dealCard(game, next, static_cast<Card>(c));
                walk(next, step + 1);
            }
            return;
        }
        if (value < 0 || value >= kCardCount || (used & cardBit(static_cast<Card>(value)))) {
            throw SolverError("unknown line for a lock: step " + std::to_string(step + 1) + " deals card " +
                              std::to_string(value) + ", which cannot come there");
        }
        TreePosition next = position;
        dealCard(game, next, static_cast<Card>(value));
        walk(next, step + 1);
    };
    TreePosition root;
    walk(root, 0);
}

// The number of real card sequences that share the storage of each context (suit isomorphism).
std::vector<long> realLinesPerContext(const Game& game) {
    const std::vector<BoardContext>& contexts = game.contexts.contexts;
    std::vector<long> lines(contexts.size(), 0);
    // The root context is reached in exactly one way. This also ends the recursion below, where a
    // count above 0 means already computed; real counts are at least 1, so 0 can stand for
    // unknown.
    lines[0] = 1;
    std::function<long(int)> count = [&](int c) -> long {
        if (lines[c] > 0) return lines[c];
        const BoardContext& parent = contexts[contexts[c].parent];
        // Finds which outcome of the parent leads to c. The search has no bound of its own and
        // relies on the parent listing every child context among its outcomes.
        int outcome = 0;
        while (parent.outcomes[outcome].context != c) ++outcome;
        // The outcome itself counts as one and each image folded onto it adds one; the product
        // with the parent's count covers the whole path. A turn card with two images gives 3
        // lines, and a river card below it with one image gives 3 * 2 = 6.
        long sharing = 1;
        for (const IsomorphicOutcome& image : parent.images) sharing += image.canonical == outcome ? 1 : 0;
        return lines[c] = count(contexts[c].parent) * sharing;
    };
    for (int c = 0; c < static_cast<int>(contexts.size()); ++c) count(c);
    return lines;
}

// A lock's mix per locked hand (positions in the player's hand list), checked and summing to 1.
std::map<int, std::vector<float>> lockedMixes(const Game& game, const NodeLock& lock, int player,
                                              int actions) {
    const PlayerHands& list = game.hands.players[player];
    std::vector<int> hands;
    // A lock without hands fixes the whole range of the player; the loop over the texts then has
    // nothing to add.
    if (lock.hands.empty()) {
        for (int h = 0; h < list.size(); ++h) hands.push_back(h);
    }
    for (const std::string& text : lock.hands) {
        const Hand hand = parseHand(text);
        const int position = list.localOf[handIndex(hand.high, hand.low)];
        if (position < 0) throw SolverError("hand is not in the range of the player to act: " + text);
        for (int h : hands) {
            if (h == position) throw SolverError("hand is locked twice: " + text);
        }
        hands.push_back(position);
    }
    const std::size_t count = hands.size();
    const std::size_t given = lock.frequencies.size();
    // Frequencies come either as one mix shared by all hands or as one per hand, grouped by
    // action. With 3 actions and 2 hands, 3 or 6 numbers are accepted, and of 6 the second hand
    // takes indices 1, 3 and 5. For a single hand both layouts coincide, so the shared form is
    // used.
    const bool perHand = given == static_cast<std::size_t>(actions) * count && count > 1;
    if (given != static_cast<std::size_t>(actions) && !perHand) {
        const std::string expected = count > 1
                                         ? std::to_string(actions) + " or " + std::to_string(actions * count)
                                         : std::to_string(actions);
        throw SolverError("wrong number of frequencies: " + std::to_string(given) + " for " +
                          std::to_string(actions) + " actions and " + std::to_string(count) + " hands (" +
                          expected + " expected)");
    }
    std::map<int, std::vector<float>> mixes;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<double> mix(actions);
        double sum = 0;
        for (int a = 0; a < actions; ++a) {
            const double f = lock.frequencies[perHand ? a * count + k : a];
            // NaN has to be caught here, as it would pass both the f < 0 test and the sum test
            // below. Values clearly above 1 are left to the sum test, since no negative term can
            // offset them.
            if (!std::isfinite(f) || f < 0) {
                throw SolverError("frequencies must be numbers from 0 to 1: " + std::to_string(f));
            }
            mix[a] = f;
            sum += f;
        }
        if (std::abs(sum - 1.0) > kSumTolerance) {
            throw SolverError("frequencies must sum to 1: hand " + handToString(list.hands[hands[k]]) +
                              " sums to " + std::to_string(sum));
        }
        std::vector<float>& out = mixes[hands[k]];
        // Small rounding in the input is removed by the division: three times 0.3333 sums to
        // 0.9999, and each entry becomes one third. imposeLockedRegrets and applyLockedStrategy
        // use the mix as it is, without normalizing again.
        for (int a = 0; a < actions; ++a)
            out.push_back(static_cast<float>(sum == 1.0 ? mix[a] : mix[a] / sum));
    }
    return mixes;
}

// The hands of one node instance a lock fixes: stored position -> (hand-list position, mix).
using InstanceHands = std::map<int, std::pair<int, std::vector<float>>>;

}  // namespace

int lockedTreeNode(const Game& game, const std::vector<int>& line) {
    // The node of the last position visited stands for all of them, which relies on cards changing
    // the context but not the tree node. An empty line yields the root.
    int node = -1;
    forEachLinePosition(game, line, [&](const TreePosition& position) { node = position.node; });
    const TreeNode& n = game.tree.nodes[node];
    if (n.kind == NodeKind::Chance)
        throw SolverError("a lock needs a decision node: the line ends at a chance node");
    if (n.kind != NodeKind::Decision)
        throw SolverError("a lock needs a decision node: the line ends the hand");
    return node;
}

LockTable compileLocks(const Game& game, const std::vector<NodeLock>& locks) {
    // Keyed by (tree node, context) and filled across all locks, so a later lock replaces only the
    // hands it names and leaves the others of an earlier lock in place.
    std::map<std::pair<int, int>, InstanceHands> merged;
    const std::vector<long> realLines = realLinesPerContext(game);
    for (const NodeLock& lock : locks) {
        // This first walk also validates the line and the kind of node, so n.player and
        // n.childCount below belong to a decision.
        const int node = lockedTreeNode(game, lock.line);
        const TreeNode& n = game.tree.nodes[node];
        const int player = n.player;
        const std::map<int, std::vector<float>> mixes = lockedMixes(game, lock, player, n.childCount);
        // Every real line of the lock into a node instance must fix the same stored hands alike, and every
        // real line into the instance must be one of the lock's: a lock cannot single out one of the
        // suit-isomorphic cards that share a solution.
        std::map<int, std::pair<long, InstanceHands>> reached;  // context -> (lines, hands)
        forEachLinePosition(game, lock.line, [&](const TreePosition& position) {
            // The order depends on the suit swaps of this particular position, so the same real
            // hand can land on different stored hands under two cards that share a context.
            const std::vector<int> toStored = storedHandOrder(game, position, player);
            const CardMask dealt = maskOf(position.dealt);
            const BoardContext& context = game.contexts.contexts[position.context];
            // On the river a hand is stored at its place in the board's sorted list, not at its
            // hand-list position. This maps the one to the other, with -1 for hands absent from
            // that list; on earlier streets it stays empty and the list position is used directly.
            std::vector<int> boardIndex;
            if (context.street == kRiver) {
                boardIndex.assign(game.handCount(player), -1);
                const auto& entries = game.riverBoards[context.runoutBoards.front()].sorted[player];
                for (std::size_t i = 0; i < entries.size(); ++i)
                    boardIndex[entries[i].hand] = static_cast<int>(i);
            }
            InstanceHands hands;
            for (const auto& [h, mix] : mixes) {
                if (handMask(game.hands.players[player].hands[h]) & dealt)
                    continue;  // never reaches the node
                const int listPosition = toStored[h];
                const int stored = boardIndex.empty() ? listPosition : boardIndex[listPosition];
                if (stored >= 0) hands[stored] = {listPosition, mix};
            }
            // The hands are kept only when the context is new; a later line into it just raises
            // the count and is compared with the first. If a heart and a spade turn share a
            // context, locking AhKh alone fixes AhKh under one and AsKs under the other, so the
            // maps differ and the lock is refused.
            auto [entry, first] = reached.try_emplace(position.context, 0, hands);
            ++entry->second.first;
            if (!first && entry->second.second != hands) {
                throw SolverError(
                    "a lock must fix suit-isomorphic hands alike below cards solved together; lock the same "
                    "mix "
                    "for each hand's suit-swapped images");
            }
        });
        for (auto& [context, entry] : reached) {
            // Fewer lines than the context stands for means the lock left out some of its cards:
            // with three turn cards solved together, a lock under one of them arrives with 1
            // instead of 3.
            if (entry.first != realLines[context]) {
                throw SolverError(
                    "a lock below a dealt card cannot single out a card solved together with its "
                    "suit-isomorphic cards; lock the line under every card (-1) instead");
            }
            InstanceHands& target = merged[{node, context}];
            for (auto& [stored, hand] : entry.second) target[stored] = std::move(hand);
        }
    }
    LockTable table;
    table.lockedNodes_.assign(game.tree.nodes.size(), 0);
    for (auto& [key, hands] : merged) {
        // An instance whose locked hands are all blocked by the dealt cards stays out of the
        // table, so find returns null for it and it does not flag its node.
        if (hands.empty()) continue;
        LockedHands& locked = table.instances_[key];
        locked.actions = game.tree.nodes[key.first].childCount;
        // The map iterates in ascending stored position, and the three vectors grow together, so
        // entry k of stored and list belongs to the k-th group of actions in mix.
        for (auto& [stored, hand] : hands) {
            locked.stored.push_back(stored);
            locked.list.push_back(hand.first);
            locked.mix.insert(locked.mix.end(), hand.second.begin(), hand.second.end());
        }
        table.lockedNodes_[key.first] = 1;
    }
    return table;
}

void imposeLockedRegrets(Game& game) {
    game.locks.forEach([&](int node, int context, const LockedHands& locked) {
        // The number of stored hands is the row length of the regret table and can differ between
        // contexts of one node, so it is taken per instance.
        const int hands = game.storedHands(game.tree.nodes[node].player, context);
        const NodeSlot slot = game.slot(node, context);
        // A mix is non-negative and sums to 1, so regret matching, which divides positive regrets
        // by their sum, returns it unchanged: regrets 0.25 and 0.75 play 25% and 75%.
        for (std::size_t k = 0; k < locked.stored.size(); ++k)
            game.storage.setRegretColumn(slot, locked.actions, hands, locked.stored[k],
                                         &locked.mix[k * locked.actions]);
    });
}

// Overwrites only the locked hands and leaves the array alone when the instance has no lock.
// `hands` must be the row length the strategy was written with: with 10 hands, action 2 of stored
// hand 3 is entry 23.
void applyLockedStrategy(const Game& game, int node, int context, float* strategy, int hands) {
    const LockedHands* locked = game.locks.find(node, context);
    if (locked == nullptr) return;
    for (std::size_t k = 0; k < locked->stored.size(); ++k) {
        for (int a = 0; a < locked->actions; ++a)
            strategy[static_cast<std::size_t>(a) * hands + locked->stored[k]] =
                locked->mix[k * locked->actions + a];
    }
}

}  // namespace natives
