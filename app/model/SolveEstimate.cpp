/*
 * Counts finished flops by outcome and projects the remaining time from the mean duration of the
 * solved ones.
 */
#include "model/SolveEstimate.h"

void SolveEstimate::onFlopFinished(const FlopBuildReport& report) {
    switch (report.outcome) {
        case FlopBuildOutcome::Solved:
            ++solved_;
            solveSeconds_ += report.seconds;
            break;
        case FlopBuildOutcome::Failed:
            ++failed_;
            break;
        case FlopBuildOutcome::Cancelled:
            ++cancelled_;
            break;
        case FlopBuildOutcome::Cached:
            break;
    }
}

std::optional<double> SolveEstimate::secondsLeft() const {
    const int remaining = toSolve_ - solved_ - failed_ - cancelled_;
    if (remaining <= 0) {
        return 0.0;
    }
    if (solved_ == 0) {
        return std::nullopt;
    }
    // With 10 to solve, 4 solved in 200 seconds and 1 failed, 5 remain: 200 / 4 * 5 = 250 seconds.
    return solveSeconds_ / solved_ * remaining;
}
