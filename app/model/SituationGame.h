#pragma once

// The game of a presolved situation, exactly as the analysis tab would solve that situation's line:
// single-raised pot, the opener raises to the range library's size and the big blind calls; 3-bet pot,
// the big blind 3-bets to the library's size and the opener calls. The caller's range loses the classes it
// never calls when the settings say so, as the tab's does; the pot and stack follow the line. The
// situation's tag names the game: the presolve build writes into the folder of that tag, and the
// similar-flop search offers only folders whose tag is the one their situation has now.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "model/RangeCardFrequency.h"
#include "model/table_position.h"
#include "model/tables.h"

class SolverBuilder;

struct SituationGame {
    QList<RangeCardFrequency> bbRange;
    QList<RangeCardFrequency> ipRange;
    // The line's pot and the stack behind at the flop, in big blinds.
    double pot = 0;
    double behind = 0;
};

// Which of the two ranges the library lacks.
enum class SituationRangeMissing { None, BigBlind, InPosition };

struct SituationGameResult {
    std::optional<SituationGame> game;
    SituationRangeMissing missing = SituationRangeMissing::None;
};

// The game of (table, stack depth, match type, in-position seat, single-raised or 3-bet pot) with the
// shipped or the user's range library and the current settings.
QCoro::Task<SituationGameResult> situationGame(int maxPlayer, MatchType matchType, int maxBB, TablePosition ipPos,
                                               bool is3bet);

// Puts the game's ranges and line into the builder (board, sizes and the rest come from the settings).
void applySituationGame(SolverBuilder& builder, const SituationGame& game, TablePosition ipPos, int maxBB,
                        MatchType matchType);

// "g" and eight hex digits of the key of everything that makes the game except the board (ranges, pot,
// stack, sizes, rake, target); none when the library lacks a range of the situation.
QCoro::Task<std::optional<QString>> situationTag(int maxPlayer, MatchType matchType, int maxBB, TablePosition ipPos,
                                                 bool is3bet);
