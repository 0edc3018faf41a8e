/*
 * Expands the betting rules of a TreeConfig into flat arrays of nodes, actions and segments that
 * refer to each other by index. The work is a depth-first recursion: a decision lists its legal
 * actions, appends one child per action, and then each child is settled as a fold, a showdown, a
 * chance node or a further decision. The end of a street opens a new segment, and the betting
 * starts afresh below it. Each branch works on its own copy of the betting state, while the tree
 * is shared and grows during the recursion, so references into its arrays go stale whenever
 * something is appended.
 */
#include "game_tree.h"

#include <algorithm>
#include <cmath>

namespace natives {
namespace {

// Betting state while the tree is built.
struct BettingState {
    // Both players start from the same effective stack and every street starts with equal
    // commitments, so the difference in streetCommit is also the difference in committed.
    int street = kFlop;
    int toAct = 0;
    std::array<int, 2> committed{};     // since the start of the game
    std::array<int, 2> streetCommit{};  // on this street
    int bets = 0;                       // bets and raises on this street
    int lastIncrement = 0;              // size of the last bet or raise increment
};

class TreeBuilder {
  public:
    TreeBuilder(const TreeConfig& config, const SizeTable& sizes) : config_(config), sizes_(sizes) {}

    // The root node must exist before startSegment writes its segment number, and that number must
    // be set before expandDecision registers the node there.
    GameTree build(int firstStreet) {
        tree_.firstStreet = firstStreet;
        BettingState state;
        state.street = firstStreet;
        tree_.nodes.emplace_back();
        startSegment(0, firstStreet, -1);
        expandDecision(0, state);
        // Needs the finished tree. Indices rise, so each segment ends up with one past its highest
        // node number.
        for (int i = 0; i < static_cast<int>(tree_.nodes.size()); ++i) {
            TreeSegment& segment = tree_.segments[tree_.nodes[i].segment];
            segment.nodeEnd = std::max(segment.nodeEnd, i + 1);
        }
        // A member is not moved implicitly on return; without std::move the whole tree would be
        // copied. It leaves the builder empty, so a builder serves for one build.
        return std::move(tree_);
    }

  private:
    int stackLeft(const BettingState& s, int player) const {
        return config_.effectiveStack - s.committed[player];
    }

    void startSegment(int root, int street, int parentSegment) {
        TreeSegment segment;
        segment.street = street;
        segment.root = root;
        segment.parentSegment = parentSegment;
        tree_.segments.push_back(std::move(segment));
        // Replaces the default segment 0 of the root node; expandDecision reads this value to find
        // the list it appends to.
        tree_.nodes[root].segment = static_cast<int>(tree_.segments.size()) - 1;
    }

