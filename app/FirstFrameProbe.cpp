/*
 * Measures how long the program takes to its first paint, reports it and ends the run. An event
 * filter on the painted widget takes the time and the window's visibility, and a zero timer then
 * prints them and closes the window. startProcessClock has to run before that paint, because the
 * elapsed time counts from it.
 */
#include "FirstFrameProbe.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include "uis/SnackMessages.h"

namespace {

constexpr char kExitAfterFirstFrameVariable[] = "QUINTOR_EXIT_AFTER_FIRST_FRAME";

// Created on first use and shared by startProcessClock and the probe.
QElapsedTimer& processClock() {
    static QElapsedTimer clock;
    return clock;
}

class FirstFrameProbe : public QObject {
  public:
    // The painted widget is the parent, so the probe is deleted with it.
    FirstFrameProbe(QMainWindow* window, QWidget* painted) : QObject(painted), window_(window) {
        painted->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so there is one report.
            watched->removeEventFilter(this);
            // Read here, so the wait for the event loop is not counted.
            const qint64 elapsed = processClock().elapsed();
            const bool visibleAtPaint = window_->isVisible();
            // The report waits for the event loop: the paint may be the one the host makes before it shows
            // the window.
            QTimer::singleShot(0, window_, [window = window_, elapsed, visibleAtPaint] {
                report(window, elapsed, visibleAtPaint);
                window->close();
            });
        }
        // The paint event still reaches the widget.
        return false;
    }

  private:
    static void report(QMainWindow* window, qint64 elapsed, bool visibleAtPaint) {
        std::fprintf(stdout, "first frame painted after %lld ms\n", static_cast<long long>(elapsed));
        std::fprintf(stdout, "window \"%s\" %dx%d, %s at the first paint\n", qPrintable(window->windowTitle()),
                     window->width(), window->height(), visibleAtPaint ? "shown" : "hidden");
        std::fprintf(stdout, "message bar: \"%s\"\n", qPrintable(SnackBar::of(window)->currentText()));
        std::fflush(stdout);
    }

    QPointer<QMainWindow> window_;
};

}  // namespace

void startProcessClock() {
    processClock().start();
}

void watchFirstFrame(QMainWindow* window, QWidget* painted) {
    if (qEnvironmentVariableIsSet(kExitAfterFirstFrameVariable)) {
        new FirstFrameProbe(window, painted);
    }
}
