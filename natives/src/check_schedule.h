// When a solve measures its exploitability next. A check costs about as much
// as an iteration, so checks are spaced to take a fixed share of the time;
// once two checks are known, the iteration at which the target is expected is
// extrapolated on a log-log line, and the next check comes there when that is
// sooner. A check where the target is expected replaces every iteration that
// waiting for the spaced check would add, so it is taken unless the checks'
// share of the whole solve would pass a cap well above the spacing's share.
// Between checks the same line gives the progress display its estimate.
#pragma once

#include <utility>
#include <vector>

namespace natives {

struct CheckTiming {
    double iterationSeconds = 0;  // mean time of one iteration (0: none measured yet)
    double checkSeconds = 0;      // time of the last check
    double checkTotal = 0;        // time of all checks so far
    double elapsed = 0;           // time since the solve began
};

// Share of the time the spaced checks take, and the cap on it that the extrapolated ones respect.
inline constexpr double kCheckShare = 0.04;
inline constexpr double kCheckShareCap = 0.15;

// Iterations from the last check (at history.back().first) to the next one. `history` holds the
// (iteration, exploitability) of every check so far, oldest first, at least one.
int iterationsToNextCheck(const std::vector<std::pair<int, double>>& history, double target,
                          const CheckTiming& timing);

// The exploitability that the line through the last two checks expects at `iteration`, or -1 when they
// show no fall to extrapolate.
double expectedExploitability(const std::vector<std::pair<int, double>>& history, int iteration);

}  // namespace natives
