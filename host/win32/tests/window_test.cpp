// A real main window through the layer: made, prepared (placed at the monitor's DPI, the program's icon, the
// title-bar theme), themed again when the setting changes, and closed through its message loop.
//   window_test <dpi>   the runner has set the display to that DPI and "AppsUseLightTheme" to 1 (light)

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../win32_host.h"
#include "check.h"

namespace {

constexpr wchar_t kClassName[] = L"BrivaneWindowTest";
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// What the window procedure saw, for the checks.
std::optional<win32::TitleBarTheme> lastReapplied;
int themeChangesSeen = 0;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG asMessage{window, message, wParam, lParam, 0, {}};
    if (win32::isThemeChange(message, lParam)) {
        ++themeChangesSeen;
        lastReapplied = win32::onWindowMessage(window, asMessage);
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void setAppsUseLightTheme(DWORD value) {
    CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &value,
                          sizeof(value)) == ERROR_SUCCESS);
}

void settingChange(HWND window, const wchar_t* area) {
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area));
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned dpi = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 0;
    if (dpi == 0) {
        std::fprintf(stderr, "usage: window_test <dpi the display is set to>\n");
        return 2;
    }
    const std::wstring program = win32::programPath();
    CHECK(program.size() > 16 && program.ends_with(L"\\window_test.exe"));
    CHECK(win32::enablePerMonitorDpiAwareness());
    CHECK(win32::monitorDpiAt(10, 10) == dpi);

    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!CHECK(RegisterClassW(&windowClass) != 0)) {
        return check::result("window_test");
    }
    const HWND window = CreateWindowExW(0, kClassName, L"Quintor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!CHECK(window != nullptr)) {
        return check::result("window_test");
    }

    const win32::WindowRect logical{10, 10, 1280, 720};
    win32::prepareMainWindow(window, logical);
    ShowWindow(window, SW_SHOWNORMAL);
    RECT placed{};
    GetWindowRect(window, &placed);
    const win32::WindowRect physical{placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top};
    CHECK(physical == win32::scaleToDpi(logical, dpi));
    CHECK(SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0);
    CHECK(SendMessageW(window, WM_GETICON, ICON_SMALL, 0) != 0);

    // The user switches to dark: the setting-change broadcast makes the window apply it.
    setAppsUseLightTheme(0);
    settingChange(window, L"ImmersiveColorSet");
    CHECK(themeChangesSeen == 1);
    CHECK(lastReapplied == win32::TitleBarTheme::dark);
    // And back, announced as a colourisation change.
    setAppsUseLightTheme(1);
    SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK(lastReapplied == win32::TitleBarTheme::light);
    // Another setting changes nothing.
    lastReapplied.reset();
    settingChange(window, L"Environment");
    CHECK(themeChangesSeen == 2);
    CHECK(!lastReapplied);

    // Closing ends the message loop with the quit code 0 and leaves no window.
    PostMessageW(window, WM_CLOSE, 0, 0);
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CHECK(got == 0);
    CHECK(message.wParam == 0);
    CHECK(!IsWindow(window));
    CHECK(UnregisterClassW(kClassName, windowClass.hInstance));
    return check::result("window_test");
}
