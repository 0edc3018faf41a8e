#pragma once

// Qt ends a program whose window system cannot be opened (no display, a platform plug-in that does not load)
// with a fatal message and an abort, which leaves a core dump. While a WindowSystemGuard lives, which is
// while the application object is made, Qt's messages are held back; a fatal one becomes one line on
// standard error that names the cause, and exit code 1. When the guard ends, the held messages go on to
// the previous message handler, so that nothing of a good start is lost.

#include <QtGlobal>

class WindowSystemGuard {
  public:
    WindowSystemGuard();
    ~WindowSystemGuard();

    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

  private:
    QtMessageHandler previous_;
};
