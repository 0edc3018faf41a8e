#pragma once

// The start-up probe, on when the environment sets QUINTOR_EXIT_AFTER_FIRST_FRAME (start-up benchmarks and the
// host's tests). At the first paint of the shell it prints, on standard output:
//   first frame painted after <ms> ms
//   window "<title>" <width>x<height>, hidden at the first paint      ("shown" when it was already on screen)
//   message bar: "<the message on display, empty when none>"
// and then closes the window, so that the program ends the way a user's close ends it.

#include <QObject>

class QMainWindow;
class QWidget;

// Starts the clock the probe reports against. Called once, as early as the process allows.
void startProcessClock();

// Watches painted (a widget inside window) when the probe is on; does nothing otherwise.
void watchFirstFrame(QMainWindow* window, QWidget* painted);
