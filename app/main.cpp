/*
 * Runs the application's start-up steps and ends the process when an exception escapes event
 * dispatch. appMain keeps early failures as values until the shell is in the window, because the
 * message bar that shows them needs that window. Errors thrown later in event handlers take
 * another path: notify catches them, reportFrameworkError describes them together with the
 * receiver and the event, writes them to stderr and the log, and exits.
 */
#include "main.h"

#include <QCoro/QCoroSignal>
#include <QMainWindow>
#include <QMetaEnum>
#include <boost/core/demangle.hpp>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "FirstFrameProbe.h"
#include "ThrowSite.h"
#include "Translations.h"
#include "home_page.h"
#include "model/HeroPreflopStrategy.h"
#include "model/Setting.h"
#include "native.h"
#include "uis/SnackMessages.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

struct ErrorDetails {
    std::string summary;
    std::string details;
    std::optional<std::string> stackTrace;
};

std::string eventTypeName(const QEvent* event) {
    if (event == nullptr) {
        return "none";
    }
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    // An event type with no enum name, such as an application's own type 1001, is given as its
    // number.
    return name != nullptr ? name : std::to_string(static_cast<int>(event->type()));
}

ErrorDetails describe(const std::exception_ptr& error, const QObject* receiver, const QEvent* event) {
    ErrorDetails result;
    std::string what;
    const void* thrownObject = nullptr;
    try {
        // Rethrowing is the way to get from an exception_ptr back to a typed exception whose class
        // and text can be read.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        what = boost::core::demangle(typeid(exception).name()) + ": " + exception.what();
        // The cast to void gives the address of the whole thrown object, even if its
        // std::exception part sits at an offset; that address is the key for the throw site lookup
        // below.
        thrownObject = dynamic_cast<const void*>(&exception);
    } catch (...) {
        what = "unknown exception";
    }
    const std::string receiverText =
        receiver != nullptr
            ? std::string(receiver->metaObject()->className()) +
                  (receiver->objectName().isEmpty() ? ""
                                                    : " \"" + receiver->objectName().toStdString() + "\"")
            : "none";
    result.summary = "Unhandled exception in event handler: " + what;
    result.details = what + " (receiver: " + receiverText + ", event: " + eventTypeName(event) + ")";
    result.stackTrace = throwSiteOf(thrownObject);
    if (!result.stackTrace) {
        // This fallback trace shows the stack at the point of reporting, not at the throw, which
        // has already been unwound.
        result.stackTrace = currentStackTrace();
    }
    return result;
}

}  // namespace

QuintorApplication::QuintorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(QStringLiteral("Quintor"));
    setApplicationName(QStringLiteral("Quintor"));
}

bool QuintorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Does not return, so this branch needs no result for the caller.
        reportFrameworkError(std::current_exception(), receiver, event);
    }
}

void reportFrameworkError(std::exception_ptr error, const QObject* receiver, const QEvent* event) {
    const ErrorDetails details = describe(error, receiver, event);
    std::fprintf(stderr, "%s\n    %s\n%s\n", details.summary.c_str(), details.details.c_str(),
                 details.stackTrace.value_or("").c_str());
    std::fflush(stderr);
    logError(details.summary, details.details, details.stackTrace);
    std::fflush(stdout);
    // _Exit runs no destructors or atexit handlers and need not flush stdio buffers, hence the
    // explicit flushes of both streams before it.
    std::_Exit(1);
}

QCoro::Task<> appMain(QMainWindow* window) {
    // Becomes null if the window is destroyed while this coroutine is suspended; the raw pointer
    // would dangle.
    QPointer<QMainWindow> shown(window);
    std::optional<QString> nativesFailure;
    try {
        apis();
    } catch (const std::exception& error) {
        nativesFailure = QString::fromStdString(error.what());
        logError("cannot initialise natives library", error.what());
    }

    // Before anything writes the settings: a file the store cannot read in full is kept aside first.
    const std::optional<QString> unreadableSettings = Setting::keepUnreadableStoreAside();
    Translations::instance().init();

    QCoro::Task<> ranges = HeroPreflopStrategy::initPreflopRanges();
    co_await ranges;

    Setting::instance().callOnInit();

    // The window may have gone during the wait for the ranges. From here on nothing suspends, so
    // one check covers each later use of window.
    if (!shown) {
        co_return;
    }
    auto* root = new MyApp(window);
    watchFirstFrame(window, root->homePage());
    if (unreadableSettings) {
        showSnackMessages(
            trFormat(QT_TRANSLATE_NOOP("Quintor",
                                       "Some settings could not be read and are back to their defaults; "
                                       "the old settings file is kept as {path}"),
                     {}, {{QStringLiteral("path"), *unreadableSettings}}),
            window);
    }
    if (nativesFailure) {
        showSnackMessages(
            trFormat(QT_TRANSLATE_NOOP("Quintor", "The solver library {} could not be loaded: {}"),
                     {nativesLibraryFileName(), *nativesFailure}),
            window);
    }
}
