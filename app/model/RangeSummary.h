#pragma once

// A seat's range at a node in figures: how much of it takes each action and what those hands are worth,
// the range as a whole, and the range split into hand categories on the board. Combos are the hands' own
// reach at the node summed (a hand that always gets here counts 1); shares and mixes are of combos; EV and EQ
// are averaged with the weight the solver averages by (the reach times the opponent's hands it meets).

#include <QList>
#include <QString>
#include <QStringList>

#include "model/HandCategories.h"
#include "solver/Solver.h"

// One action of the player to act: the combos taking it, their share of the range, their average EV.
struct ActionShareRow {
    QString action;
    double combos = 0;
    double share = 0;  // 0..1
    double ev = 0;     // the action's average EV for the hands taking it, big blinds
};

struct RangeSummary {
    QList<ActionShareRow> actions;  // empty for the player not to act
    double combos = 0;
    double eq = 0;   // 0..1
    double ev = 0;   // big blinds
    double eqr = 0;  // ev / (pot * eq)
};

// One hand category of the range: combos, share of the range, the share of the category's combos taking each
// action (for the player to act, in action order) and its average equity.
struct CategoryRow {
    HandCategory category;
    double combos = 0;
    double share = 0;
    QList<double> mix;
    double eq = 0;

    QString name() const { return categoryName(category); }
};

// The summary of the seat's details at a node; `pot` is the node's pot in big blinds (what EQR measures EV
// against); `actions` are the node's actions when the seat is to act, else empty.
RangeSummary summarizeRange(const RangeDetails& details, const QStringList& actions, double pot);

// The categories of the seat's range on the board that hold any combos: made categories in their order, then
// draws.
QList<CategoryRow> categorizeRange(const RangeDetails& details, const QStringList& actions,
                                   const QList<CardItem>& board);
