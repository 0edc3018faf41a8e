/*
 * Builds win tables for boards before the river and turns them into showdown values. fillTable
 * adds up, over the river boards of one context, how often each OOP hand beats or ties each IP
 * hand; runoutShowdownValues later multiplies that table by the opponent's reach. tableContexts
 * decides which contexts get a table, and both the builder and the byte count go through it, so
 * they agree. Cells are bytes for four-card boards and 16-bit otherwise, and the one filled vector
 * tells the reader which it is. Just the OOP side is stored; IP values follow from it by
 * complement.
 */
#include "runout_equity.h"

#include <algorithm>
#include <cstring>

#include "parallel.h"
#include "scratch_arena.h"

namespace natives {
namespace {

// Filled through memcpy in dotFloats, so the inputs need no 32-byte alignment.
typedef float Floats8 __attribute__((vector_size(32)));

// sum over i of a[i] * b[i], with four independent sums of eight lanes.
float dotFloats(const float* a, const float* b, int n) {
    // Four separate sums keep one addition from waiting for the previous one. With n = 70 the
    // vector loop covers 64 elements in two rounds and the scalar loop below takes the last 6.
    Floats8 sum[4] = {};
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int part = 0; part < 4; ++part) {
            Floats8 u;
            Floats8 v;
            std::memcpy(&u, a + i + 8 * part, sizeof u);
            std::memcpy(&v, b + i + 8 * part, sizeof v);
            sum[part] += u * v;
        }
    }
    const Floats8 all = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    float total = 0;
    for (int lane = 0; lane < 8; ++lane) total += all[lane];
    for (; i < n; ++i) total += a[i] * b[i];
    return total;
}

// Whether the half wins on a board of `cards` cards fit a byte: after the turn, at most 2 * 44.
bool byteTable(int cards) {
    // With three cards the bound is 2 * 990 = 1980, which needs the 16-bit table.
    return cards == 4;
}

template <class T>
void fillTable(const BoardContext& context, const PrivateHands& hands,
               const std::vector<RiverBoardHands>& riverBoards, RunoutEquity& table,
               std::vector<T>& halfWins) {
    const int rows = hands.players[0].size();
    const int columns = hands.players[1].size();
    // With four cards the divisor is already the number of river cards, 44. With three it is 45
    // for the next card, and the order of the two cards does not matter: 45 * 44 / 2 = 990.
    const int divisor = BoardContexts::dealWeightDivisor(static_cast<int>(context.cards.size()));
    table.runouts = context.cards.size() == 4 ? divisor : divisor * (divisor - 1) / 2;
    table.columns = columns;
    // The cells are accumulated over the runouts, so they must start at 0.
    halfWins.assign(static_cast<std::size_t>(rows) * columns, 0);
    for (const int b : context.runoutBoards) {
        const RiverBoardHands& board = riverBoards[b];
        const std::vector<ShowdownEntry>& oop = board.sorted[0];
        const std::vector<ShowdownEntry>& ip = board.sorted[1];
        for (std::size_t i = 0; i < oop.size(); ++i) {
            // Rows and columns use hand list numbers, not sorted positions, because the sorted
            // order changes from one river board to the next. A hand that touches a board is
            // absent from its sorted lists, so that runout adds nothing to its cells.
            T* row = halfWins.data() + static_cast<std::size_t>(oop[i].hand) * columns;
            // IP entries before weakerEnd lose to this hand, those up to strongerBegin tie, and
            // the rest add nothing. With weakerEnd 3 and strongerBegin 5, entries 0 to 2 get 2 and
            // entries 3 and 4 get 1.
            const int weakerEnd = board.weakerEnd[0][i];
            const int strongerBegin = board.strongerBegin[0][i];
            for (int j = 0; j < weakerEnd; ++j) row[ip[j].hand] += 2;
            for (int j = weakerEnd; j < strongerBegin; ++j) row[ip[j].hand] += 1;
        }
    }
    // The runouts above counted pairs of hands that share a card as well.
    for (int h = 0; h < rows; ++h) {
        // These cells must be 0 because the compatible reach leaves such pairs out; a count left
        // here would add value for a deal that cannot happen.
        T* row = halfWins.data() + static_cast<std::size_t>(h) * columns;
        const Hand hand = hands.players[0].hands[h];
        for (const Card card : {hand.high, hand.low}) {
            for (const int o : hands.players[1].withCard[card]) row[o] = 0;
        }
    }
}

