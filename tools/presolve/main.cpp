// quintor-presolve: builds the presolved flops of one heads-up situation into the flop cache, headless,
// with the same build queue as the presolve screen. Shards (--shard K/N) let many machines share one
// build; "quintor-presolve report DIR" reports over a built folder. See docs/presolve.md.

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "native.h"
#include "presolve_options.h"
#include "presolve_run.h"
#include "report_command.h"

namespace {

// In a build tree the solver library is not next to the program; use the one this build made unless the
// environment names one or the library lies beside the program (an installed copy).
void useBuildTreeNativesIfNeeded() {
#ifdef QUINTOR_PRESOLVE_BUILD_NATIVES
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(nativesLibraryFileName());
    if (qEnvironmentVariableIsEmpty("QUINTOR_NATIVES_LIBRARY") && !QFileInfo::exists(besideProgram) &&
        QFileInfo::exists(QStringLiteral(QUINTOR_PRESOLVE_BUILD_NATIVES))) {
        qputenv("QUINTOR_NATIVES_LIBRARY", QByteArray(QUINTOR_PRESOLVE_BUILD_NATIVES));
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quintor"));
    QCoreApplication::setApplicationName(QStringLiteral("quintor-presolve"));

    CLI::App cli{
        "Presolves the flops of one heads-up situation (BB against UTG or the button) into the flop "
        "cache. Exit codes: 0 done, 1 a flop or the build failed, 2 bad options or set-up."};
    presolve::RawOptions raw;
    presolve::defineOptions(cli, raw);
    CLI::App* reportCommand = cli.add_subcommand(
        "report",
        "Reports over the solved flops of a situation folder: the table of texture groups, and the table of "
        "flops as CSV. Exit codes: 0 done, 1 a file was left out or nothing to report, 2 bad folder or "
        "set-up.");
    presolve::ReportOptions reportOptions;
    presolve::defineReportOptions(*reportCommand, reportOptions);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error) == 0 ? presolve::kExitSuccess : presolve::kExitUsage;
    }
    if (reportCommand->parsed()) {
        useBuildTreeNativesIfNeeded();
        return QCoro::waitFor(presolve::runReport(std::move(reportOptions)));
    }

    presolve::PresolveOptions options;
    try {
        options = presolve::resolveOptions(raw);
    } catch (const presolve::OptionError& error) {
        std::cerr << "quintor-presolve: " << error.what() << std::endl;
        return presolve::kExitUsage;
    }

    useBuildTreeNativesIfNeeded();
    return QCoro::waitFor(presolve::runPresolve(std::move(options)));
}
