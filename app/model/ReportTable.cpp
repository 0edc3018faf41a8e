#include "model/ReportTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/FlopStudyGroups.h"

namespace {

using NodeOf = std::function<const ReportNode*(const FlopReportRow&)>;

void appendNodeColumns(QList<ReportColumn>& columns, const QString& prefix, const QStringList& actions,
                       const NodeOf& nodeOf) {
    const auto column = [&](const QString& name, ReportFigure kind, auto figure) {
        columns.append({prefix + u' ' + name,
                        [nodeOf, figure](const FlopReportRow& row) -> std::optional<double> {
                            const ReportNode* node = nodeOf(row);
                            return node != nullptr ? std::optional<double>(figure(*node)) : std::nullopt;
                        },
                        kind});
    };
    for (const QString& action : actions) {
        column(action, ReportFigure::Frequency,
               [action](const ReportNode& node) { return node.frequencyOf(action); });
    }
    const std::pair<QString, ReportSeatFigures ReportNode::*> seats[] = {
        {QStringLiteral("OOP"), &ReportNode::oop}, {QStringLiteral("IP"), &ReportNode::ip}};
    for (const auto& seat : seats) {
        ReportSeatFigures ReportNode::*const figures = seat.second;
        column(seat.first + QStringLiteral(" EQ"), ReportFigure::Equity,
               [figures](const ReportNode& node) { return (node.*figures).eq; });
        column(seat.first + QStringLiteral(" EV"), ReportFigure::Value,
               [figures](const ReportNode& node) { return (node.*figures).ev; });
        column(seat.first + QStringLiteral(" EQR"), ReportFigure::Realization,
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
    appendNodeColumns(columns, QStringLiteral("Root"), report.rootActions,
                      [](const FlopReportRow& row) { return &row.root; });
    appendNodeColumns(columns, QStringLiteral("After check"), report.afterCheckActions,
                      [](const FlopReportRow& row) { return row.afterCheck ? &*row.afterCheck : nullptr; });
    return columns;
}

QList<ReportGroupRow> reportGroupRows(const SituationReport& report) {
    const QList<ReportColumn> columns = reportColumns(report);
    // Keyed by (dimension's place, group's order).
    std::map<std::pair<qsizetype, int>, GroupSums> groups;
    for (const FlopReportRow& flop : report.flops) {
        for (const FlopGroup& group : flopGroups(flop.board)) {
            GroupSums& sums = groups[{flopGroupDimensions().indexOf(group.dimension), group.order}];
            if (sums.row.flops == 0) {
                sums.row.dimension = group.dimension;
                sums.row.group = group.group;
                sums.weightedSums.resize(columns.size());
                sums.weights.resize(columns.size());
            }
            ++sums.row.flops;
            sums.row.weight += flop.weight;
            for (qsizetype c = 0; c < columns.size(); ++c) {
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
            sums.row.averages.append(sums.weights[c] > 0
                                         ? std::optional<double>(sums.weightedSums[c] / sums.weights[c])
                                         : std::nullopt);
        }
        rows.append(std::move(sums.row));
    }
    return rows;
}
