/*
 * Keeps a title bar in step with the user's light or dark app setting. The registry value is read
 * afresh on every apply, so no theme is cached between calls. A message from the loop must match
 * the window and count as a theme change before it leads to a new read and apply.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

#include <string_view>

namespace win32 {

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr std::wstring_view kImmersiveColorSet = L"ImmersiveColorSet";

}  // namespace

std::optional<DWORD> readAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightTheme, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

std::optional<TitleBarTheme> applyTitleBarTheme(HWND window) {
    const std::optional<DWORD> light = readAppsUseLightTheme();
    if (!light) {
        return std::nullopt;
    }
    const BOOL dark = *light == 0 ? TRUE : FALSE;
    if (FAILED(DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark)))) {
        return std::nullopt;
    }
    return dark ? TitleBarTheme::dark : TitleBarTheme::light;
}

bool isThemeChange(UINT message, LPARAM lParam) {
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        return true;
    }
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    // The order matters: lParam is read as text only once the message is known to be
    // WM_SETTINGCHANGE, and the null test keeps the string_view comparison from reading through a
    // null pointer.
    return message == WM_SETTINGCHANGE && area != nullptr && area == kImmersiveColorSet;
}

std::optional<TitleBarTheme> onWindowMessage(HWND mainWindow, const MSG& message) {
    if (message.hwnd != mainWindow || !isThemeChange(message.message, message.lParam)) {
        return std::nullopt;
    }
    return applyTitleBarTheme(mainWindow);
}

}  // namespace win32
