// quintor-solve: solves a heads-up postflop spot from a spot file and/or
// flags, or loads a solution file, and prints the results.
//
//   quintor-solve spot.json --threads 2 --dest spot.qsol
//   quintor-solve --board QsJh2h --pot 10 --stack 95 --oop-range AA,KK --ip-range QQ-22 --bet 100% ...
//   quintor-solve --load spot.qsol --line 0,1,Kd
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "config_json.h"
#include "line_path.h"
#include "natives/solver.h"
#include "node_report.h"
#include "solution_file.h"
#include "spot_options.h"

namespace {

using namespace natives;

// Set only around the run in solve(). Null tells the handler that there is nothing left to cancel.
std::atomic<Solver*> runningSolver{nullptr};

// Ctrl-C cancels the solve (no solution file is written); a second one ends
// the program at once.
extern "C" void onInterrupt(int) {
    // exchange reads and clears the pointer in one step, so the first signal cancels and the next
    // one finds null. std::_Exit then ends the process without running destructors or exit
    // handlers, with the same status solve() returns for a cancelled run.
    if (Solver* solver = runningSolver.exchange(nullptr)) {
        solver->cancel();
    } else {
        std::_Exit(130);
    }
}

std::string readTextFile(const std::string& path) {
    // Binary mode passes the bytes on as stored, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SolverError("cannot read spot file: " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without a line, a summary of the root; with one (the empty line is the root), the node it leads to.
void printResults(Solver& solver, const std::optional<std::string>& line, bool perHand) {
    if (!line) {
        printRootSummary(std::cout, solver);
        return;
    }
    // Moves the solver to the chosen node, which is where printNode reads from.
    solver.applyHistory(parseLinePath(*line));
    std::cout << "line " << (line->empty() ? "(root)" : *line) << ":\n";
    printNode(std::cout, solver, perHand);
}

// The spot comes from the solution file itself, so apart from the thread count the spot flags have
// no effect here.
int loadAndShow(const std::string& file, const SpotOptions& spot, const std::optional<std::string>& line,
                bool perHand) {
    const SolutionSummary summary = readSolutionSummary(file);
    SolveConfig config = configFromJson(summary.configJson);
    // An existing destination file is loaded instead of solved, as the --dest help says, so naming
    // the file here turns run() below into a load.
    config.destPath = file;
    if (const auto threads = spot.threads()) config.threads = *threads;
    Solver solver(config);
    solver.build();
    const RunResult result = solver.run();
    std::cout << "loaded " << file << ": board " << config.board << ", " << result.iterations
              << " iterations, exploitability " << exploitabilityText(result.exploitability) << "\n";
    printResults(solver, line, perHand);
    printPeakMemory(std::cout);
    return 0;
}

// Builds the configuration in layers: the defaults, then the spot file, then the flags, so a flag
// wins over the file. Errors leave as exceptions, which main turns into status 1.
int solve(const std::string& spotFile, const SpotOptions& spot, bool printSpot,
          const std::optional<std::string>& line, bool perHand) {
    SolveConfig config;
    if (!spotFile.empty()) applyConfigJson(readTextFile(spotFile), config);
    spot.applyTo(config);
    // Returns before a Solver exists, so the merged spot is the only output and nothing is built.
    if (printSpot) {
        std::cout << configToJson(config) << "\n";
        return 0;
    }

    Solver solver(config);
    const auto buildStart = std::chrono::steady_clock::now();
    solver.build();
    const double buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count();
    if (line) {  // a bad line is reported before solving, not after
        solver.applyHistory(parseLinePath(*line));
        // The trial walk moved the solver, so it goes back to the root before the run.
        solver.moveToRoot();
    }
    const MemoryStats memory = solver.memory();
    std::cout << "built in " << buildSeconds << " s: " << memory.decisionNodes << " decision nodes, storage "
              << static_cast<double>(memory.storageBytes) / (1024.0 * 1024.0) << " MB ("
              << storageName(solver.config().storage) << "), tree "
              << static_cast<double>(memory.treeBytes) / (1024.0 * 1024.0) << " MB\n";
    for (const NodeLock& lock : solver.locks()) {
        std::cout << "locked: line";
        for (std::size_t i = 0; i < lock.line.size(); ++i) std::cout << (i == 0 ? " " : ",") << lock.line[i];
        std::cout << (lock.line.empty() ? " (root)" : "") << ", "
                  << (lock.hands.empty() ? std::string("every hand")
                                         : std::to_string(lock.hands.size()) + " hands")
                  << "\n";
    }

    // The pointer is set before the handler is installed, so an interrupt during the run finds a
    // solver to cancel. After the run it is cleared first, so an interrupt just before the default
    // action returns ends the program instead of cancelling a finished solve.
    runningSolver.store(&solver);
    std::signal(SIGINT, onInterrupt);
    const RunResult result = solver.run([](const ProgressPoint& point) { printProgress(std::cout, point); });
    runningSolver.store(nullptr);
    std::signal(SIGINT, SIG_DFL);

    std::cout << "stopped: " << stopReasonText(result.reason) << " after " << result.iterations
              << " iterations, exploitability " << exploitabilityText(result.exploitability) << ", "
              << result.seconds << " s\n";
    if (result.reason != StopReason::Cancelled && !config.destPath.empty()) {
        std::cout << "solution file: " << config.destPath << "\n";
    }
    printResults(solver, line, perHand);
    printPeakMemory(std::cout);
    // A cancelled run has still printed its results above; the status is what tells a calling
    // script that it was cut short.
    return result.reason == StopReason::Cancelled ? 130 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"quintor-solve: a heads-up postflop solver (Discounted CFR)"};
    std::string spotFile;
    std::string loadFile;
    std::string lineText;
    bool perHand = false;
    bool printSpot = false;
    app.add_option("spot", spotFile, "Spot file (JSON, see docs/spot-format.md); flags override its values");
    // The flags are bound to members of this object, so it must exist before parsing and stay in
    // place until the values have been used.
    SpotOptions spot(app);
    auto* load = app.add_option("--load", loadFile, "Show a solution file instead of solving");
    auto* lineOption = app.add_option(
        "--line", lineText,
        "Path from the root to show: action indices and dealt cards, e.g. 0,1,Kd,2 (\"\" is the root)");
    app.add_flag("--hands", perHand, "With --line: print every hand of the player to act");
    app.add_flag("--print-spot", printSpot, "Print the spot as JSON (spot file plus flags) and exit");
    // A solution file brings its own spot, so parsing rejects a spot file next to --load.
    load->excludes(app.get_option("spot"));
    // This macro returns from main itself on a parse error or --help, so the code below runs only
    // after a completed parse.
    CLI11_PARSE(app, argc, argv);
    // The count tells a missing --line from an empty one, though both leave lineText empty: the
    // first shows the root summary, the second the root as a node.
    const std::optional<std::string> line = lineOption->count() > 0 ? std::optional(lineText) : std::nullopt;

    try {
        if (!loadFile.empty()) return loadAndShow(loadFile, spot, line, perHand);
        return solve(spotFile, spot, printSpot, line, perHand);
    } catch (const SolverError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
