// Terminal values in time linear in the number of hands.
//
// A value vector holds, for every hand h of one player, the sum over the
// opponent's hands o that share no card with h (and with the board) of
// reach(o) * payoff(h, o). Card removal is handled by inclusion-exclusion:
// the total opponent reach, minus the reach of the hands holding either card
// of h, plus the reach of the very same hand (subtracted twice). Showdowns
// walk both players' hands in strength order, so the reach of all weaker (or
// stronger) opponent hands is a running sum.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board_contexts.h"
#include "hands.h"

namespace natives {

struct ShowdownEntry {
    std::uint16_t hand;  // position in the player's hand list
    Card high;
    Card low;
};

// Both players' hands that do not touch one five-card board, weakest first
// (equal strengths in hand-list order), and for each entry the range of
// opponent entries it beats and loses to. Solution files keep river
// strategies in this order, so it must not change.
struct RiverBoardHands {
    std::array<std::vector<ShowdownEntry>, 2> sorted;
    std::array<std::vector<std::uint16_t>, 2> weakerEnd;  // opponent entries [0, weakerEnd) are weaker
    std::array<std::vector<std::uint16_t>, 2>
        strongerBegin;  // opponent entries [strongerBegin, end) are stronger
    std::array<std::vector<std::uint16_t>, 2>
        blocked;  // hands (positions in the hand list) touching the board
    // Per entry, the opponent entry holding the same two cards; the opponent's entry count when there is
    // none.
    std::array<std::vector<std::uint16_t>, 2> sameInOpponent;
    // Per entry, for its high and its low card, the last opponent entry before weakerEnd and before
    // strongerBegin holding that card, as a slot 2j (the card is entry j's high card) or 2j + 1 (low
    // card); 2 * (opponent entries) when there is none. Order: weaker high, weaker low, stronger high,
    // stronger low.
    std::array<std::vector<std::array<std::uint16_t, 4>>, 2> cardSlots;
};

// A vector over a player's hand list in a board's numbering (`entries`: RiverBoardHands::sorted of that
// player): to[i] = from[entries[i].hand].
inline void toBoardOrder(const std::vector<ShowdownEntry>& entries, const float* from, float* to) {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) to[i] = from[entries[i].hand];
}

// And back into the hand list's numbering, the hands that touch the board getting `blockedValue`.
inline void toListOrder(const RiverBoardHands& board, int player, const float* from, float blockedValue,
                        float* to) {
    const std::vector<ShowdownEntry>& entries = board.sorted[player];
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) to[entries[i].hand] = from[i];
    for (const std::uint16_t h : board.blocked[player]) to[h] = blockedValue;
}

// Evaluates every hand on every river board of the spot (in parallel).
std::vector<RiverBoardHands> rankRiverBoards(const BoardContexts& contexts, const PrivateHands& hands);

// Payoffs of one showdown terminal for the player whose values are computed.
struct ShowdownPayoff {
    double win = 0;
    double lose = 0;
    double tie = 0;
};

// out[h] = payoff * (opponent reach compatible with h), for every hand of `player`.
void foldValues(const PrivateHands& hands, int player, const float* oppReach, double payoff, float* out);

// out[h] += scale * sum over compatible o of reach(o) * payoff(h, o) on one river board.
// Hands that touch the board get nothing added.
void addShowdownValues(const RiverBoardHands& board, const PrivateHands& hands, int player,
                       const float* oppReach, const ShowdownPayoff& payoff, double scale, float* out);

// One showdown terminal of a batch: the opponent's reach there, the payoffs
// and the value vector the values are written to. With `compatibleOut` the
// batch also writes the opponent reach compatible with each hand there: the
// values of a fold with the same reach and payoff 1, which come free.
struct ShowdownJob {
    const float* oppReach;
    ShowdownPayoff payoff;
    float* out;
    float* compatibleOut = nullptr;
};

// The values of many showdown terminals on the same river board (what
// addShowdownValues with scale 1 adds to a zero vector), written to each
// job's `out`. The sweeps run over all terminals side by side, so the
// running sums of different terminals fill the lanes of one vector.
void setShowdownValues(const RiverBoardHands& board, int player, const ShowdownJob* jobs, int count);

// Asks the processor to start loading what the river traversals of `player` read of a board.
void prefetchRiverBoard(const RiverBoardHands& board, int player);

// The same in the board's own numbering, which the river storage and the river traversals use: each job's
// reach is over the opponent's entries of `board.sorted`, its values (and compatible reach) over the
// player's entries.
void setSortedShowdownValues(const RiverBoardHands& board, int player, const ShowdownJob* jobs, int count);

}  // namespace natives
