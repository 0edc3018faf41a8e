// When the next exploitability check comes.
#include "check_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace natives {
namespace {

using History = std::vector<std::pair<int, double>>;

// A solve of 0.1 s iterations and 0.13 s checks: spaced checks come every ceil(0.13 / 0.004) = 33 iterations,
// and every ceil(0.13 / 0.008) = 17 within 1.5 times the target (0.45 %).
CheckTiming timingAt(int iteration, double checkTotal) {
    return CheckTiming{0.1, 0.13, checkTotal, iteration * 0.1 + checkTotal};
}

TEST(CheckSchedule, ComesWhereTheTargetIsExpectedUnlessThatIsLaterOrTooCostly) {
    struct Case {
        std::string what;
        History history;
        CheckTiming timing;
        int expected;
    };
    const std::vector<Case> cases = {
        {"one check: spaced", {{1, 90.0}}, timingAt(1, 0.13), 33},
        {"nothing measured yet: the next iteration", {{1, 90.0}}, CheckTiming{}, 1},
        // Checks have taken 11 % of the time; the target is expected one iteration on, where a check is far
        // cheaper than the 33 iterations of the spaced one.
        {"target just missed", {{65, 0.5096}, {81, 0.3019}}, timingAt(81, 0.9), 1},
        {"target expected in 10 iterations", {{86, 0.5431}, {102, 0.3686}}, timingAt(102, 1.1), 10},
        {"target expected beyond the spaced check", {{36, 3.72}, {52, 1.59}}, timingAt(52, 0.6), 33},
        {"far from the target, no progress", {{65, 0.60}, {81, 0.61}}, timingAt(81, 0.9), 33},
        {"checks would pass the cap: the spacing near the target",
         {{65, 0.5096}, {81, 0.3019}},
         timingAt(81, 1.5),
         17},
        {"no progress near the target", {{65, 0.40}, {81, 0.41}}, timingAt(81, 0.9), 17},
        // Six iterations apart, the last two checks show only their noise (here even a rise); the line from
        // the check before (96 to 134 iterations, slope 1.85) expects the target at iteration 142.
        {"the last two checks too close together: the line from the one before",
         {{96, 0.613}, {128, 0.3301}, {134, 0.3304}},
         timingAt(134, 0.9),
         8},
        {"barely any progress: the line reaches the target at no finite iteration",
         {{80, 0.40}, {81, 0.39999999}},
         timingAt(81, 0.9),
         17},
        {"target already reached", {{65, 0.35}, {81, 0.29}}, timingAt(81, 0.9), 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iterationsToNextCheck(c.history, 0.3, c.timing), c.expected) << c.what;
    }
}

TEST(CheckSchedule, ExpectsTheExploitabilityOnTheLineThroughTheLastChecks) {
    struct Case {
        std::string what;
        History history;
        int iteration;
        double expected;
    };
    const std::vector<Case> cases = {
        {"one check: no line", {{1, 90.0}}, 5, -1},
        {"no fall: no line", {{65, 0.40}, {81, 0.41}}, 90, -1},
        {"halved from 10 to 20 iterations, a slope of 2: a quarter again at 40",
         {{1, 90.0}, {10, 0.04}, {20, 0.01}},
         40,
         0.0025},
        {"at the last check: its value", {{10, 0.04}, {20, 0.01}}, 20, 0.01},
        {"the check before too close: the line from the one before it, slope 2",
         {{10, 0.09}, {28, 0.0105}, {30, 0.01}},
         60,
         0.0025},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(expectedExploitability(c.history, c.iteration), c.expected, 1e-12) << c.what;
    }
}

}  // namespace
}  // namespace natives
