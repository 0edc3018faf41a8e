/*
 * Builds, filters and sorts the detail table's rows and turns their values into text.
 * ensureDetailRows fills a seat's rows in the tab and sets its first sort state; pressDetailColumn
 * then reorders those stored rows in place, while filteredDetailRows hands out copies. Rows and
 * sort state are both kept by seat in TabData and have to change together, since the press counter
 * decides the next direction.
 */
#include "model/DetailTableRows.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "model/TabData.h"

// The colon is part of each prefix, so a bare "Check" without an amount part counts as a fold,
// like any other unmatched text.
DetailActionKind detailActionKindOf(const QString& action) {
    if (action.startsWith(u"Check:") || action.startsWith(u"Call:")) {
        return DetailActionKind::CheckOrCall;
    }
    if (action.startsWith(u"Raise:") || action.startsWith(u"Bet:")) {
        return DetailActionKind::BetOrRaise;
    }
    if (action.startsWith(u"Allin:")) {
        return DetailActionKind::Allin;
    }
    return DetailActionKind::Fold;
}

double detailActionValue(const CardBaseFrequency& frequency, DetailActionKind kind) {
    switch (kind) {
        case DetailActionKind::CheckOrCall:
            return frequency.call;
        case DetailActionKind::BetOrRaise:
            return frequency.raise;
        case DetailActionKind::Allin:
            return frequency.allin;
        case DetailActionKind::Fold:
            break;
    }
    return frequency.fold;
}

double detailActionFrequency(const CardPairActionDetail& row, const QString& action) {
    if (const double* frequency = row.strategy.find(action)) {
        // The strategy holds fractions while cardFreq already holds percentages, so only this
        // branch scales: 0.335 becomes 33.5.
        return *frequency * 100;
    }
    return detailActionValue(row.cardFreq, detailActionKindOf(action));
}

QString formatDetailNumber(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    }
    // A value that rounds to zero shows as "0.0", whatever its sign (a folded hand's EV of -0.00001).
    const QString text = QString::number(value, 'f', 1);
    return text == u"-0.0" ? QStringLiteral("0.0") : text;
}

QString formatDetailPercent(double value) {
    return formatDetailNumber(value) + u'%';
}

std::optional<DetailActionColumn> detailActionColumn(int column) {
    if (column < kFirstActionColumn) {
        return std::nullopt;
    }
    // Each action takes a pair of columns after the five fixed ones. Column 9 has offset 4, which
    // is action 2 and its frequency; column 10 has offset 5, the same action's EV.
    const int offset = column - kFirstActionColumn;
    return DetailActionColumn{offset / kColumnsPerAction, offset % kColumnsPerAction == 1};
}

int detailColumnCount(int actionCount) {
    return kFirstActionColumn + kColumnsPerAction * actionCount;
}

bool detailColumnSortable(int column) {
    return column >= 0 && column < kFirstActionColumn;
}

namespace {

// The hand key: ranks first, then suits, each by its index (A is the highest rank, clubs the highest suit).
auto handKey(const CardPairActionDetail& row) {
    const CardPair& hand = row.cardFreq.cardPair;
    return std::make_tuple(static_cast<int>(hand.first.value()), static_cast<int>(hand.second.value()),
                           static_cast<int>(hand.first.suit()), static_cast<int>(hand.second.suit()));
}

double numericKey(const CardPairActionDetail& row, DetailColumn column) {
    switch (column) {
        case DetailColumn::Strategy:
            // The strategy column sorts by how often the hand plays aggressively: a raise of 30
            // and an all-in of 20 give the key 50.
            return row.cardFreq.raise + row.cardFreq.allin;
        case DetailColumn::EQ:
            return row.eq;
        case DetailColumn::EV:
            return row.ev;
        case DetailColumn::EQR:
            return row.eqr;
        case DetailColumn::Hand:
            // Hand has no single number as its key; sortDetailRows compares it through handKey
            // before it would get here.
            break;
    }
    return 0;
}

// NaN compares as lower than every number, so that a sort stays a strict weak order.
bool numericLess(double left, double right) {
    if (std::isnan(left)) {
        return !std::isnan(right);
    }
    if (std::isnan(right)) {
        return false;
    }
    return left < right;
}

}  // namespace

void sortDetailRows(QList<CardPairActionDetail>& rows, int column, bool highToLow) {
    if (!detailColumnSortable(column)) {
        return;
    }
    // The check above leaves columns 0 to 4, which are exactly the values of DetailColumn.
    const auto kind = static_cast<DetailColumn>(column);
    std::stable_sort(rows.begin(), rows.end(),
                     [kind, highToLow](const CardPairActionDetail& a, const CardPairActionDetail& b) {
                         // The direction is turned by swapping the operands, not by negating the
                         // result or reversing the list. Equal keys then compare false both ways,
                         // which keeps the order strict and leaves ties in their former order. NaN
                         // rows come first from low to high and last from high to low.
                         const CardPairActionDetail& lower = highToLow ? b : a;
                         const CardPairActionDetail& higher = highToLow ? a : b;
                         if (kind == DetailColumn::Hand) {
                             return handKey(lower) < handKey(higher);
                         }
                         return numericLess(numericKey(lower, kind), numericKey(higher, kind));
                     });
}

bool ensureDetailRows(TabData& tab, TablePosition seat) {
    if (!tab.activeNodeAllPosDetails()) {
        return false;
    }
    const RangeDetails* seatDetails = tab.activeNodeAllPosDetails()->find(seat);
    if (seatDetails == nullptr) {
        return false;
    }
    // Creates an empty entry for the seat if there is none. This comes after the seat lookup, so a
    // seat without tables leaves no entry behind.
    QList<CardPairActionDetail>& rows = tab.detailRows[seat];
    // Rows already there keep the order of the last press; filling them again would undo it.
    if (!rows.isEmpty()) {
        return true;
    }
    for (const auto& [cardPair, detail] : *seatDetails) {
        rows.append(detail.cardItems);
    }
    sortDetailRows(rows, static_cast<int>(DetailColumn::Hand), true);
    // The odd counter makes the first press sort from high to low. Pressing EV and then EQ gives
    // EV high to low with counter 2, then EQ low to high with counter 3.
    tab.detailSortStates[seat] = DetailSortState{0, 1};
    return true;
}

QList<CardPairActionDetail> filteredDetailRows(const TabData& tab, TablePosition seat,
                                               const std::optional<RangeCardPair>& filter) {
    // Uses find because the tab is const here and a seat not yet filled must simply give an empty
    // list.
    const auto stored = tab.detailRows.find(seat);
    if (stored == tab.detailRows.end()) {
        return {};
    }
    if (!filter) {
        return stored->second;
    }
    QList<CardPairActionDetail> kept;
    for (const CardPairActionDetail& row : stored->second) {
        if (filter->containCardPair(row.cardFreq.cardPair)) {
            kept.append(row);
        }
    }
    return kept;
}

bool pressDetailColumn(TabData& tab, TablePosition seat, int column) {
    if (!detailColumnSortable(column)) {
        return false;
    }
    const auto state = tab.detailSortStates.find(seat);
    // Read the direction before the state is overwritten below; it depends on the counter from
    // before this press.
    const bool highToLow = state == tab.detailSortStates.end() || state->second.clickCount % 2 == 1;
    // A seat without a state counts as if its counter were 1, so its first press also leaves 2.
    const int counter = state == tab.detailSortStates.end() ? 2 : state->second.clickCount + 1;
    tab.detailSortStates[seat] = DetailSortState{column, counter};
    sortDetailRows(tab.detailRows[seat], column, highToLow);
    return true;
}
