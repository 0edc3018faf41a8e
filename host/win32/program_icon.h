#pragma once

#include <windows.h>

namespace win32 {

// The program's icon: resource 101 of the executable (brivane.rc).
inline constexpr int kProgramIconResource = 101;

// Gives window the program's icon, large (title bar switcher) and small (title bar). Returns whether the
// executable holds the icon.
bool applyProgramIcon(HWND window);

}  // namespace win32
