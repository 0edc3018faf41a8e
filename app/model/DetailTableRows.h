#pragma once

// The rows of the postflop detail table: one per single two-card hand of the acting seat, built once per
// node and seat and kept in the tab, filtered by one hand class and sorted by the table's own press rule
// (one press counter per seat shared by all columns, so the direction alternates with every press).

#include <QList>
#include <QString>
#include <optional>

#include "model/RangeCardFrequency.h"
#include "model/table_position.h"
#include "solver/SolverValues.h"

class TabData;

// The fixed columns, followed by two columns per node action: its frequency, then its EV.
enum class DetailColumn { Hand = 0, Strategy = 1, EQ = 2, EV = 3, EQR = 4 };
inline constexpr int kFirstActionColumn = 5;
inline constexpr int kColumnsPerAction = 2;

// The node action a column belongs to, and whether it is the action's EV column.
struct DetailActionColumn {
    int action = 0;
    bool ev = false;
};
std::optional<DetailActionColumn> detailActionColumn(int column);
int detailColumnCount(int actionCount);

// Which of a hand's four frequencies an action column shows.
enum class DetailActionKind { CheckOrCall, BetOrRaise, Allin, Fold };

// By the start of the action text: "Check:"/"Call:", "Raise:"/"Bet:", "Allin:", anything else is a fold.
DetailActionKind detailActionKindOf(const QString& action);
// The hand's percentage of that kind.
double detailActionValue(const CardBaseFrequency& frequency, DetailActionKind kind);
// The hand's percentage of that very action (two bet sizes each their own), from the solver's strategy; the
// kind's percentage for a row without one.
double detailActionFrequency(const CardPairActionDetail& row, const QString& action);

// A value with one decimal ("0.0" for anything that rounds to zero, never "-0.0"); "NaN" for not-a-number,
// the platform's text for an infinite value.
QString formatDetailNumber(double value);
// The same with "%" after it.
QString formatDetailPercent(double value);

// Sorts rows by a sortable column's key (see detailColumnSortable), high to low or low to high. The sort is
// stable, so rows with equal keys keep their order.
void sortDetailRows(QList<CardPairActionDetail>& rows, int column, bool highToLow);
bool detailColumnSortable(int column);

// Fills the seat's rows when they are empty: every single hand of each of the seat's classes in the
// all-seat tables, in the tables' order, then sorted by hand from high to low, with sort state (column 0,
// counter 1). Later calls keep the stored rows in their current order. False when the tab holds no
// all-seat tables or none for the seat.
bool ensureDetailRows(TabData& tab, TablePosition seat);

// The stored rows of the seat that belong to the class (all rows without one), in their stored order.
QList<CardPairActionDetail> filteredDetailRows(const TabData& tab, TablePosition seat,
                                               const std::optional<RangeCardPair>& filter);

// A press on a column title: with no sort state or an odd counter, the state becomes (column, counter + 1)
// and the rows are sorted from high to low; otherwise (column, counter + 1) and from low to high. Presses
// on the action columns change nothing. True when the rows were sorted.
bool pressDetailColumn(TabData& tab, TablePosition seat, int column);
