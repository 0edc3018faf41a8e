/*
 * Places the window, then themes it even if the icon fails.
 */
#include "win32_host.h"

namespace win32 {

void prepareMainWindow(HWND window, WindowRect logical) {
    placeWindow(window, logical);
    applyProgramIcon(window);
    applyTitleBarTheme(window);
}

}  // namespace win32
