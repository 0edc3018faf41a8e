// The DPI arithmetic: the main window's logical origin and size at the common monitor densities.

#include "../dpi.h"
#include "check.h"

#include <string>

int main() {
    struct Case {
        unsigned dpi;
        win32::WindowRect physical;
    };
    constexpr win32::WindowRect logical{10, 10, 1280, 720};
    const Case cases[] = {
        {96, {10, 10, 1280, 720}},    // 100 %
        {120, {12, 12, 1600, 900}},   // 125 %
        {144, {15, 15, 1920, 1080}},  // 150 %
        {168, {17, 17, 2240, 1260}},  // 175 %: 17.5 is cut to 17
        {192, {20, 20, 2560, 1440}},  // 200 %
        {72, {7, 7, 960, 540}},       // below the base: 7.5 is cut to 7
    };
    for (const Case& c : cases) {
        CHECK_CASE(win32::scaleToDpi(logical, c.dpi) == c.physical, std::to_string(c.dpi).c_str());
    }
    return check::result("dpi_test");
}
