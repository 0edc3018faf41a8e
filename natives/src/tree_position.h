// A position in the solved game as the user sees it: a node of the public
// tree, the real board so far, and how it maps onto the stored boards (a
// card solved through an isomorphic one puts a suit permutation between
// the real cards and the stored ones).
#pragma once

#include <vector>

#include "game.h"

namespace natives {

struct PathStep {
    int node = 0;
    int context = 0;
    SuitPermutation toStored = kIdentitySuits;
    int action = -1;  // decision nodes
    Card card = 0;    // chance nodes (the real card)
};

struct TreePosition {
    int node = 0;
    int context = 0;
    SuitPermutation toStored = kIdentitySuits;  // real suit -> stored suit
    std::vector<Card> dealt;                    // real cards dealt since the spot's board
    std::vector<PathStep> path;

    void reset() { *this = TreePosition{}; }
};

// Throw SolverError when the move is not possible.
void playAction(const Game& game, TreePosition& position, int index);
void dealCard(const Game& game, TreePosition& position, Card card);

// The steps from the root to a position: action indices, and -1 - card for each dealt card.
std::vector<int> positionLine(const TreePosition& position);

// Position of each real hand in the stored numbering.
std::vector<int> storedHandOrder(const Game& game, const TreePosition& position, int player);

}  // namespace natives
