/*
 * Turns a solver's state at its current node into text. The entry points take a NodeResult from
 * the solver and pass it to the helpers, which ask the same solver for the names of actions and
 * hands, so it must still stand on the node the result came from. Arrays per player use 0 for oop
 * and 1 for ip, and playerIndex gives -1 when neither acts. Strategies, equities and
 * exploitability stay fractions until they are printed as percentages.
 */
#include "node_report.h"

#include <cstdio>
#include <numeric>
#include <vector>

#include "peak_memory.h"

namespace natives {
namespace {

// The values go through C varargs, so strings must be passed as c_str() and each type must match
// its pattern; a result longer than 255 characters is cut off.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

int playerIndex(const std::string& player) {
    return player == "oop" ? 0 : player == "ip" ? 1 : -1;
}

const char* playerLabel(int player) {
    return player == 0 ? "OOP" : "IP";
}

// Stops at the shorter vector, and gives 0 when the weights add up to nothing, which avoids
// dividing by zero. Values 2 and 4 with weights 1 and 3 give (2 + 12) / 4 = 3.5.
double weightedMean(const std::vector<double>& values, const std::vector<double>& weights) {
    double sum = 0;
    double total = 0;
    for (std::size_t i = 0; i < values.size() && i < weights.size(); ++i) {
        sum += values[i] * weights[i];
        total += weights[i];
    }
    return total > 0 ? sum / total : 0.0;
}

// Range-weighted frequency of each action of the player to act.
std::vector<double> overallFrequencies(const NodeResult& result, int player) {
    const int hands = result.handsOfPlayerToAct;
    const std::vector<double>& weights = result.weights[player];
    std::vector<double> frequencies(result.actionCount, 0.0);
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    // An empty range has no average, so its frequencies stay at zero.
    if (total <= 0 || hands <= 0) return frequencies;
    for (int a = 0; a < result.actionCount; ++a) {
        // The strategy lies action by action, one entry per hand: with 3 hands, action 1 of hand 2
        // is at 1 * 3 + 2 = 5. Dividing by the total weight below makes this a mean over the
        // range.
        double sum = 0;
        for (int h = 0; h < hands; ++h)
            sum += weights[h] * result.strategy[static_cast<std::size_t>(a) * hands + h];
        frequencies[a] = sum / total;
    }
    return frequencies;
}

void printActions(std::ostream& out, Solver& solver, const NodeResult& result) {
    const std::string player = solver.currentPlayer();
    const int p = playerIndex(player);
    const std::vector<std::string> actions = solver.currentActions();
    // Must come before overallFrequencies, which would otherwise index the weights with -1.
    if (p < 0) {
        out << "  " << (player == "chance" ? "chance node: a card is dealt next" : "end of the hand") << "\n";
        return;
    }
    const std::vector<double> frequencies = overallFrequencies(result, p);
    out << "  " << playerLabel(p) << " to act\n";
    for (std::size_t a = 0; a < actions.size(); ++a) {
        out << format("    %-12s %6.2f%%\n", actions[a].c_str(), 100.0 * frequencies[a]);
    }
}

void printValues(std::ostream& out, const NodeResult& result) {
    // Both players' EV is shown as a share of this one pot: 6 bb out of 10 prints as 60.00%, and a
    // pot of 0 prints 0% instead of dividing by it.
    const double pot = result.eqrBase[0];
    for (int p = 0; p < 2; ++p) {
        const double ev = weightedMean(result.ev[p], result.normalizer[p]);
        const double equity = weightedMean(result.equity[p], result.normalizer[p]);
        out << format("  %-3s EV %9.3f bb (%6.2f%% of the pot)   equity %6.2f%%\n", playerLabel(p), ev,
                      pot > 0 ? 100.0 * ev / pot : 0.0, 100.0 * equity);
    }
}

void printHands(std::ostream& out, Solver& solver, const NodeResult& result) {
    const int p = playerIndex(solver.currentPlayer());
    if (p < 0) return;
    const std::vector<std::string> hands = solver.privateHands(p);
    const std::vector<std::string> actions = solver.currentActions();
    out << format("  %-6s %8s %8s %9s", "hand", "weight", "equity", "EV");
    for (const std::string& action : actions) out << format(" %12s", action.c_str());
    out << "\n";
    const int count = result.handsOfPlayerToAct;
    for (int h = 0; h < count; ++h) {
        // Hands without weight get no row, but h still counts them, because it indexes the names
        // and the per-hand arrays alike.
        if (result.weights[p][h] <= 0) continue;
        out << format("  %-6s %8.4f %7.2f%% %9.3f", hands[h].c_str(), result.weights[p][h],
                      100.0 * result.equity[p][h], result.ev[p][h]);
        for (std::size_t a = 0; a < actions.size(); ++a) {
            out << format(" %11.2f%%", 100.0 * result.strategy[a * count + h]);
        }
        out << "\n";
    }
}

}  // namespace

std::string stopReasonText(StopReason reason) {
    switch (reason) {
        case StopReason::NotRun:
            return "not run";
        case StopReason::Target:
            return "target exploitability reached";
        case StopReason::IterationLimit:
            return "iteration limit reached";
        case StopReason::Cancelled:
            return "cancelled";
        case StopReason::Loaded:
            return "loaded from the solution file";
    }
    return "unknown";
}

std::string exploitabilityText(double exploitability) {
    // A negative value stands for a missing figure; otherwise a fraction such as 0.002981 becomes
    // "0.2981% of the pot".
    if (exploitability < 0) return "unknown";
    return format("%.4f%% of the pot", 100.0 * exploitability);
}

void printProgress(std::ostream& out, const ProgressPoint& point) {
    // The flush shows each line while the solve is still going on, even when the output is
    // buffered.
    out << format("iteration %6d   exploitability %8.4f%% of the pot   %8.2f s\n", point.iteration,
                  100.0 * point.exploitability, point.seconds)
        << std::flush;
}

void printNode(std::ostream& out, Solver& solver, bool perHand) {
    const NodeResult result = solver.result();
    const std::array<int, 2> committed = solver.totalBetAmount();
    out << format("node: pot %d bb, put in since the flop: OOP %d bb, IP %d bb\n", result.eqrBase[0],
                  committed[0], committed[1]);
    printActions(out, solver, result);
    printValues(out, result);
    if (perHand) printHands(out, solver, result);
}

void printRootSummary(std::ostream& out, Solver& solver) {
    // The caller's position is given up here, so nothing may be read from the solver before this
    // move.
    solver.moveToRoot();
    const NodeResult root = solver.result();
    const std::vector<std::string> actions = solver.currentActions();
    out << "root, pot " << root.eqrBase[0] << " bb:\n";
    printActions(out, solver, root);
    // The first action is played only if a player acts at the root. The inner test then skips an
    // action that ends the hand or leads to a chance node.
    if (!actions.empty() && playerIndex(solver.currentPlayer()) >= 0) {
        solver.playAction(0);
        if (playerIndex(solver.currentPlayer()) >= 0) {
            out << "after " << actions[0] << ":\n";
            printActions(out, solver, solver.result());
        }
        solver.moveToRoot();
    }
    out << "EV and equity at the root (weighted by normalizer):\n";
    // Uses the result taken before the step to the first action, so the figures are the root's.
    printValues(out, root);
}

void printPeakMemory(std::ostream& out) {
    if (const auto bytes = peakResidentBytes()) {
        out << format("peak memory: %.1f MB (VmHWM)\n", static_cast<double>(*bytes) / (1024.0 * 1024.0));
    } else {
        out << "peak memory: not available on this system\n";
    }
}

}  // namespace natives
