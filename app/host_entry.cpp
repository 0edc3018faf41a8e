/*
 * Carries the host's two calls into the application. One builds the application object; the other
 * starts appMain as a coroutine and returns, and its outcome reaches the finished callback as null
 * or an error text.
 */
#include "host_entry.h"

#include <QMainWindow>
#include <optional>
#include <string>

#include "FirstFrameProbe.h"
#include "main.h"
#include "utils/log.h"

namespace {

QCoro::Task<> runEntry(QMainWindow* window, QuintorEntryFinished finished, void* context) {
    std::optional<std::string> failure;
    try {
        co_await appMain(window);
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown exception";
    }
    if (failure) {
        logError("application entry failed", *failure);
    }
    // The text lives in failure, a local of this coroutine, so the pointer is good only while the
    // callback runs.
    finished(context, failure ? failure->c_str() : nullptr);
}

}  // namespace

QApplication* quintorCreateApplication(int* argc, char** argv) {
    startProcessClock();
    return new QuintorApplication(*argc, argv);
}

void quintorStartEntry(QMainWindow* window, QuintorEntryFinished finished, void* context) {
    // The task runs to its end on its own; finished reports how it ended.
    runEntry(window, finished, context);
}
