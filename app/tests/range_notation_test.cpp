/*
 * Checks how range text such as "QQ+,A5s-A2s,AKs:0.5" becomes hand classes with raise and fold
 * weights, and how classes relate to the 13 by 13 grid and to concrete cards. Text is split at
 * commas, and each item is read as a plus range, a dash range or a single class with an optional
 * weight. Bad input ends in one of three ways: it is skipped silently, it is logged and skipped or
 * given a default, or it throws RangeTextError and rejects the whole text. Most comparisons are
 * between ordered lists, so the order in which classes are produced is part of what is tested.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "captured_log.h"
#include "model/RangeCardFrequency.h"
#include "model/preflop_ranges.h"
#include "model_test_support.h"

namespace {

// A record as the range text produces it: call and all-in are always 0.
RangeCardFrequency record(const std::string& handClassText, double raise = 100.0, double fold = 0.0) {
    // Raise carries the weight and fold the remainder, so a weight of 50 is written as 50, 50.
    return {handClass(handClassText), raise, 0.0, fold, 0.0};
}

struct RangeTextCase {
    const char* text;
    QList<RangeCardFrequency> expected;
    // Empty by default, which means the text must log nothing; silent skips are checked this way
    // too.
    std::vector<std::string> loggedErrors = {};
};

TEST(RangeNotationTest, CreateCardPairsFromStr) {
    // Weights below 1 are fractions and weights from 1 up are percentages: 0.5 gives raise 50, but
    // 1 gives raise 1 and fold 99. Nothing is clamped, so 150 gives fold -50. An unreadable weight
    // is logged and counts as 100. A plus works only at the end of an item: in "QQ+:0.5" it is
    // just a third character other than s, hence QQo. Ranges put their named classes first and the
    // rest after them, so "22-55" gives 22, 55, 33, 44.
    const std::vector<RangeTextCase> cases = {
        // single classes; AK alone is AKs, any third character other than s is offsuit
        {"AA, AKs, AK, AKo", {record("AA"), record("AKs"), record("AKo")}},
        {"ka", {record("AKs")}},
        {"AK5", {record("AKo")}},
        {"AKS", {record("AKs")}},
        {" 22 ,KK ", {record("22"), record("KK")}},
        // weights
        {"AKs:0.5", {record("AKs", 50, 50)}},
        {"AKs:50", {record("AKs", 50, 50)}},
        {"AKs:1", {record("AKs", 1, 99)}},
        {"AKs:1.5", {record("AKs", 1.5, 98.5)}},
        {"AKs:150", {record("AKs", 150, -50)}},
        {"AKs\uFF1A0.5", {record("AKs", 50, 50)}},
        {"AK:0.5", {record("AKs", 50, 50)}},
        {"AKs:x", {record("AKs", 100, 0)}, {"invalid freq str:x,card:AKs:x"}},
        {"AKs:", {record("AKs", 100, 0)}, {"invalid freq str:,card:AKs:"}},
        {"AKs:nan", {record("AKs", 100, 0)}, {"invalid freq str:nan,card:AKs:nan"}},
        {"AKQs:0.5", {}, {"invalid range card pair:AKQs"}},
        {"QQ+:0.5", {record("QQo", 50, 50)}},
        // plus tokens
        {"QQ+", {record("QQ"), record("KK"), record("AA")}},
        {"AA+", {record("AA")}},
        {"A9s+", {record("A9s"), record("ATs"), record("AJs"), record("AQs"), record("AKs")}},
        {"AK+", {record("AKs"), record("AKo")}},
        {"K9+",
         {record("K9s"), record("K9o"), record("KTs"), record("KJs"), record("KQs"), record("KTo"),
          record("KJo"), record("KQo")}},
        {"+", {}, {"invalid range card pair:"}},
        // dash tokens
        {"22-55", {record("22"), record("55"), record("33"), record("44")}},
        {"55-22", {record("55"), record("22"), record("33"), record("44")}},
        {"A5s-A2s", {record("A5s"), record("A2s"), record("A3s"), record("A4s")}},
        {"A2s-A5", {record("A2s"), record("A5s"), record("A5o"), record("A3s"), record("A4s")}},
        {"55-55", {record("55")}},
        // duplicates: identical records collapse, a different mix of the same class stays
        {"AA,AA:0.5", {record("AA"), record("AA", 50, 50)}},
        {"AKs:0.5,AKs:0.5", {record("AKs", 50, 50)}},
        {"QQ+,KK", {record("QQ"), record("KK"), record("AA")}},
        // items that add nothing
        {"", {}},
        {",, ,", {}},
        {"A", {}},
        {"AKQs", {}},
    };
    for (const RangeTextCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // A new capture for each text, so messages logged by one case cannot show up in the next.
        CapturedLog log;
        // The text is decoded as UTF-8 so that the full-width colon in one of the weights arrives
        // as a single character.
        EXPECT_EQ(RangeCardFrequency::createCardPairsFromStr(QString::fromUtf8(testCase.text)),
                  testCase.expected);
        EXPECT_EQ(log.errors(), testCase.loggedErrors);
    }
}

TEST(RangeNotationTest, RejectedRangeTexts) {
    // Each of these fails as a whole; the message names the offending token.
    const std::pair<const char*, const char*> cases[] = {
        {"A2-A5s", "A2-A5s"},  // two classes on the left, one on the right
        {"AA-", "AA-"},        // nothing on the right
        {"AX", "AX"},          // not a rank
        {"KK, XAs", "XAs"},    // one bad item rejects the whole text
        {"AXs+", "AX"},        // plus token with a bad rank
        {"AKs:-0.5", "0.5"},   // a dash is read before the weight: right side "0.5" has no rank
        {"A:5", "A:5"},        // three characters, so read as a class token
    };
    // The named token is the part that failed, which can be shorter than the item: "AXs+" is
    // reported as "AX", and "AKs:-0.5" as "0.5".
    for (const auto& [text, namedToken] : cases) {
        CapturedLog log;
        try {
            RangeCardFrequency::createCardPairsFromStr(text);
            // Reached only if parsing did not throw. It is non-fatal, so the remaining texts are
            // still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const RangeTextError& error) {
            EXPECT_NE(std::string(error.what()).find(namedToken), std::string::npos)
                << text << " -> " << error.what();
        }
    }
}

// Two different ranks without a suffix give both the suited and the offsuit class here, whereas a
// plain "AK" in a full range text gives only AKs. A leading 1 is read as an ace, rank order and
// letter case do not matter, and "QQo" stays a class of its own, different from QQ.
TEST(RangeNotationTest, ListfromStr) {
    struct Case {
        const char* token;
        QList<RangeCardPair> expected;
    };
    const std::vector<Case> cases = {
        {"AA", {handClass("AA")}},
        {"AK", {handClass("AKs"), handClass("AKo")}},
        {"ka", {handClass("AKs"), handClass("AKo")}},
        {"1K", {handClass("AKs"), handClass("AKo")}},
        {"AKs", {handClass("AKs")}},
        {" AKo ", {handClass("AKo")}},
        {"KAs", {handClass("AKs")}},
        {"AK5", {handClass("AKo")}},
        {"QQo", {handClass("QQo")}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(RangeCardPair::listfromStr(testCase.token), testCase.expected) << testCase.token;
    }

    // A token of the wrong length is logged and gives an empty list, while a bad rank in a token
    // of valid length throws.
    CapturedLog log;
    EXPECT_TRUE(RangeCardPair::listfromStr("A").isEmpty());
    EXPECT_TRUE(RangeCardPair::listfromStr("AKsx").isEmpty());
    EXPECT_EQ(log.errors(),
              std::vector<std::string>({"invalid range card pair:A", "invalid range card pair:AKsx"}));
    EXPECT_THROW(RangeCardPair::listfromStr("A?"), RangeTextError);
    EXPECT_THROW(RangeCardPair::listfromStr("?As"), RangeTextError);
}

TEST(RangeNotationTest, ParsePlusAndMinusRangeAddToAnExistingSet) {
    InsertionOrderedSet<RangeCardPair> set;
    // KK is already in the set before "QQ+" produces it again, so it keeps its first place and
    // only QQ and AA are added.
    set.insert(handClass("KK"));
    RangeCardFrequency::parsePlusRange("QQ+", set);
    RangeCardFrequency::parseMinusRange("A2s-A4s", set);
    EXPECT_EQ(set.values(), QList<RangeCardPair>({handClass("KK"), handClass("QQ"), handClass("AA"),
                                                  handClass("A2s"), handClass("A4s"), handClass("A3s")}));

    // "AK" on the left stands for two classes, which a dash range does not allow. Neither AKs nor
    // AQs is in the set yet, so the unchanged size shows that the check comes before any
    // insertion.
    EXPECT_THROW(RangeCardFrequency::parseMinusRange("AK-AQs", set), RangeTextError);
    EXPECT_EQ(set.size(), 6) << "a rejected dash token adds nothing";
}

// Rows and columns both run from A down to 2. Pairs lie on the diagonal, suited classes above it
// and offsuit ones below. T has index 4 and 5 has index 9, so row 4, column 9 is T5s and the
// mirrored cell is T5o.
TEST(RangeNotationTest, GridOrder) {
    const QList<QList<RangeCardPair>> grid = createAllCardPairsFromLeftAndTopToRightBottom();
    // Fatal on purpose, because the code below indexes rows up to 12.
    ASSERT_EQ(grid.size(), 13);
    const auto rowText = [&grid](int row) {
        QStringList texts;
        for (const RangeCardPair& cardPair : grid[row]) {
            texts.append(cardPair.toString());
        }
        return texts.join(u' ');
    };
    EXPECT_EQ(rowText(0), "AA AKs AQs AJs ATs A9s A8s A7s A6s A5s A4s A3s A2s");
    EXPECT_EQ(rowText(1), "AKo KK KQs KJs KTs K9s K8s K7s K6s K5s K4s K3s K2s");
    EXPECT_EQ(rowText(12), "A2o K2o Q2o J2o T2o 92o 82o 72o 62o 52o 42o 32o 22");

    const struct {
        int row;
        int column;
        RangeCardPair expected;
    } cells[] = {
        {0, 1, handClass("AKs")}, {1, 0, handClass("AKo")}, {12, 12, handClass("22")},
        {6, 6, handClass("88")},  {4, 9, handClass("T5s")}, {9, 4, handClass("T5o")},
    };
    for (const auto& cell : cells) {
        EXPECT_EQ(grid[cell.row][cell.column], cell.expected) << cell.row << "," << cell.column;
    }

    // Catches duplicates that the sampled rows and cells would miss: 13 pairs, 78 suited and 78
    // offsuit classes make 169.
    std::unordered_set<RangeCardPair> distinct;
    for (const QList<RangeCardPair>& row : grid) {
        ASSERT_EQ(row.size(), 13);
        distinct.insert(row.begin(), row.end());
    }
    EXPECT_EQ(distinct.size(), 169u);
}

// The order of the cards matters: the first must have the class's higher rank, so AKs contains Ah
// Kh but not Kh Ah. Suits must be equal for a suited class and different for an offsuit one.
TEST(RangeNotationTest, ContainCardPair) {
    const struct {
        const char* handClassText;
        const char* first;
        const char* second;
        bool contained;
    } cases[] = {
        {"AKs", "Ah", "Kh", true}, {"AKs", "Kh", "Ah", false}, {"AKs", "Ah", "Kd", false},
        {"AKo", "Ah", "Kd", true}, {"AKo", "Ah", "Kh", false}, {"AA", "Ah", "Ad", true},
        {"AA", "Ah", "Kd", false}, {"T9s", "Td", "9d", true},  {"T9s", "Td", "8d", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(handClass(testCase.handClassText)
                      .containCardPair(CardPair(card(testCase.first), card(testCase.second))),
                  testCase.contained)
            << testCase.handClassText << " " << testCase.first << testCase.second;
    }
}

TEST(RangeNotationTest, RangeCardPairKeepsTheHigherRankStrong) {
    // The ranks are passed lowest first to show that the constructor swaps them; the final false
    // makes the class offsuit, hence the "o".
    const RangeCardPair swapped(CardValue::two, CardValue::A, false);
    EXPECT_EQ(swapped.strong(), CardValue::A);
    EXPECT_EQ(swapped.weak(), CardValue::two);
    EXPECT_EQ(swapped.toString(), "A2o");
}

}  // namespace
