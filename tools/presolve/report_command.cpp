/*
 * Makes the report of one situation folder. After the backend is started, the folder is read into
 * a single report object, and everything printed or written comes from it: the counts, the files
 * left out, the aligned group table and the optional CSV files. The exit code is stricter than the
 * output, since a report can be printed in full and still end as a failure.
 */
#include "report_command.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <iostream>

#include "bridge_generated.h"
#include "model/ReportCsv.h"
#include "model/ReportFigureText.h"
#include "model/ReportTable.h"
#include "model/SituationReport.h"
#include "model/StrategicFlops.h"
#include "native.h"
#include "presolve_run.h"

namespace presolve {

namespace {

// The group table as aligned text: a header line, then one line per group.
void printGroupTable(const SituationReport& report) {
    const QList<ReportColumn> columns = reportColumns(report);
    QList<QStringList> lines;
    QStringList header = {QStringLiteral("Dimension"), QStringLiteral("Group"), QStringLiteral("Flops"),
                          QStringLiteral("Weight")};
    for (const ReportColumn& column : columns) {
        header.append(column.name);
    }
    lines.append(header);
    for (const ReportGroupRow& row : reportGroupRows(report)) {
        QStringList line = {row.dimension, row.group, QString::number(row.flops),
                            QString::number(row.weight)};
        // A row's averages are matched to the columns by position, so both must keep the same
        // order and the row needs at least as many averages as there are columns.
        for (qsizetype c = 0; c < columns.size(); ++c) {
            line.append(reportFigureText(row.averages[c], columns[c].figure));
        }
        lines.append(line);
    }
    // Widths are sized from the header, and every line has the same four leading cells plus one
    // per column, so the index stays in range. Each width is the longest cell: under "Flops", a
    // count of 184 is padded to five characters.
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList& line : lines) {
        for (qsizetype c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    for (const QStringList& line : lines) {
        QString text;
        for (qsizetype c = 0; c < line.size(); ++c) {
            // Names left, numbers right.
            text += c < 2 ? line[c].leftJustified(widths[c]) : line[c].rightJustified(widths[c]);
            text += QStringLiteral("  ");
        }
        // Trimming removes the two-space gap after the last cell.
        std::cout << text.trimmed().toStdString() << '\n';
    }
}

// An empty path means the table was not asked for and counts as success. A failed write is
// reported here and returned as false instead of thrown, so it leads to the build-failed code and
// not the usage code.
bool writeTable(const std::string& path, const QString& text, const char* what) {
    if (path.empty()) {
        return true;
    }
    try {
        writeCsvFile(QString::fromStdString(path), text);
    } catch (const std::exception& error) {
        std::cerr << "quintor-presolve report: cannot write the " << what << " to " << path << ": "
                  << error.what() << std::endl;
        return false;
    }
    std::cout << "the " << what << " is in " << path << '\n';
    return true;
}

QCoro::Task<int> makeReport(ReportOptions options) {
    Natives& natives = apis();
    co_await natives.initBackend();
    const SituationReport report =
        co_await buildSituationReport(QDir(QString::fromStdString(options.folder)).absolutePath(), natives);

    std::cout << "situation folder: " << report.folder.toStdString() << '\n'
              << report.flops.size() << " solved flops, standing for " << report.totalWeight() << " of the "
              << kFlopCount << " flops; " << report.failures.size() << " files left out\n";
    for (const ReportFailure& failure : report.failures) {
        std::cout << "left out: " << failure.path.toStdString() << ": " << failure.error.toStdString()
                  << '\n';
    }
    // With no solved flops the group table is skipped, but a requested CSV file is still written.
    if (!report.flops.isEmpty()) {
        std::cout << '\n';
        printGroupTable(report);
        std::cout << '\n';
    }
    // The second table is tried only if the first was written or not requested.
    const bool written = writeTable(options.csv, flopTableCsv(report), "flop table") &&
                         writeTable(options.groupsCsv, groupTableCsv(report), "group table");
    std::cout.flush();
    // Success needs all three conditions: with 40 flops reported and one file left out, the tables
    // are complete for those 40 but the code is still kExitBuildFailed.
    co_return written&& report.failures.isEmpty() && !report.flops.isEmpty() ? kExitSuccess
                                                                             : kExitBuildFailed;
}

}  // namespace

// The parser keeps references to these fields and fills them while parsing, so the options must
// outlive it.
void defineReportOptions(CLI::App& command, ReportOptions& options) {
    command.add_option("DIR", options.folder, "A situation folder of the flop cache")->required();
    command.add_option("--csv", options.csv, "Write the table of flops to this CSV file (UTF-8)");
    command.add_option("--groups-csv", options.groupsCsv,
                       "Write the table of groups to this CSV file (UTF-8)");
}

QCoro::Task<int> runReport(ReportOptions options) {
    return exitCodeOf("quintor-presolve report", makeReport(std::move(options)));
}

}  // namespace presolve
