/*
 * Loads the executable's icon at the system's large and small sizes and hands both to a window, or
 * neither when one of them fails to load.
 */
#include "program_icon.h"

namespace win32 {

namespace {

HICON loadProgramIcon(int widthMetric, int heightMetric) {
    // LR_SHARED leaves the handles owned by the system, so they must not be passed to DestroyIcon.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconResource),
                                         IMAGE_ICON, GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

}  // namespace

bool applyProgramIcon(HWND window) {
    const HICON large = loadProgramIcon(SM_CXICON, SM_CYICON);
    const HICON small = loadProgramIcon(SM_CXSMICON, SM_CYSMICON);
    if (large == nullptr || small == nullptr) {
        return false;
    }
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    return true;
}

}  // namespace win32
