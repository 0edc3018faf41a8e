#pragma once

// The main window's Windows side, once Qt has made it: its native window placed at the monitor's DPI, the
// program's icon, and the title bar in the user's light or dark theme, kept in step with the setting.

#include "win32/dpi.h"

class QMainWindow;

void prepareWindowsMainWindow(QMainWindow& window, win32::WindowRect logical);
