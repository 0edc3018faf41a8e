#pragma once

#include <windows.h>

namespace win32 {

// A window's origin and size, in logical pixels (96 per inch) or in physical pixels.
struct WindowRect {
    int x;
    int y;
    int width;
    int height;

    bool operator==(const WindowRect&) const = default;
};

inline constexpr unsigned kBaseDpi = 96;

// The process draws at each monitor's own DPI (per-monitor awareness, version 2 where the system has it),
// instead of being bitmap-scaled by the system. Called before any window exists. Returns whether the process
// is per-monitor aware afterwards.
bool enablePerMonitorDpiAwareness();

// logical at dpi: every field times dpi / 96, truncated (144 DPI makes (10, 10) 1280 x 720 into (15, 15)
// 1920 x 1080).
WindowRect scaleToDpi(WindowRect logical, unsigned dpi);

// The DPI of the monitor nearest to the point (physical pixels); 96 when the system cannot tell.
unsigned monitorDpiAt(int x, int y);

// Moves and sizes window (its frame included) to logical, scaled by the DPI of the monitor nearest to the
// logical origin.
void placeWindow(HWND window, WindowRect logical);

}  // namespace win32
