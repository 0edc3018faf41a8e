/*
 * Checks how a comma-separated text of bet sizes becomes a list of pot fractions and all-in marks,
 * and how bad text is refused. Both tests run a table through parseBetSizes, one comparing the
 * sizes in order and the other the exact error message.
 */
#include "natives/bet_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "natives/errors.h"

namespace natives {
namespace {

TEST(BetSizes, ParsesPercentagesAndAllIn) {
    struct Case {
        const char* text;
        std::vector<BetSize> sizes;
    };
    // A percentage is divided by 100, so 66.5% becomes 0.665, while an all-in keeps a fraction of
    // 0. Blank text means no sizes.
    const Case cases[] = {
        {"", {}},
        {"  ", {}},
        {"33%", {{false, 0.33}}},
        {"33%,66.5%", {{false, 0.33}, {false, 0.665}}},
        {" 50% , a ", {{false, 0.5}, {true, 0}}},
        {"A,150%", {{true, 0}, {false, 1.5}}},
        {"100 %", {{false, 1.0}}},
    };
    for (const Case& c : cases) {
        const std::vector<BetSize> sizes = parseBetSizes(c.text);
        ASSERT_EQ(sizes.size(), c.sizes.size()) << c.text;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(sizes[i].allIn, c.sizes[i].allIn) << c.text;
            EXPECT_DOUBLE_EQ(sizes[i].potFraction, c.sizes[i].potFraction) << c.text;
        }
    }
}

TEST(BetSizes, BadTextNamesTheBadItem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A bad item is quoted alone, but a stray comma leaves an empty item with nothing to quote, so
    // the whole text is shown.
    const Case cases[] = {
        {"33", "invalid size text: 33"},     {"0%", "invalid size text: 0%"},
        {"-10%", "invalid size text: -10%"}, {"33%,abc", "invalid size text: abc"},
        {"%", "invalid size text: %"},       {"33%%", "invalid size text: 33%%"},
        {"a%", "invalid size text: a%"},     {"allin", "invalid size text: allin"},
        {"inf%", "invalid size text: inf%"}, {"nan%", "invalid size text: nan%"},
        {"33%,", "invalid size text: 33%,"}, {",33%", "invalid size text: ,33%"},
    };
    for (const Case& c : cases) {
        try {
            parseBetSizes(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace natives
