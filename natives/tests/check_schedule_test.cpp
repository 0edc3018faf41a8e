// When the next exploitability check comes.
#include "check_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace natives {
namespace {

using History = std::vector<std::pair<int, double>>;

// A solve of 0.1 s iterations and 0.13 s checks: spaced checks come every ceil(0.13 / 0.008) = 17 iterations.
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
        {"one check: spaced", {{1, 90.0}}, timingAt(1, 0.13), 17},
        {"nothing measured yet: the next iteration", {{1, 90.0}}, CheckTiming{}, 1},
        // Checks have taken 11 % of the time, as they do near the end of a solve; the target is expected
        // one iteration on, where a check is far cheaper than the 17 iterations of the spaced one.
        {"target just missed", {{65, 0.5096}, {81, 0.3019}}, timingAt(81, 0.9), 1},
        {"target expected in 10 iterations", {{86, 0.5431}, {102, 0.3686}}, timingAt(102, 1.1), 10},
        {"target expected beyond the spaced check", {{36, 3.72}, {52, 1.59}}, timingAt(52, 0.6), 17},
        {"checks would pass the cap", {{65, 0.5096}, {81, 0.3019}}, timingAt(81, 1.5), 17},
        {"no progress since the last check", {{65, 0.40}, {81, 0.41}}, timingAt(81, 0.9), 17},
        {"barely any progress: the line reaches the target at no finite iteration",
         {{80, 0.40}, {81, 0.39999999}}, timingAt(81, 0.9), 17},
        {"target already reached", {{65, 0.35}, {81, 0.29}}, timingAt(81, 0.9), 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iterationsToNextCheck(c.history, 0.3, c.timing), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace natives
