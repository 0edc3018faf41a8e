/*
 * Checks how a duration in seconds becomes short text, and that NaN and infinity are refused with
 * an exception.
 */
#include "utils/times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

TEST(FormatSecondStr, WritesHoursMinutesAndRoundedSeconds) {
    struct Case {
        double seconds;
        QString expected;
    };
    // Rounding comes after the split and does not carry: 3599.7 is 59 minutes and 59.7 seconds,
    // giving "59m60s". Zero parts are dropped, yet 0.4 still gives "0s".
    const std::vector<Case> cases = {
        {3725, "1 h2m5s"}, {125.4, "2m5s"}, {3600, "1 h"},       {59.6, "60s"},      {0, ""},
        {60, "1m"},        {61, "1m1s"},    {0.4, "0s"},         {-5, ""},           {2.5, "3s"},
        {7260, "2 h1m"},   {3601, "1 h1s"}, {90061, "25 h1m1s"}, {3599.7, "59m60s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatSecondStr(c.seconds), c.expected) << c.seconds;
    }
}

TEST(FormatSecondStr, RejectsNonFiniteSeconds) {
    for (double seconds :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(formatSecondStr(seconds), std::invalid_argument) << seconds;
    }
}

}  // namespace
