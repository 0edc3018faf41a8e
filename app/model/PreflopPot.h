#pragma once

// The chips of a preflop action line: what each seat has put in, the pot and the stack the last two
// players carry to the flop. The blinds (0.5 and 1 big blind) are in from the start and stay in the pot
// when their seat folds; a raise puts its seat's total in at the size the range library gives for that
// decision, a call matches the largest total so far, an all-in puts in the whole table depth. No seat puts
// in more than the table depth. Amounts are in big blinds.

#include <QList>
#include <map>

#include "model/table_position.h"
#include "model/tables.h"

// One decision of the line, in the order the seats acted.
struct PreflopStep {
    TablePosition seat = TablePosition::UTG;
    PreflopActionType action = PreflopActionType::Fold;
    // For a raise: the seat's total after it, in big blinds, as the range library sizes the decision.
    double raiseTo = 0;
};

struct PreflopChips {
    std::map<TablePosition, double> committed;
    double pot = 0;

    // What the seat has put in (0 for a seat that never acted and posted no blind).
    double committedBy(TablePosition seat) const;
    // The stack behind for a heads-up flop between the two seats: the table depth less the larger of
    // their two totals.
    double behind(double tableDepth, TablePosition a, TablePosition b) const;
};

inline constexpr double kSmallBlind = 0.5;
inline constexpr double kBigBlind = 1.0;

// Plays the steps from the blinds. A raise to no more than the current total (a size the library does not
// know) raises to twice the current total instead, the smallest raise a player can make.
PreflopChips chipsOfLine(const QList<PreflopStep>& steps, double tableDepth);