// Must pick the cell size by the same test as makeRunoutEquities, or the budget would not match
// what is allocated. For 1000 hands on each side a table takes 1,000,000 bytes after the turn and
// 2,000,000 after the flop.
std::size_t tableBytes(const PrivateHands& hands, const BoardContext& context) {
    const std::size_t cellBytes =
        byteTable(static_cast<int>(context.cards.size())) ? 1 : sizeof(std::uint16_t);
    return static_cast<std::size_t>(hands.players[0].size()) *
           static_cast<std::size_t>(hands.players[1].size()) * cellBytes;
}

// The contexts that get a table: those of the streets asked for, in context order, while the budget lasts.
std::vector<int> tableContexts(const BoardContexts& contexts, const PrivateHands& hands,
                               const std::vector<bool>& streets, std::size_t byteBudget) {
    std::vector<int> chosen;
    std::size_t bytes = 0;
    for (std::size_t c = 0; c < contexts.contexts.size(); ++c) {
        const int street = contexts.contexts[c].street;
        // The size check comes first so that a short `streets` vector is never indexed past its
        // end.
        if (street >= static_cast<int>(streets.size()) || !streets[street] || street >= 2) continue;
        const std::size_t size = tableBytes(hands, contexts.contexts[c]);
        // Stops at the first table that does not fit instead of looking for a smaller one, so the
        // chosen contexts are a prefix of the eligible ones.
        if (bytes + size > byteBudget) break;
        bytes += size;
        chosen.push_back(static_cast<int>(c));
    }
    return chosen;
}

}  // namespace

std::vector<RunoutEquity> makeRunoutEquities(const BoardContexts& contexts, const PrivateHands& hands,
                                             const std::vector<RiverBoardHands>& riverBoards,
                                             const std::vector<bool>& streets, std::size_t byteBudget) {
    // Sized before the parallel loop, so references into it stay valid; each task writes just the
    // table of its own context and needs no lock.
    std::vector<RunoutEquity> tables(contexts.contexts.size());
    const std::vector<int> chosen = tableContexts(contexts, hands, streets, byteBudget);
    parallelFor(std::size_t{0}, chosen.size(), [&](std::size_t k) {
        const BoardContext& context = contexts.contexts[chosen[k]];
        RunoutEquity& table = tables[chosen[k]];
        if (byteTable(static_cast<int>(context.cards.size()))) {
            fillTable(context, hands, riverBoards, table, table.byteHalfWins);
        } else {
            fillTable(context, hands, riverBoards, table, table.halfWins);
        }
    });
    return tables;
}

std::size_t runoutEquityBytes(const BoardContexts& contexts, const PrivateHands& hands,
                              const std::vector<bool>& streets, std::size_t byteBudget) {
    std::size_t bytes = 0;
    for (const int c : tableContexts(contexts, hands, streets, byteBudget)) {
        bytes += tableBytes(hands, contexts.contexts[c]);
    }
    return bytes;
}

