#pragma once

#include <windows.h>

#include <optional>

namespace win32 {

enum class TitleBarTheme { light, dark };

// The user's app theme: the 32-bit value "AppsUseLightTheme" under the current user's key
// Software\Microsoft\Windows\CurrentVersion\Themes\Personalize (0: dark, else light). Nothing when it is
// absent or not a 32-bit number.
std::optional<DWORD> readAppsUseLightTheme();

// Sets window's title bar to the user's app theme through the window manager's immersive dark-mode attribute
// (20). Returns the theme set; nothing when the setting cannot be read or the window manager refuses, and the
// title bar then keeps its look.
std::optional<TitleBarTheme> applyTitleBarTheme(HWND window);

// Whether a window message says the colour scheme or the app theme setting changed: the window manager's
// colourisation change, or a setting change of the immersive colour set.
bool isThemeChange(UINT message, LPARAM lParam);

// For the main window's message loop: applies the title-bar theme to mainWindow again when message is a theme
// change addressed to it. Returns the theme applied, nothing when the message did not call for it or nothing
// could be applied.
std::optional<TitleBarTheme> onWindowMessage(HWND mainWindow, const MSG& message);

}  // namespace win32
