// When a solve measures its exploitability next. A check costs about as much
// as an iteration, so checks are spaced to take a fixed share of the time;
// once two checks are known, the iteration at which the target is expected is
// extrapolated on a log-log line, and the next check comes there when that is
// sooner. A check where the target is expected replaces every iteration that
// waiting for the spaced check would add, so it is taken unless the checks'
// share of the whole solve would pass a cap well above the spacing's share.
// Single checks are noisy (a few per cent from one iteration to the next), so
// the line starts at the latest earlier check at least a fifth of the
// iterations back, and close to the target the checks come at the denser
// spacing: a misread line there would otherwise cost a whole sparse interval.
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
// Within this factor of the target, the spacing takes this share instead.
inline constexpr double kNearTarget = 1.5;
inline constexpr double kCheckShareNearTarget = 0.08;
// The line's first check lies at most 1 / kLineBaseline of the last one's iterations (or is the one
// before the last, when no check lies that far back).
inline constexpr double kLineBaseline = 1.2;

// Iterations from the last check (at history.back().first) to the next one. `history` holds the
// (iteration, exploitability) of every check so far, oldest first, at least one.
int iterationsToNextCheck(const std::vector<std::pair<int, double>>& history, double target,
                          const CheckTiming& timing);

// The exploitability that the schedule's line expects at `iteration`, or -1 when the checks show no fall
// to extrapolate.
double expectedExploitability(const std::vector<std::pair<int, double>>& history, int iteration);

}  // namespace natives
