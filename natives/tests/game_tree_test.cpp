// Tree rules: sizes, rounding, minimum raise, all-in conversion, merging,
// the raise cap, and the headline flop tree.
#include "game_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace natives {
namespace {

// Every street and both players get the same bet and raise texts, so a case's result doesn't
// depend on who acts or on which street. The remaining fields keep their defaults until with()
// sets them.
TreeConfig treeConfig(int pot, int stack, const std::string& bet, const std::string& raise) {
    TreeConfig config;
    config.startingPot = pot;
    config.effectiveStack = stack;
    for (auto& street : config.sizes) {
        for (auto& player : street) player = StreetSizes{bet, raise};
    }
    return config;
}

// Action texts at the node reached by playing `path` (action indices) from the root.
std::vector<std::string> actionsAfter(const GameTree& tree, const std::vector<int>& path) {
    // Node 0 is the root. A node's children lie side by side from firstChild, in the order of its
    // actions, so action i leads to node firstChild + i.
    int node = 0;
    for (int index : path) {
        const TreeNode& n = tree.nodes[node];
        // These are EXPECT checks because gtest's fatal ASSERT needs a function returning void. A
        // wrong path is recorded as a failure and the walk goes on.
        EXPECT_EQ(n.kind, NodeKind::Decision);
        EXPECT_LT(index, n.childCount);
        node = n.firstChild + index;
    }
    const TreeNode& n = tree.nodes[node];
    std::vector<std::string> texts;
    // A path that ends on a chance, fold or showdown node yields a marker text, which matches no
    // expected list and so fails with a readable message.
    if (n.kind != NodeKind::Decision) return {"not a decision"};
    for (int i = 0; i < n.childCount; ++i) texts.push_back(actionText(tree.action(n, i)));
    return texts;
}

// The indices in path count the actions left after dropping and merging, so a change to the sizes
// of an earlier node can shift them.
struct RuleCase {
    const char* name;
    TreeConfig config;
    int firstStreet;
    std::vector<int> path;
    std::vector<std::string> expected;
};

// Takes the config by value, so the caller's copy keeps its own settings.
TreeConfig with(TreeConfig config, double threshold, bool addAllin = true, int cap = 4) {
    config.allinThreshold = threshold;
    config.addAllin = addAllin;
    config.raiseCap = cap;
    return config;
}

TEST(GameTreeRules, ActionsFollowTheSizingRules) {
    // Call shows the chips added, Raise the player's total for the street. With pot 10 and a bet
    // of 10, calling makes the pot 30, so a 50% raise is 10 + 15 = 25, while 10% adds only 3, less
    // than the last increment of 10, and is dropped. In the last case the bet of 10 is raised to
    // 40: calling costs 30 and makes the pot 90, so a 100% raise totals 40 + 90 = 130. With a cap
    // of 2, that bet and raise already use it up, and even the added all-in disappears.
    const std::vector<RuleCase> cases = {
        {"pot-sized bet and all-in",
         with(treeConfig(10, 95, "100%", "50%"), 1.0),
         kFlop,
         {},
         {"Check:0", "Bet:10", "Allin:95"}},
        {"raise is call plus share of the pot after calling",
         with(treeConfig(10, 95, "100%", "50%"), 1.0),
         kFlop,
         {1},
         {"Fold:0", "Call:10", "Raise:25", "Allin:95"}},
        {"after a check only check or bet",
         with(treeConfig(10, 95, "100%", "50%"), 1.0),
         kFlop,
         {0},
         {"Check:0", "Bet:10", "Allin:95"}},
        {"percentages round to the nearest chip",
         with(treeConfig(10, 95, "33%,35%", ""), 1.0, false),
         kRiver,
         {},
         {"Check:0", "Bet:3", "Bet:4"}},
        {"raise below the last increment is dropped",
         with(treeConfig(10, 95, "100%", "10%,50%"), 1.0, false),
         kRiver,
         {1},
         {"Fold:0", "Call:10", "Raise:25"}},
        {"size at or above the stack becomes all-in and merges",
         with(treeConfig(10, 20, "200%,300%,a", ""), 1.0),
         kRiver,
         {},
         {"Check:0", "Allin:20"}},
        {"threshold turns a large commitment into all-in",
         with(treeConfig(10, 100, "100%,700%", ""), 0.67, false),
         kRiver,
         {},
         {"Check:0", "Bet:10", "Allin:100"}},
        {"equal amounts merge",
         with(treeConfig(10, 100, "50%,50%", ""), 1.0, false),
         kRiver,
         {},
         {"Check:0", "Bet:5"}},
        {"no all-in when add_allin is off",
         with(treeConfig(10, 95, "100%", ""), 1.0, false),
         kRiver,
         {},
         {"Check:0", "Bet:10"}},
        {"at the raise cap only fold and call remain",
         with(treeConfig(10, 1000, "100%", "100%"), 1.0, true, 2),
         kRiver,
         {1, 2},
         {"Fold:0", "Call:30"}},
        {"raise totals count the whole street",
         with(treeConfig(10, 1000, "100%", "100%"), 1.0, false),
         kRiver,
         {1, 2},
         {"Fold:0", "Call:30", "Raise:130"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameTree tree = buildGameTree(c.config, parseSizeTable(c.config), c.firstStreet);
        EXPECT_EQ(actionsAfter(tree, c.path), c.expected);
    }
}

TEST(GameTreeRules, StreetEndsOnCallOrTwoChecks) {
    // With no raise sizes and no all-in, the root has only check and bet, and a bet can only be
    // folded to or called, which fixes the child offsets used below.
    const TreeConfig config = with(treeConfig(10, 95, "100%", ""), 1.0, false);
    const GameTree tree = buildGameTree(config, parseSizeTable(config), kTurn);
    const TreeNode& root = tree.nodes[0];
    const TreeNode& checkCheck = tree.nodes[tree.nodes[root.firstChild].firstChild];
    EXPECT_EQ(checkCheck.kind, NodeKind::Chance);
    const TreeNode& betNode = tree.nodes[root.firstChild + 1];
    const TreeNode& call = tree.nodes[betNode.firstChild + 1];
    EXPECT_EQ(call.kind, NodeKind::Chance);
    // Committed chips leave out the starting pot of 10: each player has put in just the bet.
    EXPECT_EQ(call.committed, (std::array<int, 2>{10, 10}));
    const TreeNode& fold = tree.nodes[betNode.firstChild];
    EXPECT_EQ(fold.kind, NodeKind::Fold);
    // The player stored on a fold node is the one who folded, here the player facing the root's
    // bet.
    EXPECT_EQ(fold.player, 1);
    // the river below the turn call is a new segment whose first decision is OOP's
    const TreeNode& river = tree.nodes[call.firstChild];
    EXPECT_EQ(river.kind, NodeKind::Decision);
    EXPECT_EQ(river.player, 0);
    EXPECT_EQ(tree.segments[river.segment].street, kRiver);
}

// After a first bet of 10 the raises go 25, 55, then all-in. That side has three nodes facing 10,
// 25 and 55, three facing the all-in over each, and one facing an immediate all-in: 7 decisions.
// Two sides plus the root and the node after a check give 16. Each side also has 3 ordinary calls
// and 4 called all-ins, so with check-check there are 15 lines, 8 of them all-in.
TEST(GameTreeRules, HeadlineFlopTreeHasSixteenDecisionsAndFifteenLinesIntoTheTurn) {
    const TreeConfig config = with(treeConfig(10, 95, "100%", "50%"), 1.0);
    const GameTree tree = buildGameTree(config, parseSizeTable(config), kFlop);
    int flopDecisions = 0;
    int intoTurn = 0;
    int allInCalled = 0;
    for (const TreeNode& node : tree.nodes) {
        if (node.street != kFlop) continue;
        if (node.kind == NodeKind::Decision) ++flopDecisions;
        if (node.kind == NodeKind::Chance) ++intoTurn;
        // A called all-in leaves nothing to decide, so it goes straight to a showdown node that
        // still carries the flop as its street. It counts as a line into the turn as well.
        if (node.kind == NodeKind::Showdown) {
            ++intoTurn;
            ++allInCalled;
            EXPECT_EQ(node.committed, (std::array<int, 2>{95, 95}));
        }
    }
    EXPECT_EQ(flopDecisions, 16);
    EXPECT_EQ(intoTurn, 15);
    EXPECT_EQ(allInCalled, 8);
    // Segment 0 covers the play before the next card, so its list must agree with the count by
    // street.
    EXPECT_EQ(static_cast<int>(tree.segments[0].decisionNodes.size()), 16);
}

}  // namespace
}  // namespace natives
