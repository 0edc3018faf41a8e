#include "Host.h"

#include <QApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <memory>
#include <optional>

#include "AppLibrary.h"
#include "ProgramDirectory.h"
#include "StartFailure.h"
#include "WindowSystemGuard.h"

#ifdef _WIN32
#include "WindowsMainWindow.h"
#endif

namespace {

constexpr int kWindowX = 10;
constexpr int kWindowY = 10;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

std::unique_ptr<QApplication> createApplication(const AppLibrary& app, int& argc, char** argv) {
    WindowSystemGuard guard;
    return std::unique_ptr<QApplication>(app.createApplication(argc, argv));
}

// Paints the window once, off screen, before it maps: polish, layout, fonts, icons and every widget's first
// paint happen here, so the first frame on screen is a finished one and never a blank window.
void showAfterFirstFrame(QMainWindow& window) {
    window.grab();
    window.show();
}

// Runs on the event loop once the application's entry has ended; context is the main window.
void onEntryFinished(void* context, const char* error) {
    if (error != nullptr) {
        printStartFailure(std::string("the application's entry failed: ") + error);
        // Queued: exit() before the loop runs would be lost.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        return;
    }
    showAfterFirstFrame(*static_cast<QMainWindow*>(context));
}

}  // namespace

int runHost(const std::vector<std::string>& arguments) {
    try {
        const AppLibrary app(programDirectory());

        std::vector<std::string> argumentStore = arguments;
        std::vector<char*> argv;
        for (std::string& argument : argumentStore) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int argc = static_cast<int>(argumentStore.size());

        const std::unique_ptr<QApplication> application = createApplication(app, argc, argv.data());
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Quintor"));
        window.setGeometry(kWindowX, kWindowY, kWindowWidth, kWindowHeight);
#ifdef _WIN32
        prepareWindowsMainWindow(window, {kWindowX, kWindowY, kWindowWidth, kWindowHeight});
#endif
        app.startEntry(&window, &onEntryFinished, &window);
        return application->exec();
    } catch (const StartFailure& failure) {
        printStartFailure(failure.what());
        return 1;
    }
}
