/*
 * Draws the state of a tab's exact solve as one of a few modes, each with its own texts and
 * buttons. A refresh reads the tab afresh, takes the first case that fits, fills in the labels and
 * hands the mode to _show, which sets what is visible. Nothing about the solve is stored here:
 * between refreshes the panel keeps its mode, the drawn texts and, in the enabled state of the
 * Stop button, whether a stop was already asked for. Clicks do not touch the tab but go to the
 * owner's callbacks.
 */
#include "solve_progress_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/SolveFailureText.h"
#include "model/TabData.h"
#include "utils/tr.h"

namespace {

// Ten steps to a percent, so the bar still moves between two whole percents.
constexpr int kBarSteps = 1000;

// The exploitability figure of a running solve: measured against the target, or not yet measured.
QString exploitabilityText(const SolveStatus& status, double target) {
    // A negative figure marks a solve that has not been measured; zero is a real measurement and
    // is shown.
    if (status.exploitability < 0) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Exploitability not measured yet"));
    }
    return trFormat(QT_TRANSLATE_NOOP("Quintor", "Exploitability {value}% of the pot · target {target}%"), {},
                    {{QStringLiteral("value"), SolveProgressPanel::percentText(status.exploitability)},
                     {QStringLiteral("target"), SolveProgressPanel::percentText(target)}});
}

// The time left, from the share done so far and the time it took.
QString timeLeftText(const SolveStatus& status) {
    // Both guards are needed: a zero share would divide by zero, and without elapsed time the
    // estimate would come out as 0:00.
    if (status.progress <= 0 || status.seconds <= 0) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "time left unknown"));
    }
    // Assumes the rest goes at the pace so far: 30 seconds for a share of 0.25 gives 30 * 0.75 /
    // 0.25 = 90, shown as 1:30.
    const double left = status.seconds * (1.0 - status.progress) / status.progress;
    return trFormat(QT_TRANSLATE_NOOP("Quintor", "about {left} left"), {},
                    {{QStringLiteral("left"), SolveProgressPanel::durationText(left)}});
}

}  // namespace

// The children belong to this widget, so Qt deletes them with it. The buttons get their texts in
// refresh, not here, and the panel stays hidden until a refresh finds something to show.
SolveProgressPanel::SolveProgressPanel(QWidget* parent)
    : QWidget(parent),
      bar_(new QProgressBar(this)),
      figures_(new QLabel(this)),
      message_(new QLabel(this)),
      stop_(new QPushButton(this)),
      retry_(new QPushButton(this)) {
    bar_->setObjectName(QStringLiteral("solveProgressBar"));
    figures_->setObjectName(QStringLiteral("solveFigures"));
    message_->setObjectName(QStringLiteral("solveMessage"));
    stop_->setObjectName(QStringLiteral("solveStopButton"));
    retry_->setObjectName(QStringLiteral("solveRetryButton"));
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(true);
    bar_->setMinimumWidth(160);
    bar_->setMaximumWidth(320);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures_->setWordWrap(true);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bar_);
    // Figures and message both stretch, but no mode shows the two together, so whichever is
    // visible gets the free width.
    row->addWidget(figures_, 1);
    row->addWidget(message_, 1);
    row->addWidget(stop_);
    row->addWidget(retry_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addLayout(row);

    connect(stop_, &QPushButton::clicked, this, [this] {
        // Disabled before the callback, so that a second click cannot ask again, and a refresh
        // made inside the callback can still enable the button if the solve is over by then.
        stop_->setEnabled(false);
        if (onStop_) {
            onStop_();
        }
    });
    connect(retry_, &QPushButton::clicked, this, [this] {
        if (onRetry_) {
            onRetry_();
        }
    });
    _show(Mode::Hidden);
}

