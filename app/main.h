#pragma once

// The application's entry. The host creates a QuintorApplication (whose event dispatch is the error hook)
// and a main window, then runs main's steps into the window (host_entry.h is the face the host sees):
//   1. the error hook is in force from the application object on;
//   2. the native solver library is opened (a failure is reported in the message bar once the shell is up;
//      every solve then fails with the same message, nothing else is affected);
//   3. the translations, with the remembered or the system's locale;
//   4. the whole preflop range library;
//   5. the settings' start-up work, not waited for;
//   6. the shell, MyApp with MyHomePage.
// The window is the host's to show; a message queued for the message bar before that is shown with it.

#include <QApplication>
#include <QCoro/QCoroTask>

class QMainWindow;

class QuintorApplication : public QApplication {
    Q_OBJECT

  public:
    QuintorApplication(int& argc, char** argv);

    // Dispatches like QApplication; an exception that escapes an event handler, a paint or a layout is
    // printed on the console, logged at error level with the stack trace of its throw, and ends the
    // process with exit code 1.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Logs and presents an error that reached the event loop, then ends the process with exit code 1.
[[noreturn]] void reportFrameworkError(std::exception_ptr error, const QObject* receiver, const QEvent* event);

// Steps 2 to 6 into window. Completes once the shell is in the window.
QCoro::Task<> appMain(QMainWindow* window);
