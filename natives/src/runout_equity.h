// Showdowns before the river, averaged over every runout. For a board of
// three or four cards it holds, for each OOP hand and each IP hand, the half
// wins of the OOP hand (a win counts 2, a tie 1) summed over every runout
// that misses both hands. The value of an all-in showdown is then one
// matrix-vector product instead of a strength sweep per runout.
#pragma once

#include <cstdint>
#include <vector>

#include "board_contexts.h"
#include "hands.h"
#include "showdown.h"

namespace natives {

struct RunoutEquity {
    int runouts = 0;  // runouts that miss a pair of hands: 44 after the turn, 990 after the flop
    int columns = 0;  // IP hands
    // [oop * columns + ip]; 0 when the hands share a card. At most 2 * runouts: a byte each after the turn
    // (`byteHalfWins`), two bytes after the flop (`halfWins`).
    std::vector<std::uint8_t> byteHalfWins;
    std::vector<std::uint16_t> halfWins;

    bool empty() const { return halfWins.empty() && byteHalfWins.empty(); }
    std::size_t bytes() const { return byteHalfWins.size() + halfWins.size() * sizeof(std::uint16_t); }
};

// One table per context; a context gets its table when its street is in
// `streets` (before the river) and the tables together stay within
// `byteBudget`, otherwise it stays empty. Built in parallel over contexts.
std::vector<RunoutEquity> makeRunoutEquities(const BoardContexts& contexts, const PrivateHands& hands,
                                             const std::vector<RiverBoardHands>& riverBoards,
                                             const std::vector<bool>& streets, std::size_t byteBudget);

// Bytes the tables of makeRunoutEquities with the same arguments take.
std::size_t runoutEquityBytes(const BoardContexts& contexts, const PrivateHands& hands,
                              const std::vector<bool>& streets, std::size_t byteBudget);

// For each job: out[h] = sum over compatible o of oppReach[o] * (payoff of h
// against o averaged over the runouts), for every hand of `player`; hands
// that touch `board` get 0. The payoff of a tie must be the mean of a win and
// a loss. The jobs share one pass over the table.
void runoutShowdownValues(const RunoutEquity& equity, const PrivateHands& hands, CardMask board, int player,
                          const ShowdownJob* jobs, int count);

}  // namespace natives