    // The sized actions (Bet/Raise/Allin) offered to the player to act.
    std::vector<TreeAction> sizedActions(const BettingState& s) const {
        const int p = s.toAct;
        const int q = 1 - p;
        const int toCall = s.streetCommit[q] - s.streetCommit[p];
        const int stack = stackLeft(s, p);
        const int pot = config_.startingPot + s.committed[0] + s.committed[1];
        // A size is a fraction of the pot as it would stand after calling. With a starting pot of
        // 100 and a bet of 50 to face, pot is 150 and potAfterCall 200, so a 0.5 raise has part
        // 100 and adds 150 chips.
        const int potAfterCall = pot + toCall;
        const StreetSizeLists& lists = sizes_[s.street][p];
        const std::vector<BetSize>& list = toCall == 0 ? lists.bet : lists.raise;
        // Compared with the chips committed since the start of the game, not on this street. With
        // a stack of 100 and a threshold of 0.75, an action that brings the player to 76 becomes
        // all-in, while 75 stays as it is.
        const double threshold = config_.allinThreshold * config_.effectiveStack;

        std::vector<int> adds;  // chips the action puts in
        for (const BetSize& size : list) {
            int add = stack;
            if (!size.allIn) {
                const int part = static_cast<int>(std::lround(size.potFraction * potAfterCall));
                add = toCall + part;
                // Tested before the minimum size, so an all-in below the minimum raise is still
                // offered. Otherwise part is the increment over the opponent's bet and must reach
                // lastIncrement, or at least 1 chip for a bet.
                const bool allIn = add >= stack || s.committed[p] + add > threshold;
                if (allIn) {
                    add = stack;
                } else if (toCall == 0 ? part < 1 : part < s.lastIncrement || part < 1) {
                    continue;  // below the minimum bet or raise
                }
            }
            adds.push_back(add);
        }
        if (config_.addAllin) adds.push_back(stack);
        // Different sizes can round to the same chips or all turn into the stack, and duplicates
        // would create identical subtrees. std::unique drops only adjacent equals, hence the sort,
        // which also puts the all-in last.
        std::sort(adds.begin(), adds.end());
        adds.erase(std::unique(adds.begin(), adds.end()), adds.end());

        std::vector<TreeAction> actions;
        for (int add : adds) {
            const int total = s.streetCommit[p] + add;
            // Any size that reached the stack was set to exactly the stack above, so equality is
            // enough to recognise an all-in.
            if (add == stack) {
                actions.push_back({ActionKind::Allin, total});
            } else if (toCall == 0) {
                // With nothing to call, nobody has bet on this street yet, so the chips added are
                // also the street total that applyAction expects.
                actions.push_back({ActionKind::Bet, add});
            } else {
                actions.push_back({ActionKind::Raise, total});
            }
        }
        return actions;
    }

    std::vector<TreeAction> legalActions(const BettingState& s) const {
        const int p = s.toAct;
        const int q = 1 - p;
        const int toCall = s.streetCommit[q] - s.streetCommit[p];
        const int stack = stackLeft(s, p);
        std::vector<TreeAction> actions;
        // The opening bet counts towards raiseCap: with a cap of 3, a bet, a raise and a reraise
        // are possible, and then only fold or call remain.
        bool maySize = s.bets < config_.raiseCap && stack > 0;
        if (toCall == 0) {
            actions.push_back({ActionKind::Check, 0});
        } else {
            actions.push_back({ActionKind::Fold, 0});
            actions.push_back({ActionKind::Call, toCall});
            // A raise needs chips beyond the call and an opponent who can still answer it; against
            // an all-in only fold and call are left.
            maySize = maySize && stack > toCall && stackLeft(s, q) > 0;
        }
        if (maySize) {
            for (const TreeAction& a : sizedActions(s)) actions.push_back(a);
        }
        return actions;
    }

    void expandDecision(int index, const BettingState& s) {
        const std::vector<TreeAction> actions = legalActions(s);
        {
            // This reference and the one to the segment are valid only inside the block, because
            // the nodes appended later may reallocate the arrays.
            TreeNode& node = tree_.nodes[index];
            node.kind = NodeKind::Decision;
            node.player = static_cast<std::int8_t>(s.toAct);
            node.street = static_cast<std::int8_t>(s.street);
            node.committed = s.committed;
            // Both starts are read before anything is appended, so they point at the blocks that
            // the actions and children are about to fill.
            node.firstAction = static_cast<int>(tree_.actions.size());
            node.firstChild = static_cast<int>(tree_.nodes.size());
            node.childCount = static_cast<int>(actions.size());
            TreeSegment& segment = tree_.segments[node.segment];
            node.indexInSegment = static_cast<int>(segment.decisionNodes.size());
            segment.decisionNodes.push_back(index);
        }
        const int segment = tree_.nodes[index].segment;
        const int firstChild = tree_.nodes[index].firstChild;
        tree_.actions.insert(tree_.actions.end(), actions.begin(), actions.end());
        // All children are appended before any is expanded, which keeps siblings contiguous. A
        // root with three actions gets children 1 to 3, and the children of node 1 start at 4;
        // expanding at once would put them between the siblings.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            TreeNode child;
            child.parent = index;
            child.segment = segment;
            tree_.nodes.push_back(child);
        }
        for (std::size_t i = 0; i < actions.size(); ++i) {
            applyAction(firstChild + static_cast<int>(i), s, actions[i]);
        }
    }

