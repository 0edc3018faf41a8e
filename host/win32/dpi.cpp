#include "dpi.h"

#include <initializer_list>

namespace win32 {

namespace {

// The DPI functions of newer systems, looked up by name so that the program still starts where they are
// missing. The declarations are the system's own.
using SetProcessDpiAwarenessContextFunction = BOOL(WINAPI*)(HANDLE);
using SetProcessDpiAwarenessFunction = HRESULT(WINAPI*)(int);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 (Windows 10 1703 on) and its first version.
const auto kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
const auto kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;
constexpr int kEffectiveDpi = 0;

template <typename Function>
Function systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) {
        module = LoadLibraryW(library);
    }
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                             : nullptr;
}

}  // namespace

bool enablePerMonitorDpiAwareness() {
    if (const auto setContext =
            systemFunction<SetProcessDpiAwarenessContextFunction>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        // Access denied: the awareness is set already (by the manifest or an earlier call). A system that
        // does not know the second version refuses it as an invalid parameter and takes the first.
        for (const HANDLE context : {kPerMonitorAwareV2, kPerMonitorAware}) {
            if (setContext(context) != FALSE || GetLastError() == ERROR_ACCESS_DENIED) {
                return true;
            }
        }
        return false;
    }
    if (const auto setAwareness =
            systemFunction<SetProcessDpiAwarenessFunction>(L"shcore.dll", "SetProcessDpiAwareness")) {
        const HRESULT result = setAwareness(kProcessPerMonitorDpiAware);
        return SUCCEEDED(result) || result == E_ACCESSDENIED;
    }
    return false;
}

WindowRect scaleToDpi(WindowRect logical, unsigned dpi) {
    const double scale = static_cast<double>(dpi) / kBaseDpi;
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    return {scaled(logical.x), scaled(logical.y), scaled(logical.width), scaled(logical.height)};
}

unsigned monitorDpiAt(int x, int y) {
    const HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    if (const auto getDpi = systemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor")) {
        UINT dpiX = 0;
        UINT dpiY = 0;
        if (SUCCEEDED(getDpi(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiX > 0) {
            return dpiX;
        }
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

void placeWindow(HWND window, WindowRect logical) {
    const WindowRect physical = scaleToDpi(logical, monitorDpiAt(logical.x, logical.y));
    SetWindowPos(window, nullptr, physical.x, physical.y, physical.width, physical.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
