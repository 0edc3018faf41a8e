// The public game tree: every betting sequence the tree rules allow, from the
// first street of the spot to the end of the hand. Cards are not part of it:
// a chance node stands for "the next card is dealt" and has one child, the
// first decision of the next street; the solver instantiates the street
// below it once per dealt card (see board_contexts.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "natives/bet_sizes.h"
#include "natives/solver.h"

namespace natives {

inline constexpr int kFlop = 0;
inline constexpr int kTurn = 1;
inline constexpr int kRiver = 2;

enum class ActionKind : std::uint8_t { Fold, Check, Call, Bet, Raise, Allin };

// Amount as in the action text: chips added for Call, the bet for Bet, the
// player's total on this street for Raise and Allin, 0 for Fold and Check.
struct TreeAction {
    ActionKind kind = ActionKind::Check;
    int amount = 0;
};
std::string actionText(const TreeAction& action);  // "Fold:0", "Call:10", "Raise:25", ...

enum class NodeKind : std::uint8_t { Decision, Chance, Fold, Showdown };

struct TreeNode {
    NodeKind kind = NodeKind::Decision;
    std::int8_t player = -1;         // Decision: the player to act; Fold: the player who folded
    std::int8_t street = 0;          // street of the betting that led here (Chance: the street that ended)
    std::array<int, 2> committed{};  // chips each player has put in since the start of the game
    int parent = -1;
    int firstChild = 0;  // children are contiguous: one per action (Decision), one (Chance), none
    int childCount = 0;
    int firstAction = 0;     // Decision: actions[firstAction + i] leads to nodes[firstChild + i]
    int segment = 0;         // the street subtree (flop, one turn tree, one river tree) holding the node
    int indexInSegment = 0;  // Decision: number of the node among the decision nodes of its segment
};

// One street subtree: the decision nodes between two chance nodes.
struct TreeSegment {
    int street = 0;
    int root = 0;
    int parentSegment = -1;  // the segment whose chance node leads here
    std::vector<int> decisionNodes;
    // River segments only (no street follows, so nothing interleaves): all their nodes, terminals
    // included, are the numbers [root, nodeEnd), every parent before its children.
    int nodeEnd = 0;
};

struct StreetSizeLists {
    std::vector<BetSize> bet;
    std::vector<BetSize> raise;
};
using SizeTable = std::array<std::array<StreetSizeLists, 2>, 3>;  // [street][player]

struct GameTree {
    std::vector<TreeNode> nodes;  // nodes[0] is the root
    std::vector<TreeAction> actions;
    std::vector<TreeSegment> segments;
    int firstStreet = kFlop;

    const TreeAction& action(const TreeNode& node, int i) const { return actions[node.firstAction + i]; }
    int decisionNodeCount() const;
};

// Parses the size texts of the configuration (SolverError on bad text).
SizeTable parseSizeTable(const TreeConfig& config);

// Builds the tree for a spot starting on `firstStreet` (kFlop, kTurn or kRiver).
GameTree buildGameTree(const TreeConfig& config, const SizeTable& sizes, int firstStreet);

}  // namespace natives
