#pragma once

// The entry points brivane looks up by name once it has loaded this library at run time. They have C
// linkage so that their names are plain; the objects they pass are those of the one Qt both sides link.
//
// The host's order: quintorCreateApplication (the error hook is in force from the application object on),
// the main window, quintorStartEntry into it, then the event loop. The window is the host's to show.

#include <QtGlobal>

class QApplication;
class QMainWindow;

extern "C" {

// Called once when the entry has finished: error is null when the shell is in the window, else the cause
// (valid during the call only).
using QuintorEntryFinished = void (*)(void* context, const char* error);

// A new QuintorApplication over argc and argv, which must outlive it.
Q_DECL_EXPORT QApplication* quintorCreateApplication(int* argc, char** argv);

// Starts the entry's steps into window (see main.h) and returns; finished is called from the event loop.
Q_DECL_EXPORT void quintorStartEntry(QMainWindow* window, QuintorEntryFinished finished, void* context);
}

inline constexpr char kQuintorCreateApplicationName[] = "quintorCreateApplication";
inline constexpr char kQuintorStartEntryName[] = "quintorStartEntry";
