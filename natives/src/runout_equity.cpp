#include "runout_equity.h"

#include <cstring>

#include "parallel.h"
#include "scratch_arena.h"

namespace natives {
namespace {

typedef std::uint16_t HalfWins8 __attribute__((vector_size(16)));
typedef float Floats8 __attribute__((vector_size(32)));

// sum over i of row[i] * x[i], with four independent sums of eight lanes.
float dot(const std::uint16_t* row, const float* x, int n) {
    Floats8 sum[4] = {};
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int part = 0; part < 4; ++part) {
            HalfWins8 w;
            Floats8 v;
            std::memcpy(&w, row + i + 8 * part, sizeof w);
            std::memcpy(&v, x + i + 8 * part, sizeof v);
            sum[part] += __builtin_convertvector(w, Floats8) * v;
        }
    }
    const Floats8 all = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    float total = 0;
    for (int lane = 0; lane < 8; ++lane) total += all[lane];
    for (; i < n; ++i) total += static_cast<float>(row[i]) * x[i];
    return total;
}

void fillTable(const BoardContext& context, const PrivateHands& hands,
               const std::vector<RiverBoardHands>& riverBoards, RunoutEquity& table) {
    const int rows = hands.players[0].size();
    const int columns = hands.players[1].size();
    const int divisor = BoardContexts::dealWeightDivisor(static_cast<int>(context.cards.size()));
    table.runouts = context.cards.size() == 4 ? divisor : divisor * (divisor - 1) / 2;
    table.columns = columns;
    table.halfWins.assign(static_cast<std::size_t>(rows) * columns, 0);
    for (const int b : context.runoutBoards) {
        const RiverBoardHands& board = riverBoards[b];
        const std::vector<ShowdownEntry>& oop = board.sorted[0];
        const std::vector<ShowdownEntry>& ip = board.sorted[1];
        for (std::size_t i = 0; i < oop.size(); ++i) {
            std::uint16_t* row = table.halfWins.data() + static_cast<std::size_t>(oop[i].hand) * columns;
            const int weakerEnd = board.weakerEnd[0][i];
            const int strongerBegin = board.strongerBegin[0][i];
            for (int j = 0; j < weakerEnd; ++j) row[ip[j].hand] += 2;
            for (int j = weakerEnd; j < strongerBegin; ++j) row[ip[j].hand] += 1;
        }
    }
    // The runouts above counted pairs of hands that share a card as well.
    for (int h = 0; h < rows; ++h) {
        std::uint16_t* row = table.halfWins.data() + static_cast<std::size_t>(h) * columns;
        const Hand hand = hands.players[0].hands[h];
        for (const Card card : {hand.high, hand.low}) {
            for (const int o : hands.players[1].withCard[card]) row[o] = 0;
        }
    }
}

std::size_t tableBytes(const PrivateHands& hands) {
    return static_cast<std::size_t>(hands.players[0].size()) *
           static_cast<std::size_t>(hands.players[1].size()) * sizeof(std::uint16_t);
}

// The contexts that get a table: those of the streets asked for, in context order, while the budget lasts.
std::vector<int> tableContexts(const BoardContexts& contexts, const PrivateHands& hands,
                               const std::vector<bool>& streets, std::size_t byteBudget) {
    std::vector<int> chosen;
    std::size_t bytes = 0;
    for (std::size_t c = 0; c < contexts.contexts.size(); ++c) {
        const int street = contexts.contexts[c].street;
        if (street >= static_cast<int>(streets.size()) || !streets[street] || street >= 2) continue;
        if (bytes + tableBytes(hands) > byteBudget) break;
        bytes += tableBytes(hands);
        chosen.push_back(static_cast<int>(c));
    }
    return chosen;
}

}  // namespace

std::vector<RunoutEquity> makeRunoutEquities(const BoardContexts& contexts, const PrivateHands& hands,
                                             const std::vector<RiverBoardHands>& riverBoards,
                                             const std::vector<bool>& streets, std::size_t byteBudget) {
    std::vector<RunoutEquity> tables(contexts.contexts.size());
    const std::vector<int> chosen = tableContexts(contexts, hands, streets, byteBudget);
    parallelFor(std::size_t{0}, chosen.size(), [&](std::size_t k) {
        fillTable(contexts.contexts[chosen[k]], hands, riverBoards, tables[chosen[k]]);
    });
    return tables;
}

std::size_t runoutEquityBytes(const BoardContexts& contexts, const PrivateHands& hands,
                              const std::vector<bool>& streets, std::size_t byteBudget) {
    return tableContexts(contexts, hands, streets, byteBudget).size() * tableBytes(hands);
}

void runoutShowdownValues(const RunoutEquity& equity, const PrivateHands& hands, CardMask board, int player,
                          const float* oppReach, const ShowdownPayoff& payoff, float* out) {
    const PlayerHands& own = hands.players[player];
    const int n = own.size();
    const int m = hands.players[1 - player].size();
    ScratchScope scope;
    float* compatible = scope.floats(n);
    foldValues(hands, player, oppReach, 1.0, compatible);
    // Against one opponent hand: lose + (win - lose) * halfWins / (2 * runouts).
    const float lose = static_cast<float>(payoff.lose);
    const float win = static_cast<float>(payoff.win);
    const float perHalfWin = static_cast<float>((payoff.win - payoff.lose) / (2.0 * equity.runouts));
    const std::uint16_t* table = equity.halfWins.data();
    if (player == 0) {
        for (int h = 0; h < n; ++h) {
            out[h] = lose * compatible[h] + perHalfWin * dot(table + static_cast<std::size_t>(h) * m, oppReach, m);
        }
    } else {
        // The IP hand's half wins are 2 * runouts minus the OOP hand's.
        float* oopHalfWins = scope.floats(n);
        std::fill(oopHalfWins, oopHalfWins + n, 0.0f);
        for (int o = 0; o < m; ++o) {
            const float r = oppReach[o];
            if (r == 0.0f) continue;
            const std::uint16_t* row = table + static_cast<std::size_t>(o) * n;
            for (int h = 0; h < n; ++h) oopHalfWins[h] += r * static_cast<float>(row[h]);
        }
        for (int h = 0; h < n; ++h) out[h] = win * compatible[h] - perHalfWin * oopHalfWins[h];
    }
    for (int c = 0; c < kCardCount; ++c) {
        if (!(board & cardBit(static_cast<Card>(c)))) continue;
        for (const int h : own.withCard[c]) out[h] = 0.0f;
    }
}

}  // namespace natives
