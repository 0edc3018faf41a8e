#pragma once

// What the host program calls on Windows. The pieces are in the headers below; this one adds the main
// window's preparation that brings them together.

#include <windows.h>

#include "com_apartment.h"
#include "command_line.h"
#include "console.h"
#include "dpi.h"
#include "program_icon.h"
#include "program_path.h"
#include "title_bar_theme.h"

namespace win32 {

// The main window, made and not yet shown: placed at logical scaled by its monitor's DPI, given the
// program's icon and the user's title-bar theme.
void prepareMainWindow(HWND window, WindowRect logical);

}  // namespace win32
