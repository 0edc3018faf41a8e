#pragma once

// The time a presolve build has left: the mean time of the flops solved so far times the flops still to
// solve. Both the batch screen and quintor-presolve show it.

#include <optional>

#include "model/PresolveQueue.h"

class SolveEstimate {
  public:
    // toSolve: the flops whose solution file is missing when the build starts.
    explicit SolveEstimate(int toSolve) : toSolve_(toSolve) {}

    void onFlopFinished(const FlopBuildReport& report);

    int solved() const { return solved_; }
    int failed() const { return failed_; }
    int cancelled() const { return cancelled_; }

    // Seconds left: 0 when nothing is left, none before the first flop is solved.
    std::optional<double> secondsLeft() const;

  private:
    int toSolve_;
    int solved_ = 0;
    int failed_ = 0;
    int cancelled_ = 0;
    double solveSeconds_ = 0.0;
};
