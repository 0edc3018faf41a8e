#pragma once

// The lines quintor-presolve prints while it builds: one per flop with the time spent so far and an
// estimate of the time left (from the mean time of the flops solved so far), and a closing summary.

#include <QElapsedTimer>
#include <QString>
#include <ostream>

#include "model/BuildSnapshot.h"
#include "model/PresolveQueue.h"
#include "model/SolveEstimate.h"

namespace presolve {

class ProgressReport {
  public:
    // flopCount: the flops of this run; toSolve: those whose solution file is missing at the start.
    ProgressReport(std::ostream& out, int flopCount, int toSolve);

    // The header: the situation, the flops to solve, the cache folder and what each flop is solved with.
    void printStart(const QString& situation, const QString& cacheDir, double target, int threads) const;
    void onFlopFinished(const FlopBuildReport& report);
    void printSummary(const BuildSnapshot& snapshot) const;

    int solved() const { return estimate_.solved(); }
    int cached() const { return cached_; }
    int failed() const { return estimate_.failed(); }

  private:
    // Whole seconds as "1 h2m5s", "0s" for nothing.
    static QString durationText(double seconds);
    QString estimateText() const;

    std::ostream& out_;
    int flopCount_;
    int toSolve_;
    int done_ = 0;
    int cached_ = 0;
    SolveEstimate estimate_;
    QElapsedTimer elapsed_;
};

}  // namespace presolve
