#include "check_schedule.h"

#include <algorithm>
#include <cmath>

namespace natives {

int iterationsToNextCheck(const std::vector<std::pair<int, double>>& history, double target,
                          const CheckTiming& timing) {
    const double spaced =
        timing.iterationSeconds > 0 ? timing.checkSeconds / (kCheckShare * timing.iterationSeconds) : 1.0;
    const int interval = std::max(1, static_cast<int>(std::ceil(spaced)));
    if (history.size() < 2) return interval;
    const auto [t1, e1] = history[history.size() - 2];
    const auto [t2, e2] = history.back();
    if (!(e1 > e2 && e2 > target && t2 > t1)) return interval;
    const double slope = std::log(e1 / e2) / std::log(static_cast<double>(t2) / t1);
    const double predicted = t2 * std::pow(e2 / target, 1.0 / slope);
    if (!(predicted - t2 < interval)) return interval;
    const int remaining = std::max(1, static_cast<int>(std::ceil(predicted - t2)));
    const double checkTotal = timing.checkTotal + timing.checkSeconds;
    const double solveTotal = timing.elapsed + remaining * timing.iterationSeconds + timing.checkSeconds;
    return checkTotal <= kCheckShareCap * solveTotal ? remaining : interval;
}

}  // namespace natives