// The order of the cases is their priority: a flop that is not heads-up hides everything else, and
// a failure wins over a running or finished solve. Each case must return after its _show, or the
// last line would hide the panel again.
void SolveProgressPanel::refresh(const TabData& tab) {
    stop_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Stop")));
    retry_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Retry")));
    if (tab.flopNotHeadsUp()) {
        message_->setText(trText(QT_TRANSLATE_NOOP(
            "Quintor", "The solver plays heads-up spots: more than two players reached this flop.")));
        _show(Mode::NotHeadsUp);
        return;
    }
    if (const std::optional<QString>& failure = tab.directSolveFailure()) {
        message_->setText(
            trFormat(QT_TRANSLATE_NOOP("Quintor", "Solver failed: {}"), {solveFailureText(*failure)}));
        _show(Mode::Failed);
        return;
    }
    if (tab.isDirectSolveRunning()) {
        const std::optional<SolveStatus> status = tab.getDirectSolveStatus();
        // With no status yet, or one that neither runs nor has an iteration behind it, there are
        // no figures to draw.
        if (!status || (!status->running && status->iterations == 0)) {
            figures_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Building the game…")));
            bar_->setValue(0);
            _show(Mode::Building);
            // Must follow _show, which shows Stop for this mode: without a status the button is
            // taken away again.
            stop_->setVisible(status.has_value());
            return;
        }
        // The bar rounds but its label rounds down: 0.996 fills 996 steps and reads 99%, so 100%
        // appears only when the share is complete.
        bar_->setValue(static_cast<int>(std::lround(status->progress * kBarSteps)));
        bar_->setFormat(QStringLiteral("%1%").arg(std::floor(status->progress * 100), 0, 'f', 0));
        const QStringList parts = {
            trFormat(QT_TRANSLATE_NOOP("Quintor", "Iteration {iterations}"), {},
                     {{QStringLiteral("iterations"), QString::number(status->iterations)}}),
            exploitabilityText(*status, tab.directSolveTarget()),
            trFormat(QT_TRANSLATE_NOOP("Quintor", "{elapsed} elapsed"), {},
                     {{QStringLiteral("elapsed"), durationText(status->seconds)}}),
            timeLeftText(*status),
            trFormat(QT_TRANSLATE_NOOP("Quintor", "Memory {memory}"), {},
                     {{QStringLiteral("memory"), memoryText(status->memoryBytes)}}),
        };
        figures_->setText(parts.join(QStringLiteral(" · ")));
        _show(Mode::Running);
        return;
    }
    // A tab that uses the presolved flop gets no solved line, even if it also holds a solve of its
    // own.
    if (tab.isDirectSolved() && !tab.usePresolvedFlop()) {
        QStringList lines;
        const std::optional<double> reached = tab.directSolveExploitability();
        if (tab.isDirectSolveStopped()) {
            lines.append(reached
                             ? trFormat(QT_TRANSLATE_NOOP(
                                            "Quintor", "Stopped at {value}% of the pot · target {target}%"),
                                        {},
                                        {{QStringLiteral("value"), percentText(*reached)},
                                         {QStringLiteral("target"), percentText(tab.directSolveTarget())}})
                             : trText(QT_TRANSLATE_NOOP("Quintor", "Stopped; exploitability not measured")));
        } else if (reached) {
            lines.append(trFormat(QT_TRANSLATE_NOOP("Quintor", "Solved to {value}% of the pot"), {},
                                  {{QStringLiteral("value"), percentText(*reached)}}));
        }
        if (tab.settingsChangedSinceSolve()) {
            lines.append(trText(QT_TRANSLATE_NOOP(
                "Quintor", "Settings changed since this spot was solved; they apply to the next solve.")));
        }
        // A solve that ran to its end without a measured figure and with unchanged settings has
        // nothing to say, so no empty row is left on screen.
        if (lines.isEmpty()) {
            _show(Mode::Hidden);
            return;
        }
        message_->setText(lines.join(QStringLiteral(" · ")));
        _show(Mode::Solved);
        return;
    }
    _show(Mode::Hidden);
}

void SolveProgressPanel::_show(Mode mode) {
    mode_ = mode;
    const bool running = mode == Mode::Running || mode == Mode::Building;
    bar_->setVisible(running);
    figures_->setVisible(running);
    stop_->setVisible(running);
    // Stop is enabled again only once the solve is over; refreshes during the run leave a pressed
    // button disabled.
    if (mode != Mode::Running && mode != Mode::Building) {
        stop_->setEnabled(true);
    }
    message_->setVisible(mode == Mode::Failed || mode == Mode::NotHeadsUp || mode == Mode::Solved);
    retry_->setVisible(mode == Mode::Failed);
    setVisible(mode != Mode::Hidden);
}

QString SolveProgressPanel::durationText(double seconds) {
    // Rounded to whole seconds before splitting, so 59.6 becomes 60 and reads 1:00 rather than
    // 0:60; negative times count as zero.
    const long long whole = std::max(0LL, std::llround(seconds));
    const long long hours = whole / 3600;
    // For 3723 seconds: 1 hour, 62 % 60 = 2 minutes and 3 seconds, giving 1:02:03.
    const long long minutes = (whole / 60) % 60;
    const long long rest = whole % 60;
    if (hours > 0) {
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString SolveProgressPanel::memoryText(qint64 bytes) {
    constexpr double kMega = 1024.0 * 1024.0;
    // Binary units: 1342177280 bytes are 1280 MB, which passes the 1024 limit and reads 1.25 GB.
    const double megabytes = static_cast<double>(bytes) / kMega;
    if (megabytes >= 1024.0) {
        return QStringLiteral("%1 GB").arg(megabytes / 1024.0, 0, 'f', 2);
    }
    return QStringLiteral("%1 MB").arg(std::lround(megabytes));
}

QString SolveProgressPanel::percentText(double fraction) {
    // Small targets keep their significant digits: 0.001 % rather than 0.00 %.
    const double percent = fraction * 100.0;
    // 0.00001 is 0.001 percent and takes the short form; zero is kept out of it and reads 0.00.
    return percent > 0 && percent < 0.01 ? QString::number(percent, 'g', 2)
                                         : QString::number(percent, 'f', 2);
}
