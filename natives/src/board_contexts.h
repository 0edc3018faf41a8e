// The boards the solver keeps storage for. Context 0 is the spot's board;
// every context before the river has one child context per canonical next
// card. A next card that a suit swap maps onto an already present card
// (the swap must keep the starting board, every dealt card and both ranges
// unchanged) is not stored: it is solved through its canonical card with the
// suits swapped (suit isomorphism).
#pragma once

#include <array>
#include <vector>

#include "hands.h"
#include "natives/cards.h"
#include "natives/range.h"

namespace natives {

struct CanonicalOutcome {
    Card card;
    int context;  // child context
};

struct IsomorphicOutcome {
    Card card;
    int canonical;  // index into BoardContext::outcomes
    int swap;       // index into BoardContexts::swaps: maps the canonical card onto this one
};

struct BoardContext {
    CardMask board = 0;
    std::vector<Card> cards;  // board cards in dealing order
    int street = 0;
    int indexInStreet = 0;
    int parent = -1;
    std::vector<CanonicalOutcome> outcomes;     // next cards with their own storage
    std::vector<IsomorphicOutcome> images;      // next cards solved through a canonical one
    std::array<int, kCardCount> outcomeOfCard;  // index into outcomes or -1
    std::array<int, kCardCount> imageOfCard;    // index into images or -1
    std::vector<int> runoutBoards;              // river board numbers of every way to finish the board
};

struct SuitSwap {
    SuitPermutation perm;
    std::array<std::vector<int>, 2> handPerm;  // per player: position -> position of the swapped hand
};

struct BoardContexts {
    std::vector<BoardContext> contexts;
    std::array<int, 3> countPerStreet{};
    std::vector<SuitSwap> swaps;
    std::vector<CardMask> riverBoards;  // every five-card board reachable from the spot
    int firstStreet = 0;

    // Number of possible next cards for a hand pair: the deck minus the board and four private cards.
    static int dealWeightDivisor(int boardSize) { return kCardCount - boardSize - 4; }
};

BoardContexts makeBoardContexts(const std::vector<Card>& board, const RangeWeights& oop,
                                const RangeWeights& ip, const PrivateHands& hands, bool useIsomorphism);

}  // namespace natives