    // The state is taken by value, so chips put in on this branch do not show up in its siblings.
    void applyAction(int index, BettingState s, const TreeAction& action) {
        const int p = s.toAct;
        const int q = 1 - p;
        const int toCall = s.streetCommit[q] - s.streetCommit[p];
        switch (action.kind) {
            case ActionKind::Fold: {
                TreeNode& node = tree_.nodes[index];
                node.kind = NodeKind::Fold;
                node.player = static_cast<std::int8_t>(p);
                node.street = static_cast<std::int8_t>(s.street);
                node.committed = s.committed;
                return;
            }
            case ActionKind::Check:
                // Player 0 acts first on every street, so a check by player 1 can only follow a
                // check by player 0 and closes the street.
                if (p == 0) {
                    s.toAct = 1;
                    expandDecision(index, s);
                } else {
                    endStreet(index, s);
                }
                return;
            case ActionKind::Call:
                s.committed[p] += toCall;
                s.streetCommit[p] += toCall;
                endStreet(index, s);
                return;
            case ActionKind::Bet:
            case ActionKind::Raise:
            case ActionKind::Allin: {
                const int total = action.amount;  // street total (a bet starts from 0)
                const int add = total - s.streetCommit[p];
                s.committed[p] += add;
                s.streetCommit[p] = total;
                // The amount by which the new total exceeds the opponent's: a raise to 150 over a
                // bet of 50 gives 100, the minimum increment for the next raise. For a first bet
                // it is the whole bet.
                s.lastIncrement = total - s.streetCommit[q];
                s.bets += 1;
                s.toAct = q;
                expandDecision(index, s);
                return;
            }
        }
    }

    void endStreet(int index, const BettingState& s) {
        TreeNode& node = tree_.nodes[index];
        node.street = static_cast<std::int8_t>(s.street);
        node.committed = s.committed;
        // Commitments are equal when a street ends, so no betting is possible once a stack is
        // empty. The hand goes straight to showdown, and the node's street may then be earlier
        // than the river.
        const bool allIn = stackLeft(s, 0) == 0 || stackLeft(s, 1) == 0;
        if (s.street == kRiver || allIn) {
            node.kind = NodeKind::Showdown;
            return;
        }
        const int childIndex = static_cast<int>(tree_.nodes.size());
        node.kind = NodeKind::Chance;
        node.firstChild = childIndex;
        node.childCount = 1;
        // Copied while the reference is still valid, since the segment number is needed after the
        // push below.
        const int parentSegment = node.segment;
        TreeNode child;
        child.parent = index;
        tree_.nodes.push_back(child);  // invalidates `node`
        startSegment(childIndex, s.street + 1, parentSegment);
        // Only the total commitments carry over; street commitments, bet count and last increment
        // restart at zero and player 0 acts first.
        BettingState next;
        next.street = s.street + 1;
        next.committed = s.committed;
        expandDecision(childIndex, next);
    }

    const TreeConfig& config_;
    const SizeTable& sizes_;
    GameTree tree_;
};

}  // namespace

// The names are indexed by the enum value, so their order must follow ActionKind.
std::string actionText(const TreeAction& action) {
    static constexpr const char* kNames[] = {"Fold", "Check", "Call", "Bet", "Raise", "Allin"};
    return std::string(kNames[static_cast<int>(action.kind)]) + ":" + std::to_string(action.amount);
}

int GameTree::decisionNodeCount() const {
    int count = 0;
    for (const TreeSegment& s : segments) count += static_cast<int>(s.decisionNodes.size());
    return count;
}

SizeTable parseSizeTable(const TreeConfig& config) {
    SizeTable table;
    for (int street = 0; street < 3; ++street) {
        for (int player = 0; player < 2; ++player) {
            table[street][player].bet = parseBetSizes(config.sizes[street][player].bet);
            table[street][player].raise = parseBetSizes(config.sizes[street][player].raise);
        }
    }
    return table;
}

GameTree buildGameTree(const TreeConfig& config, const SizeTable& sizes, int firstStreet) {
    return TreeBuilder(config, sizes).build(firstStreet);
}

}  // namespace natives
