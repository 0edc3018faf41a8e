/*
 * Pins down how card text becomes cards and back, and how cards and ranks hash, sort and are
 * named. Expected lists come from cards(), and where bad text should be reported the tests also
 * read a CapturedLog. Two kinds of failure are kept apart: parseCardItems drops a bad card and
 * logs it, while fromStr and toCardValue throw CardTextError when they find nothing to return.
 */
#include "model/poker_card.h"

#include <gtest/gtest.h>

#include <QSet>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "captured_log.h"
#include "model_test_support.h"

namespace {

QList<CardItem> cards(std::initializer_list<const char*> texts) {
    QList<CardItem> result;
    for (const char* text : texts) {
        result.append(card(text));
    }
    return result;
}

struct CardTextCase {
    const char* text;
    QList<CardItem> expected;
    // Compared as a whole and in order, so an empty list demands that nothing was logged.
    std::vector<std::string> loggedErrors;
};

TEST(PokerCardTest, ParseCardItemsReadsCardTextAndLogsOnlyTheBadCards) {
    // Text is read as pairs of rank and suit. In "AhXd7s" the pair Xd is dropped with one error
    // and reading goes on at 7s, while a last rank without a suit, as in "AhKd7s9", is dropped
    // with no error. Duplicates stay in the result.
    const std::vector<CardTextCase> cases = {
        {"AhKd7s", cards({"Ah", "Kd", "7s"}), {}},
        {"ah,kd;7S", cards({"Ah", "Kd", "7s"}), {}},
        {"AhKd7s9", cards({"Ah", "Kd", "7s"}), {}},
        {"Ah Kd 7s", cards({"Ah", "Kd", "7s"}), {}},
        {"Ah\uFF0CKd", cards({"Ah", "Kd"}), {}},
        {"1s", cards({"As"}), {}},
        {"tc", cards({"Tc"}), {}},
        {"AhXd7s", cards({"Ah", "7s"}), {"invalid card value:X"}},
        {"AhKx", cards({"Ah"}), {"invalid card suit:x"}},
        {"Ah7", cards({"Ah"}), {}},
        {"AhAh", cards({"Ah", "Ah"}), {}},
        {"A h", cards({"Ah"}), {}},
        {"", {}, {}},
        {"\u00e9s", {}, {"invalid card value:\u00e9"}},
    };
    for (const CardTextCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // Made anew for each case, so errors from one text are not counted against the next.
        CapturedLog log;
        EXPECT_EQ(CardItem::parseCardItems(QString::fromUtf8(testCase.text)), testCase.expected);
        EXPECT_EQ(log.errors(), testCase.loggedErrors);
    }
}

TEST(PokerCardTest, EveryCardTextReadsBackToTheSameCard) {
    QSet<CardItem> seen;
    std::unordered_set<CardItem> seenByStdHash;
    for (const CardSuit suit : enumValues<CardSuit>()) {
        for (const CardValue value : enumValues<CardValue>()) {
            const CardItem item(suit, value);
            EXPECT_EQ(item.toString().size(), 2);
            EXPECT_EQ(CardItem::fromStr(item.toString()), item);
            // Hashes a second, separately built card: equal cards must hash alike or hash set
            // lookups would miss them.
            EXPECT_EQ(std::hash<CardItem>()(item), std::hash<CardItem>()(CardItem(suit, value)));
            seen.insert(item);
            seenByStdHash.insert(item);
        }
    }
    // 4 suits times 13 ranks; a smaller count would mean that two different cards compare equal.
    EXPECT_EQ(seen.size(), 52);
    EXPECT_EQ(seenByStdHash.size(), 52u);
}

TEST(PokerCardTest, CardTextForms) {
    EXPECT_EQ(CardItem(CardSuit::hearts, CardValue::A).toString(), "Ah");
    EXPECT_EQ(CardItem(CardSuit::diamonds, CardValue::ten).toString(), "Td");
    EXPECT_EQ(CardItem(CardSuit::clubs, CardValue::two).toString(), "2c");
    EXPECT_EQ(CardItem(CardSuit::spades, CardValue::A).getReadableStr(), "A spade");
    EXPECT_EQ(CardItem(CardSuit::clubs, CardValue::nine).getReadableStr(), "9 club");
    EXPECT_NE(card("Ah"), card("As"));
    EXPECT_NE(card("Ah"), card("Kh"));
}

TEST(PokerCardTest, FromStrTakesTheFirstValidCardOrFails) {
    CapturedLog log;
    EXPECT_EQ(CardItem::fromStr("Xx Kd Qs"), card("Kd"));
    // Only the bad rank of "Xx" is logged, not its suit too. The log is read before the throwing
    // calls so that they cannot add to it.
    EXPECT_EQ(log.errors(), std::vector<std::string>({"invalid card value:X"}));
    EXPECT_THROW(CardItem::fromStr("Xx"), CardTextError);
    EXPECT_THROW(CardItem::fromStr(""), CardTextError);
}

TEST(PokerCardTest, RankLettersAreReadInEitherCaseAndOneMeansAce) {
    const std::string letters = "23456789TJQKA";
    for (std::size_t index = 0; index < letters.size(); ++index) {
        const QString upper(QChar::fromLatin1(letters[index]));
        // The position in letters is the enum's number, so '2' is 0, 'T' is 8 and 'A' is 12;
        // reordering CardValue breaks this.
        EXPECT_EQ(str2CardValue(upper), static_cast<CardValue>(index)) << letters[index];
        EXPECT_EQ(str2CardValue(upper.toLower()), static_cast<CardValue>(index)) << letters[index];
        EXPECT_EQ(cardValueLetter(static_cast<CardValue>(index)), upper.front());
    }
    EXPECT_EQ(str2CardValue("1"), CardValue::A);
    // "AK" is refused although it starts with a rank: the text must be exactly one rank letter.
    for (const char* notARank : {"X", "0", "", "AK", "s"}) {
        EXPECT_EQ(str2CardValue(notARank), std::nullopt) << notARank;
        EXPECT_THROW(CardValueExtension::toCardValue(notARank), CardTextError) << notARank;
    }
    EXPECT_EQ(CardValueExtension::toCardValue("q"), CardValue::queen);
}

TEST(PokerCardTest, SortByValueIsStableAndLeavesItsInputAlone) {
    const QList<CardItem> input = cards({"Kd", "2c", "Kh"});
    // Kd stays before Kh in both directions, so the descending order is not simply the ascending
    // one reversed.
    EXPECT_EQ(CardItem::sortByValue(input, true), cards({"Kd", "Kh", "2c"}));
    EXPECT_EQ(CardItem::sortByValue(input, false), cards({"2c", "Kd", "Kh"}));
    EXPECT_EQ(input, cards({"Kd", "2c", "Kh"}));
}

TEST(PokerCardTest, RankAndSuitNames) {
    EXPECT_EQ(name(CardValue::A), "A");
    EXPECT_EQ(name(CardValue::king), "king");
    EXPECT_EQ(toString(CardValue::ten), "CardValue.ten");
    EXPECT_EQ(toString(CardSuit::diamonds), "CardSuit.diamonds");
    EXPECT_EQ(enumFromName<CardValue>(u"two"), CardValue::two);
    // Enum names are case-sensitive, unlike the rank letters read by str2CardValue.
    EXPECT_EQ(enumFromName<CardValue>(u"King"), std::nullopt);
    EXPECT_EQ(enumFromName<CardValue>(u"a"), std::nullopt);
    EXPECT_EQ(cardValueIndex(CardValue::two), 0);
    EXPECT_EQ(cardValueIndex(CardValue::A), 12);
    EXPECT_EQ(cardValueFromIndex(8), CardValue::ten);
    EXPECT_THROW(cardValueFromIndex(13), CardTextError);
    EXPECT_THROW(cardValueFromIndex(-1), CardTextError);
}

}  // namespace