namespace {

template <class T>
void runoutShowdownValues(const RunoutEquity& equity, const T* table, const PrivateHands& hands,
                          CardMask board, int player, const ShowdownJob* jobs, int count) {
    const PlayerHands& own = hands.players[player];
    const int n = own.size();
    const int m = hands.players[1 - player].size();
    ScratchScope scope;
    // Half wins of every hand against each job's reach; the table is read once for all jobs, a row at a time.
    float* halfWins = scope.floats(static_cast<std::size_t>(count) * n);
    // Holds one table row as floats: m of them for an OOP player, n for an IP player.
    float* row = scope.floats(static_cast<std::size_t>(std::max(n, m)));
    if (player == 0) {
        for (int h = 0; h < n; ++h) {
            // A table row belongs to one OOP hand, so for player 0 each result is a dot product of
            // a contiguous row with the reach.
            const T* wins = table + static_cast<std::size_t>(h) * m;
            for (int o = 0; o < m; ++o) row[o] = static_cast<float>(wins[o]);
            for (int t = 0; t < count; ++t) {
                halfWins[static_cast<std::size_t>(t) * n + h] = dotFloats(row, jobs[t].oppReach, m);
            }
        }
    } else {
        // The IP hand's half wins are 2 * runouts minus the OOP hand's: sum the OOP hands' over the columns.
        std::fill(halfWins, halfWins + static_cast<std::size_t>(count) * n, 0.0f);
        // Here the opponent owns the rows. Adding whole rows scaled by reach avoids striding down
        // columns, and a row that no job reaches is not even converted.
        for (int o = 0; o < m; ++o) {
            bool reached = false;
            for (int t = 0; t < count; ++t) reached |= jobs[t].oppReach[o] != 0.0f;
            if (!reached) continue;
            const T* wins = table + static_cast<std::size_t>(o) * n;
            for (int h = 0; h < n; ++h) row[h] = static_cast<float>(wins[h]);
            for (int t = 0; t < count; ++t) {
                const float r = jobs[t].oppReach[o];
                if (r == 0.0f) continue;
                float* sums = halfWins + static_cast<std::size_t>(t) * n;
                for (int h = 0; h < n; ++h) sums[h] += r * row[h];
            }
        }
    }
    float* compatible = scope.floats(n);
    for (int t = 0; t < count; ++t) {
        const ShowdownJob& job = jobs[t];
        // With payoff 1 this gives the reach of the opponent hands that share no card with each
        // own hand. It does not look at the board, so opponent hands touching the board must come
        // with zero reach.
        foldValues(hands, player, job.oppReach, 1.0, compatible);
        // Against one opponent hand: lose + (win - lose) * halfWins / (2 * runouts).
        const float lose = static_cast<float>(job.payoff.lose);
        const float win = static_cast<float>(job.payoff.win);
        // With win 10, lose -10 and 44 runouts, a half win is worth 20 / 88. An OOP hand with 66
        // half wins then gets -10 + 66 * 20 / 88 = 5 per unit of reach.
        const float perHalfWin =
            static_cast<float>((job.payoff.win - job.payoff.lose) / (2.0 * equity.runouts));
        const float* sums = halfWins + static_cast<std::size_t>(t) * n;
        float* out = job.out;
        if (player == 0) {
            for (int h = 0; h < n; ++h) out[h] = lose * compatible[h] + perHalfWin * sums[h];
        } else {
            // Putting 2 * runouts - sums into the formula above turns lose into win and flips the
            // sign.
            for (int h = 0; h < n; ++h) out[h] = win * compatible[h] - perHalfWin * sums[h];
        }
        // The table has only zeros for these hands, but the compatible term would still give them
        // a value, so they are overwritten last.
        for (int c = 0; c < kCardCount; ++c) {
            if (!(board & cardBit(static_cast<Card>(c)))) continue;
            for (const int h : own.withCard[c]) out[h] = 0.0f;
        }
    }
}

}  // namespace

void runoutShowdownValues(const RunoutEquity& equity, const PrivateHands& hands, CardMask board, int player,
                          const ShowdownJob* jobs, int count) {
    // The caller must pass an equity that holds a table; both vectors are empty for a context that
    // got none.
    if (!equity.byteHalfWins.empty()) {
        runoutShowdownValues(equity, equity.byteHalfWins.data(), hands, board, player, jobs, count);
    } else {
        runoutShowdownValues(equity, equity.halfWins.data(), hands, board, player, jobs, count);
    }
}

}  // namespace natives
