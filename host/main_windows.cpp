// brivane on Windows: the process set-up of the Win32 layer, then the run every platform shares.
#include <windows.h>

#include "Host.h"
#include "win32/win32_host.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::attachConsole();
    const win32::ComApartment com;
    win32::enablePerMonitorDpiAwareness();
    return runHost(win32::commandLineArguments());
}
