/*
 * Checks how range text turns into one weight per hand, and how the board takes hands out again.
 * Good texts go through parseRange, then handsIn counts the hands left in and weightOf reads
 * single weights; bad texts are judged by the exact message of the SolverError. dropBoardConflicts
 * changes its range in place, so the weights read after it are those the board left.
 */
#include "natives/range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "natives/errors.h"

namespace natives {
namespace {

// Takes two cards of two characters each. The cases KhAh and KdAh need the index to be the same
// for either order of the cards.
float weightOf(const RangeWeights& range, const char* hand) {
    const std::string text(hand);
    return range[handIndex(parseCard(text.substr(0, 2)), parseCard(text.substr(2, 2)))];
}

int handsIn(const RangeWeights& range) {
    int n = 0;
    // The comparison adds 1 or 0, so a hand set to weight 0 is not counted: AA,AsAh:0 gives 5.
    for (float w : range) n += w > 0;
    return n;
}

TEST(Range, ParsesClassesHandsAndWeights) {
    struct Case {
        const char* text;
        int hands;
        std::vector<std::pair<const char*, float>> weights;
    };
    // A pair has 4 * 3 / 2 = 6 hands, a suited class 4, an offsuit one 4 * 3 = 12, and AK without
    // a letter 16. So aks,tt gives 4 + 6 = 10.
    const Case cases[] = {
        {"AA", 6, {{"AsAh", 1}, {"AdAc", 1}}},
        {"AKs", 4, {{"AhKh", 1}, {"AhKd", 0}}},
        {"AKo", 12, {{"AhKd", 1}, {"AhKh", 0}}},
        {"AK", 16, {{"AhKd", 1}, {"AhKh", 1}}},
        {"KA", 16, {{"KdAh", 1}}},
        {"AhKh", 1, {{"KhAh", 1}, {"AsKs", 0}}},
        {"aks,tt", 10, {{"AcKc", 1}, {"TsTh", 1}}},
        {" AA : 0.5 , KK ", 12, {{"AsAh", 0.5f}, {"KsKh", 1}}},
        {"AKs:0.50,QQ:1,JJ:.25", 16, {{"AsKs", 0.5f}, {"QhQd", 1}, {"JsJc", 0.25f}}},
        // A later item overrides an earlier one for the hands they share.
        {"AK,AKs:0.25", 16, {{"AsKs", 0.25f}, {"AsKd", 1}}},
        {"AhKh:0.5,AKs", 4, {{"AhKh", 1}}},
        {"AKs,AhKh:0.5", 4, {{"AhKh", 0.5f}, {"AsKs", 1}}},
        {"AA,AsAh:0", 5, {{"AsAh", 0}, {"AsAd", 1}}},
        {"AA,,KK,", 12, {}},
    };
    for (const Case& c : cases) {
        const RangeWeights range = parseRange(c.text);
        EXPECT_EQ(handsIn(range), c.hands) << c.text;
        for (const auto& [hand, weight] : c.weights) EXPECT_FLOAT_EQ(weightOf(range, hand), weight) << c.text;
    }
}

TEST(Range, BadTextNamesTheBadItem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The message names the bad item with its weight and leaves out its neighbours. The last three
    // texts leave no hand with a weight, so the whole text is quoted.
    const Case cases[] = {
        {"AKx", "invalid range text: AKx"},
        {"AA,AKx:0.5", "invalid range text: AKx:0.5"},
        {"AAs", "invalid range text: AAs"},
        {"AhAh", "invalid range text: AhAh"},
        {"AhKx", "invalid range text: AhKx"},
        {"A", "invalid range text: A"},
        {"AKQ", "invalid range text: AKQ"},
        {"AA:1.5", "invalid range text: AA:1.5"},
        {"AA:-0.1", "invalid range text: AA:-0.1"},
        {"AA:abc", "invalid range text: AA:abc"},
        {"AA:", "invalid range text: AA:"},
        {"AA:nan", "invalid range text: AA:nan"},
        {"AA:0.5x", "invalid range text: AA:0.5x"},
        {"AA+", "invalid range text: AA+"},
        {"", "invalid range text: no hands in \"\""},
        {" , ", "invalid range text: no hands in \" , \""},
        {"AA:0,KK:0", "invalid range text: no hands in \"AA:0,KK:0\""},
    };
    for (const Case& c : cases) {
        try {
            parseRange(c.text);
            // The message is compared only in the handler, so without this line an accepted text
            // would pass.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Range, DropsHandsThatShareACardWithTheBoard) {
    RangeWeights range = parseRange("AA,KK,AhKh:0.5");
    dropBoardConflicts(range, maskOf(parseBoard("AsKd7h")));
    // The ace on the board leaves 3 of 6 AA hands, the king 3 of 6 KK hands, and AhKh touches
    // neither.
    EXPECT_EQ(handsIn(range), 3 + 3 + 1);
    EXPECT_EQ(weightOf(range, "AsAh"), 0);
    EXPECT_EQ(weightOf(range, "AhAd"), 1);
    EXPECT_EQ(weightOf(range, "AhKh"), 0.5f);
    EXPECT_TRUE(anyWeight(range));

    RangeWeights onlyBlocked = parseRange("AsKs");
    dropBoardConflicts(onlyBlocked, maskOf(parseBoard("AsKd7h")));
    EXPECT_FALSE(anyWeight(onlyBlocked));
}

}  // namespace
}  // namespace natives
