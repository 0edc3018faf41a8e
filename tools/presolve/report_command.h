#pragma once

// quintor-presolve report DIR [--csv FILE] [--groups-csv FILE]: the report over the solved flops of one
// situation folder, printed as the table of texture groups; the table of flops (and of groups) as CSV files.

#include <CLI/CLI.hpp>
#include <QCoro/QCoroTask>
#include <string>

namespace presolve {

struct ReportOptions {
    std::string folder;
    std::string csv;        // the flop table; none when empty
    std::string groupsCsv;  // the group table; none when empty
};

// Declares the report's arguments on its subcommand, bound to `options`.
void defineReportOptions(CLI::App& command, ReportOptions& options);

// Reads the folder, prints the report to standard output and writes the CSV files; gives the exit code:
// 0 every solution file of the folder is in the report, 1 a file was left out (each is listed with its
// error), the folder holds no solved flop or a CSV file could not be written, 2 the folder is missing or the
// solver library cannot be opened. Needs a running QCoreApplication.
QCoro::Task<int> runReport(ReportOptions options);

}  // namespace presolve
