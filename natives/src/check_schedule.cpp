/*
 * Decides how many iterations a solve runs before it next measures its exploitability, and
 * estimates the value in between. Both entry points use one power law, a straight line in log-log
 * terms, through the last check and an earlier one, and read it in opposite directions: from
 * iteration to exploitability, or from target to iteration. Where the checks show no fall, the
 * estimate is -1 and the schedule uses the spacing by cost alone. Nothing is kept between calls.
 */
#include "check_schedule.h"

#include <algorithm>
#include <cmath>

namespace natives {
namespace {

// The slope of log(exploitability) over log(iteration) from check `from` to the last, negated; 0 when
// the last is not lower.
double slopeFrom(const std::vector<std::pair<int, double>>& history, std::size_t from) {
    const auto [t1, e1] = history[from];
    const auto [t2, e2] = history.back();
    // These conditions also keep the formula finite: e2 > 0 avoids a division by zero, and t2 > t1
    // a zero logarithm below the line.
    if (!(e1 > e2 && e2 > 0 && t2 > t1)) return 0;
    return std::log(e1 / e2) / std::log(static_cast<double>(t2) / t1);
}

// The fall of the line the schedule extrapolates on (0: none).
double fallSlope(const std::vector<std::pair<int, double>>& history) {
    const std::size_t n = history.size();
    if (n < 2) return 0;
    std::size_t from = n - 2;
    // The search runs backwards, so the first hit is the latest check far enough back. With the
    // last check at 120, one at 110 is passed over (132) and one at 90 is taken (108).
    for (std::size_t k = n - 1; k-- > 0;) {
        if (history[k].first * kLineBaseline <= history.back().first) {
            from = k;
            break;
        }
    }
    return slopeFrom(history, from);
}

}  // namespace

double expectedExploitability(const std::vector<std::pair<int, double>>& history, int iteration) {
    const double slope = fallSlope(history);
    if (!(slope > 0)) return -1;
    const auto [t2, e2] = history.back();
    return e2 * std::pow(static_cast<double>(t2) / iteration, slope);
}

int iterationsToNextCheck(const std::vector<std::pair<int, double>>& history, double target,
                          const CheckTiming& timing) {
    const auto [t2, e2] = history.back();
    const double share = e2 < kNearTarget * target ? kCheckShareNearTarget : kCheckShare;
    // With a check of 1 s, iterations of 0.5 s and a share of 0.04, this gives 50 iterations.
    const double spaced =
        timing.iterationSeconds > 0 ? timing.checkSeconds / (share * timing.iterationSeconds) : 1.0;
    const int interval = std::max(1, static_cast<int>(std::ceil(spaced)));
    const double slope = fallSlope(history);
    if (!(slope > 0 && e2 > target)) return interval;
    const double predicted = t2 * std::pow(e2 / target, 1.0 / slope);
    // Written as a negation so that an infinite prediction, as for a target of 0, returns here and
    // is never converted to int.
    if (!(predicted - t2 < interval)) return interval;
    const int remaining = std::max(1, static_cast<int>(std::ceil(predicted - t2)));
    const double checkTotal = timing.checkTotal + timing.checkSeconds;
    const double solveTotal = timing.elapsed + remaining * timing.iterationSeconds + timing.checkSeconds;
    return checkTotal <= kCheckShareCap * solveTotal ? remaining : interval;
}

}  // namespace natives
