/*
 * Checks how frequency records and the hands or hand classes in them are compared, hashed and
 * turned into text. Compile-time assertions come first and settle which record types may be
 * compared at all; the tests then build records from raise, call, fold and allin, in that order,
 * and look at the results. Two notions of identity run through them: a RangeCardFrequency is its
 * class together with its mix, while a CardPairFreq is its hand alone. In both cases equal records
 * must have equal hashes, or the hash sets used here would keep duplicates. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <unordered_set>

#include "model/RangeCardFrequency.h"
#include "model/double_text.h"
#include "model_test_support.h"

namespace {

// Turns "does a == b compile" into a bool. When no operator fits, the requires-expression yields
// false instead of stopping the build, which lets the assertions below demand that a comparison is
// impossible.
template <typename A, typename B>
concept ComparableWith = requires(const A& a, const B& b) {
    a == b;
};

// Records of different kinds never compare equal; mixing them does not even compile.
static_assert(ComparableWith<RangeCardFrequency, RangeCardFrequency>);
static_assert(ComparableWith<CardBaseFrequency, CardBaseFrequency>);
// An operator reached through an implicit conversion, for example to a common base, would satisfy
// the concept as well. These three lines therefore stop the build as soon as mixed records become
// comparable by accident.
static_assert(!ComparableWith<CardBaseFrequency, RangeCardFrequency>);
static_assert(!ComparableWith<CardPairFreq, CardBaseFrequency>);
static_assert(!ComparableWith<RangeCardFrequency, CardPairFreq>);

TEST(RangeFrequencyTest, ShortestDoubleText) {
    const std::pair<double, const char*> cases[] = {
        {100.0, "100.0"},
        {0.0, "0.0"},
        {33.5, "33.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-0.0, "-0.0"},
        {-50.0, "-50.0"},
        {1e22, "1e+22"},
        {66.4, "66.4"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(doubleToShortestText(value), text);
        // The text has to read back to the same double. For -0.0 this check cannot see the sign,
        // as 0.0 == -0.0 holds; there the text comparison above does the work.
        EXPECT_EQ(doubleToShortestText(value).toDouble(), value) << text;
    }
}

TEST(RangeFrequencyTest, TextForms) {
    EXPECT_EQ(handClass("AA").toString(), "AA");
    EXPECT_EQ(handClass("AKs").toString(), "AKs");
    EXPECT_EQ(handClass("T9o").toString(), "T9o");
    EXPECT_EQ(CardBaseFrequency(100, 0, 0, 0).toString(),
              "CardBaseFrequency{raise: 100.0, call: 0.0, fold: 0.0, allin: 0.0}");
    // The label in this text is CardFrequency, which differs from the type name.
    EXPECT_EQ(RangeCardFrequency(handClass("T9o"), 33.5, 0.1, 66.4, 0).toString(),
              "CardFrequency{cardPair: T9o, raise: 33.5, call: 0.1, fold: 66.4, allin: 0.0}");
    EXPECT_EQ(CardPair(card("Ah"), card("Kd")).toString(), "AhKd");
    EXPECT_EQ(CardPairFreq(CardPair(card("Ah"), card("Kd")), 0, 25, 75, 0).toString(),
              "CardPairFreq{cardPair: AhKd, raise: 0.0, call: 25.0, fold: 75.0, allin: 0.0}");
}

TEST(RangeFrequencyTest, TooltipListsTheNonZeroPartsAllinFirst) {
    // Parts are dropped by their exact value and rounded afterwards: 0.4 is above zero and shows
    // as "Raise 0%", while -5 is left out. Rounding is done part by part, so 33.5 and 66.5 become
    // 34 and 67 and add up to 101.
    const struct {
        CardBaseFrequency mix;
        const char* expected;
    } cases[] = {
        {{50, 0, 50, 0}, "Raise 50%, Fold 50%"},
        {{20, 30, 40, 10}, "Allin 10%, Raise 20%, Call 30%, Fold 40%"},
        {{33.5, 0, 66.5, 0}, "Raise 34%, Fold 67%"},
        {{0.4, 0, 99.6, 0}, "Raise 0%, Fold 100%"},
        {{0, 0, 0, 0}, ""},
        {{-5, 0, 105, 0}, "Fold 105%"},
    };
    for (const auto& testCase : cases) {
        const RangeCardFrequency record(handClass("AKs"), testCase.mix.raise, testCase.mix.call,
                                        testCase.mix.fold, testCase.mix.allin);
        EXPECT_EQ(record.tooltip(), testCase.expected);
    }
}

TEST(RangeFrequencyTest, RangeCardFrequencyEqualityCoversClassAndMix) {
    const RangeCardFrequency record(handClass("AKs"), 50, 0, 50, 0);
    EXPECT_EQ(record, RangeCardFrequency(handClass("AKs"), 50, 0, 50, 0));
    EXPECT_NE(record, RangeCardFrequency(handClass("AKo"), 50, 0, 50, 0));
    EXPECT_NE(record, RangeCardFrequency(handClass("AKs"), 50, 0, 49, 1));
    EXPECT_NE(handClass("QQ"), handClass("QQo")) << "a pair with the offsuit flag is another class";

    // 0.0 and -0.0 are equal, so they must hash alike.
    const RangeCardFrequency negativeZero(handClass("AKs"), 100, -0.0, -0.0, -0.0);
    const RangeCardFrequency positiveZero(handClass("AKs"), 100, 0.0, 0.0, 0.0);
    EXPECT_EQ(negativeZero, positiveZero);
    EXPECT_EQ(qHash(negativeZero), qHash(positiveZero));
    EXPECT_EQ(std::hash<RangeCardFrequency>()(negativeZero), std::hash<RangeCardFrequency>()(positiveZero));
    EXPECT_EQ(qHash(CardBaseFrequency(0.0, -0.0, 0, 0)), qHash(CardBaseFrequency(0.0, 0.0, 0, 0)));

    // Five records go in and three stay: the AKs 50/50 raise-fold mix given twice, the two records
    // that differ in the sign of zero, and the raise-call mix.
    const QSet<RangeCardFrequency> set = {record, RangeCardFrequency(handClass("AKs"), 50, 0, 50, 0),
                                          negativeZero, positiveZero,
                                          RangeCardFrequency(handClass("AKs"), 50, 50, 0, 0)};
    EXPECT_EQ(set.size(), 3);
}

TEST(RangeFrequencyTest, CardPairFreqIsIdentifiedByItsHandAlone) {
    const CardPair hand(card("Ah"), card("Kd"));
    const CardPairFreq raising(hand, 100, 0, 0, 0);
    const CardPairFreq folding(hand, 0, 0, 100, 0);
    EXPECT_EQ(raising, folding);
    EXPECT_EQ(qHash(raising), qHash(folding));
    EXPECT_EQ(std::hash<CardPairFreq>()(raising), std::hash<CardPairFreq>()(folding));
    // The same two cards in the other order are a different hand, even with an identical mix.
    EXPECT_NE(raising, CardPairFreq(CardPair(card("Kd"), card("Ah")), 100, 0, 0, 0));

    // The first two records share AhKd and collapse into one despite opposite mixes; AhKh is the
    // second element. A set like this cannot hold two mixes for one hand.
    std::unordered_set<CardPairFreq> hands = {raising, folding,
                                              CardPairFreq(CardPair(card("Ah"), card("Kh")), 1, 0, 99, 0)};
    EXPECT_EQ(hands.size(), 2u);
}

TEST(RangeFrequencyTest, CardPairIsEqualPositionByPosition) {
    EXPECT_EQ(CardPair(card("Ah"), card("Kd")), CardPair(card("Ah"), card("Kd")));
    EXPECT_NE(CardPair(card("Ah"), card("Kd")), CardPair(card("Kd"), card("Ah")));
}

}  // namespace
