/*
 * Turns the events of a running build into text lines on the given stream. The clock starts at
 * construction, so elapsed times include whatever happens before the first flop. Each finished
 * flop updates the counters and the estimate before its line is printed, and the summary reads the
 * same state at the end.
 */
#include "progress_report.h"

#include <cmath>

#include "utils/times.h"

namespace presolve {

ProgressReport::ProgressReport(std::ostream& out, int flopCount, int toSolve)
    : out_(out), flopCount_(flopCount), toSolve_(toSolve), estimate_(toSolve) {
    elapsed_.start();
}

// Fractions are dropped, so 59.9 prints as 59 seconds; 0.4 becomes zero, and an empty text from
// the formatter is replaced by "0s".
QString ProgressReport::durationText(double seconds) {
    const QString text = formatSecondStr(std::floor(seconds));
    return text.isEmpty() ? QStringLiteral("0s") : text;
}

// Without an estimate the text is "unknown". The tilde marks a guess, so it is left off when
// nothing remains.
QString ProgressReport::estimateText() const {
    const std::optional<double> left = estimate_.secondsLeft();
    if (!left) {
        return QStringLiteral("unknown");
    }
    return *left <= 0 ? QStringLiteral("0s") : QStringLiteral("~") + durationText(*left);
}

void ProgressReport::printStart(const QString& situation, const QString& cacheDir, double target,
                                int threads) const {
    out_ << "quintor-presolve: " << situation.toStdString() << ", " << flopCount_ << " flops, " << toSolve_
         << " to solve, " << (flopCount_ - toSolve_) << " already cached\n"
         << "cache folder: " << cacheDir.toStdString() << "\n"
         << "target: " << QString::number(target).toStdString() << " of the pot, threads: " << threads
         << std::endl;
    if (toSolve_ == 0) {
        out_ << "nothing left to do" << std::endl;
    }
}

void ProgressReport::onFlopFinished(const FlopBuildReport& report) {
    // Counts every outcome, cancelled and failed ones too, so the line number follows finished
    // flops and not solved ones.
    ++done_;
    estimate_.onFlopFinished(report);
    QString what;
    switch (report.outcome) {
        case FlopBuildOutcome::Solved:
            what = QStringLiteral("solved in ") + durationText(report.seconds);
            break;
        case FlopBuildOutcome::Cached:
            ++cached_;
            what = QStringLiteral("already cached");
            break;
        case FlopBuildOutcome::Cancelled:
            what = QStringLiteral("cancelled");
            break;
        case FlopBuildOutcome::Failed:
            what = QStringLiteral("FAILED: ") + report.error;
            break;
    }
    // The timer gives milliseconds: 125400 becomes 125.4 and prints as 125 whole seconds. The
    // flush at the end lets a reader on a pipe see each flop as it finishes.
    out_ << "[" << done_ << "/" << flopCount_ << "] " << report.flop.toStdString() << " "
         << what.toStdString() << " | elapsed "
         << durationText(static_cast<double>(elapsed_.elapsed()) / 1000.0).toStdString() << " | left "
         << estimateText().toStdString() << std::endl;
}

void ProgressReport::printSummary(const BuildSnapshot& snapshot) const {
    out_ << "finished: " << done_ << " flops, " << solved() << " solved, " << cached_ << " already cached, "
         << failed() << " failed in "
         << durationText(static_cast<double>(elapsed_.elapsed()) / 1000.0).toStdString() << std::endl;
    // The comparison with true also holds while the result is unset, so an error message is
    // printed for an unfinished build as well as for a failed one.
    if (snapshot.isSuccess != true && !snapshot.errorMessage.isEmpty()) {
        out_ << "error: " << snapshot.errorMessage.toStdString() << std::endl;
    }
    if (!snapshot.failedFlops.isEmpty()) {
        out_ << "failed flops: " << snapshot.failedFlops.join(u',').toStdString() << std::endl;
    }
}

}  // namespace presolve
