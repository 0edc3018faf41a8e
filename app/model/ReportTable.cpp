/*
 * Defines the columns of a situation report and averages them over groups of flops. A column
 * carries a function that reads its figure from a flop's row, so tables can treat all columns
 * alike without knowing which node or seat a figure belongs to. The grouping builds on the same
 * column list: its averages have one entry per column, in column order, and a caller may pair them
 * by index.
 */
#include "model/ReportTable.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "model/FlopStudyGroups.h"

namespace {

using NodeOf = std::function<const ReportNode*(const FlopReportRow&)>;

// Adds one node's columns: a frequency per action, then EQ, EV and EQR for OOP and for IP. The
// node is looked up through `nodeOf` at read time, so the same code serves the root and the node
// after a check.
void appendNodeColumns(QList<ReportColumn>& columns, bool afterCheck, const QStringList& actions,
                       const NodeOf& nodeOf) {
    const QString prefix = afterCheck ? QStringLiteral("After check") : QStringLiteral("Root");
    const auto column = [&](const QString& name, ReportFigure kind, const QString& action, bool inPosition,
                            auto figure) {
        // The getter captures by value because it outlives this call inside the returned column. A
        // flop without the node gives no value rather than 0, which would pull averages down.
        columns.append({prefix + u' ' + name,
                        [nodeOf, figure](const FlopReportRow& row) -> std::optional<double> {
                            const ReportNode* node = nodeOf(row);
                            return node != nullptr ? std::optional<double>(figure(*node)) : std::nullopt;
                        },
                        kind, afterCheck, action, inPosition});
    };
    for (const QString& action : actions) {
        column(action, ReportFigure::Frequency, action, false,
               [action](const ReportNode& node) { return node.frequencyOf(action); });
    }
    const std::tuple<QString, bool, ReportSeatFigures ReportNode::*> seats[] = {
        {QStringLiteral("OOP"), false, &ReportNode::oop}, {QStringLiteral("IP"), true, &ReportNode::ip}};
    for (const auto& [seat, inPosition, member] : seats) {
        ReportSeatFigures ReportNode::*const figures = member;
        column(seat + QStringLiteral(" EQ"), ReportFigure::Equity, QString(), inPosition,
               [figures](const ReportNode& node) { return (node.*figures).eq; });
        column(seat + QStringLiteral(" EV"), ReportFigure::Value, QString(), inPosition,
               [figures](const ReportNode& node) { return (node.*figures).ev; });
        column(seat + QStringLiteral(" EQR"), ReportFigure::Realization, QString(), inPosition,
               [figures](const ReportNode& node) { return (node.*figures).eqr; });
    }
}

struct GroupSums {
    ReportGroupRow row;
    QList<double> weightedSums;
    QList<double> weights;
};

}  // namespace

QList<ReportColumn> reportColumns(const SituationReport& report) {
    QList<ReportColumn> columns;
    appendNodeColumns(columns, false, report.rootActions,
                      [](const FlopReportRow& row) { return &row.root; });
    // The pointer refers into the row itself, so it is good only while the row lives; the getter
    // uses it at once and keeps just the number.
    appendNodeColumns(columns, true, report.afterCheckActions,
                      [](const FlopReportRow& row) { return row.afterCheck ? &*row.afterCheck : nullptr; });
    return columns;
}

QList<ReportGroupRow> reportGroupRows(const SituationReport& report) {
    const QList<ReportColumn> columns = reportColumns(report);
    // Keyed by (dimension's place, group's order).
    std::map<std::pair<qsizetype, int>, GroupSums> groups;
    for (const FlopReportRow& flop : report.flops) {
        for (const FlopGroup& group : flopGroups(flop.board)) {
            // The map's key order becomes the row order: dimensions in their listed order, then
            // groups by their own order number. Flops whose groups share both parts of the key are
            // summed into one row.
            GroupSums& sums = groups[{flopGroupDimensions().indexOf(group.dimension), group.order}];
            // A count of 0 marks an entry that operator[] has just created, so names and sums are
            // set up once, before the first flop is added.
            if (sums.row.flops == 0) {
                sums.row.dimension = group.dimension;
                sums.row.group = group.group;
                sums.weightedSums.resize(columns.size());
                sums.weights.resize(columns.size());
            }
            ++sums.row.flops;
            sums.row.weight += flop.weight;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                // Each column keeps its own weight, because flops without the figure must not
                // dilute it. Values 0.2 and 0.6 at weights 1 and 3 average (0.2 + 1.8) / 4 = 0.5;
                // a third flop lacking the value raises the row's weight but leaves that 0.5
                // alone.
                if (const std::optional<double> value = columns[c].value(flop)) {
                    sums.weightedSums[c] += flop.weight * *value;
                    sums.weights[c] += flop.weight;
                }
            }
        }
    }
    QList<ReportGroupRow> rows;
    for (auto& [key, sums] : groups) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // A column that no flop of the group has a value for gets an empty entry, so the
            // indexes still match the columns.
            sums.row.averages.append(sums.weights[c] > 0
                                         ? std::optional<double>(sums.weightedSums[c] / sums.weights[c])
                                         : std::nullopt);
        }
        rows.append(std::move(sums.row));
    }
    return rows;
}
