#pragma once

// The two tables of a situation report: one row per flop and one row per group of flops (FlopStudyGroups),
// over the same columns of numbers. A group row gives the number of its flops, their weight (the flops of the
// deck they stand for) and the weighted average of every column, so that it is the column's figure for a
// random flop of the group.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "model/SituationReport.h"

// What a column's numbers are.
enum class ReportFigure {
    Frequency,    // 0..1
    Equity,       // 0..1
    Value,        // big blinds
    Realization,  // EV / (pot * EQ)
};

// One column of numbers.
struct ReportColumn {
    // "Root Check", "Root Bet 33%", ..., "Root OOP EQ", "Root OOP EV", "Root OOP EQR", "Root IP EQ", ...,
    // then the same with "After check" for the in-position player's decision after a check.
    QString name;
    // The flop's figure; none when the flop has no such position (no check at its root).
    std::function<std::optional<double>(const FlopReportRow&)> value;
    ReportFigure figure = ReportFigure::Frequency;
    // What the name is made of, for a screen that writes it in another language: the position (the root or
    // after the check), then either the action's label (a frequency) or the player (the other figures).
    bool afterCheck = false;
    QString action;
    bool inPosition = false;
};

// The columns of the report: the frequency of each action label of the root (report.rootActions), both
// players' EQ, EV and EQR there, then the same after the check (report.afterCheckActions). An action a flop
// does not offer has frequency 0 there.
QList<ReportColumn> reportColumns(const SituationReport& report);

struct ReportGroupRow {
    QString dimension;
    QString group;
    int flops = 0;
    int weight = 0;
    // Per column of reportColumns: the mean of the figures of the group's flops, each weighed by its weight;
    // none when no flop of the group has the figure.
    QList<std::optional<double>> averages;
};

// Every group that holds a flop of the report, dimension by dimension (flopGroupDimensions), the groups of a
// dimension in their order.
QList<ReportGroupRow> reportGroupRows(const SituationReport& report);
