#pragma once

// The application library `app`, loaded at run time from beside the program by its platform name
// (libapp.so, app.dll), and its two entry points (app/host_entry.h).

#include <QLibrary>
#include <QString>

#include "host_entry.h"

class AppLibrary {
  public:
    // The library's file name on this platform.
    static QString fileName();

    // Loads the library in folder. Throws StartFailure naming the file when it is missing, cannot be loaded,
    // or lacks an entry point.
    explicit AppLibrary(const QString& folder);

    QApplication* createApplication(int& argc, char** argv) const { return createApplication_(&argc, argv); }
    void startEntry(QMainWindow* window, QuintorEntryFinished finished, void* context) const {
        startEntry_(window, finished, context);
    }

  private:
    template <typename Function>
    Function resolve(const char* name);

    QString path_;
    QLibrary library_;
    decltype(&quintorCreateApplication) createApplication_ = nullptr;
    decltype(&quintorStartEntry) startEntry_ = nullptr;
};
