// The title-bar theme against the user's setting. The test's runner sets "AppsUseLightTheme" in a scratch
// Wine prefix with Wine's reg tool and names the case:
//   title_bar_theme_test light    the value is 1
//   title_bar_theme_test dark     the value is 0
//   title_bar_theme_test missing  there is no value
//   title_bar_theme_test text     the value is a string, not a 32-bit number
// The theme is read and applied to a real window; the messages that call for it again are told apart.

#include <windows.h>

#include <optional>
#include <string>

#include "../title_bar_theme.h"
#include "check.h"

namespace {

struct Expectation {
    std::optional<DWORD> value;
    std::optional<win32::TitleBarTheme> theme;
};

std::optional<Expectation> expectationOf(const std::string& name) {
    if (name == "light") {
        return Expectation{1, win32::TitleBarTheme::light};
    }
    if (name == "dark") {
        return Expectation{0, win32::TitleBarTheme::dark};
    }
    if (name == "missing" || name == "text") {
        return Expectation{std::nullopt, std::nullopt};
    }
    return std::nullopt;
}

void themeOfAWindow(const Expectation& expected) {
    CHECK(win32::readAppsUseLightTheme() == expected.value);
    const HWND window = CreateWindowExW(0, L"STATIC", L"theme", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!CHECK(window != nullptr)) {
        return;
    }
    CHECK(win32::applyTitleBarTheme(window) == expected.theme);
    DestroyWindow(window);
}

void themeChangeMessages() {
    struct Case {
        const char* name;
        UINT message;
        const wchar_t* area;
        bool change;
    };
    const Case cases[] = {
        {"colourisation", WM_DWMCOLORIZATIONCOLORCHANGED, nullptr, true},
        {"immersive colour set", WM_SETTINGCHANGE, L"ImmersiveColorSet", true},
        {"another setting", WM_SETTINGCHANGE, L"Environment", false},
        {"setting without a name", WM_SETTINGCHANGE, nullptr, false},
        {"a resize", WM_SIZE, nullptr, false},
    };
    for (const Case& c : cases) {
        CHECK_CASE(win32::isThemeChange(c.message, reinterpret_cast<LPARAM>(c.area)) == c.change, c.name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Expectation> expected = expectationOf(argc > 1 ? argv[1] : "");
    if (!expected) {
        std::fprintf(stderr, "usage: title_bar_theme_test light|dark|missing|text\n");
        return 2;
    }
    themeOfAWindow(*expected);
    themeChangeMessages();
    return check::result("title_bar_theme_test");
}
