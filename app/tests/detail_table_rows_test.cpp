// The postflop detail table's rows: built once per node and seat in hand order, filtered by a class, and
// sorted by the table's own press rule; plus the number formats and the range chooser's suggestions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/DetailTableRows.h"
#include "model/RangeSuggestions.h"
#include "model/TabData.h"
#include "model_test_support.h"

namespace {

// Builds one table row from hand text such as "KhQh". Call takes what raise and all-in leave, so
// the mix adds up to 100: raise 0 and all-in 20 give call 80. The later sort by strategy depends
// on these two shares.
CardPairActionDetail row(const char* hand, double ev, double eq, double eqr, double raise = 0, double allin = 0) {
    const QList<CardItem> cards = CardItem::parseCardItems(QString::fromLatin1(hand));
    return CardPairActionDetail(CardPairFreq(CardPair(cards[0], cards[1]), raise, 100 - raise - allin, 0, allin), ev,
                                eq, eqr);
}

// The class's own mix and figures are fillers; the expected orders below come from the hands
// alone.
RangeActionDetail classOf(const char* cls, QList<CardPairActionDetail> hands) {
    return RangeActionDetail(RangeCardFrequency(handClass(cls), 0, 100, 0, 0), 0, 0, 0, std::move(hands));
}

QStringList handsOf(const QList<CardPairActionDetail>& rows) {
    QStringList hands;
    for (const CardPairActionDetail& detail : rows) {
        hands.append(detail.cardFreq.cardPair.first.toString() + detail.cardFreq.cardPair.second.toString());
    }
    return hands;
}

// Gives each test a fresh tab with three classes of two hands for the big blind and nothing for
// any other seat. The figures are chosen so that the EV, EQ and EQR columns have no ties and EQR
// ranks the hands differently from the other two.
class DetailTableRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tab_ = TabData::fromNum();
        RangeDetails bb;
        bb.insertOrAssign(handClass("KQs"), classOf("KQs", {row("KhQh", 3.0, 0.55, 1.1, 40), row("KsQs", 5.0, 0.60, 0.9, 0, 20)}));
        bb.insertOrAssign(handClass("AKs"), classOf("AKs", {row("AcKc", 9.0, 0.70, 1.2, 100), row("AsKs", 7.0, 0.65, 1.0)}));
        bb.insertOrAssign(handClass("22"), classOf("22", {row("2d2c", 1.0, 0.30, 0.8), row("2s2h", 2.0, 0.35, 0.7)}));
        SeatRangeDetails all;
        all.insertOrAssign(TablePosition::BB, bb);
        tab_->setActivePostflopActionNode(nullptr, bb, all, QStringList{"Check:0", "Bet:7", "Bet:10"}, 20);
    }

    std::shared_ptr<TabData> tab_;
};

TEST_F(DetailTableRowsTest, RowsAreBuiltOnceInHandOrderAndKeepTheirOrderAfterwards) {
    // The button has no details in this node, so there is nothing to build and the call reports
    // false.
    EXPECT_FALSE(ensureDetailRows(*tab_, TablePosition::BU));
    ASSERT_TRUE(ensureDetailRows(*tab_, TablePosition::BB));
    // Ranks first (A high), then suits with clubs above spades.
    EXPECT_EQ(handsOf(tab_->detailRows[TablePosition::BB]),
              (QStringList{"AcKc", "AsKs", "KhQh", "KsQs", "2d2c", "2s2h"}));
    // The state is the sorted column and the press counter. Building the rows counts as the first
    // press on the hand column, so the next press is number 2.
    EXPECT_EQ(tab_->detailSortStates[TablePosition::BB], (DetailSortState{0, 1}));

    ASSERT_TRUE(pressDetailColumn(*tab_, TablePosition::BB, static_cast<int>(DetailColumn::EV)));
    ASSERT_TRUE(ensureDetailRows(*tab_, TablePosition::BB));
    EXPECT_EQ(handsOf(tab_->detailRows[TablePosition::BB]).first(), QStringLiteral("AcKc"));
    // This is the line that shows the second ensure kept the sort: by EV the deuces end with 2d2c
    // (1.0 after 2.0), while rebuilt rows would end with 2s2h. AcKc leads in both orders.
    EXPECT_EQ(handsOf(tab_->detailRows[TablePosition::BB]).last(), QStringLiteral("2d2c"));

    // A new node starts over.
    tab_->setActivePostflopActionNode(nullptr, std::nullopt, std::nullopt, QStringList{"Check:0"}, 20);
    // Rows and press counters belong to one node. Were they kept, the table would show the hands
    // of the node before, and with no details given the seat can't build new ones.
    EXPECT_TRUE(tab_->detailRows.empty());
    EXPECT_TRUE(tab_->detailSortStates.empty());
    EXPECT_FALSE(ensureDetailRows(*tab_, TablePosition::BB));
}

// Each press on a sorting column raises the seat's counter by one, and the counter alone sets the
// direction: even is high to low, odd is low to high. Going from EV (press 2) to EQ (press 3)
// therefore turns the order round, even though EQ was not pressed before.
TEST_F(DetailTableRowsTest, OnePressCounterPerSeatAlternatesTheDirectionWhateverTheColumn) {
    ASSERT_TRUE(ensureDetailRows(*tab_, TablePosition::BB));
    struct Press {
        DetailColumn column;
        QStringList order;
        DetailSortState state;
    };
    // The presses build on one another, so their order matters. In the strategy step the keys are
    // 100, 40 and 20, then three zeros; those three stay as the EQR sort left them, 2s2h, 2d2c,
    // AsKs, which only a stable sort gives.
    const Press presses[] = {
        {DetailColumn::EV, {"AcKc", "AsKs", "KsQs", "KhQh", "2s2h", "2d2c"}, {3, 2}},        // high to low
        {DetailColumn::EQ, {"2d2c", "2s2h", "KhQh", "KsQs", "AsKs", "AcKc"}, {2, 3}},        // low to high
        {DetailColumn::EQ, {"AcKc", "AsKs", "KsQs", "KhQh", "2s2h", "2d2c"}, {2, 4}},        // high to low
        {DetailColumn::EQR, {"2s2h", "2d2c", "KsQs", "AsKs", "KhQh", "AcKc"}, {4, 5}},       // low to high
        {DetailColumn::Strategy, {"AcKc", "KhQh", "KsQs", "2s2h", "2d2c", "AsKs"}, {1, 6}},  // raise + all-in; ties stay
        {DetailColumn::Hand, {"2s2h", "2d2c", "KsQs", "KhQh", "AsKs", "AcKc"}, {0, 7}},     // low to high
    };
    for (const Press& press : presses) {
        ASSERT_TRUE(pressDetailColumn(*tab_, TablePosition::BB, static_cast<int>(press.column)));
        EXPECT_EQ(handsOf(tab_->detailRows[TablePosition::BB]), press.order) << static_cast<int>(press.column);
        EXPECT_EQ(tab_->detailSortStates[TablePosition::BB], press.state);
    }
    // The action columns do not sort and leave the counter alone.
    EXPECT_FALSE(pressDetailColumn(*tab_, TablePosition::BB, kFirstActionColumn));
    EXPECT_EQ(tab_->detailSortStates[TablePosition::BB], (DetailSortState{0, 7}));
}

TEST_F(DetailTableRowsTest, TheFilterKeepsTheHandsOfOneClassInTheirStoredOrder) {
    ASSERT_TRUE(ensureDetailRows(*tab_, TablePosition::BB));
    ASSERT_TRUE(pressDetailColumn(*tab_, TablePosition::BB, static_cast<int>(DetailColumn::EV)));
    // After the EV sort KsQs (5.0) stands before KhQh (3.0), the reverse of hand order, so this
    // tells filtering the stored rows from building them anew.
    EXPECT_EQ(handsOf(filteredDetailRows(*tab_, TablePosition::BB, handClass("KQs"))), (QStringList{"KsQs", "KhQh"}));
    // A class without hands gives an empty list, while no class at all means no filter and returns
    // all six rows.
    EXPECT_TRUE(filteredDetailRows(*tab_, TablePosition::BB, handClass("AKo")).isEmpty());
    EXPECT_EQ(filteredDetailRows(*tab_, TablePosition::BB, std::nullopt).size(), 6);
}

TEST(DetailTableCells, ActionKindsAndNumberFormats) {
    // The shares are raise 30, call 20, fold 40 and all-in 10. Check reads the call share and bet
    // the raise share, so each pair of actions has one expected value.
    const CardBaseFrequency mix(30, 20, 40, 10);
    const std::pair<const char*, double> kinds[] = {{"Check:0", 20}, {"Call:7", 20}, {"Bet:7", 30},
                                                    {"Raise:21", 30}, {"Allin:90", 10}, {"Fold:0", 40}};
    for (const auto& [action, value] : kinds) {
        EXPECT_EQ(detailActionValue(mix, detailActionKindOf(QString::fromLatin1(action))), value) << action;
    }
    // An action column shows that action's own share: two bet sizes each their own, not their kind's sum.
    CardPairActionDetail twoSizes(CardPairFreq(CardPair(CardItem::fromStr("Ah"), CardItem::fromStr("Kh")), 50, 50, 0, 0),
                                  0, 0, 0);
    // The strategy holds fractions of 1 and the table shows percent, so 0.2 becomes 20. The kind's
    // share would give 50 for both bets.
    twoSizes.strategy.insertOrAssign(QStringLiteral("Check:0"), 0.5);
    twoSizes.strategy.insertOrAssign(QStringLiteral("Bet:7"), 0.2);
    twoSizes.strategy.insertOrAssign(QStringLiteral("Bet:14"), 0.3);
    EXPECT_DOUBLE_EQ(detailActionFrequency(twoSizes, QStringLiteral("Bet:7")), 20);
    EXPECT_DOUBLE_EQ(detailActionFrequency(twoSizes, QStringLiteral("Bet:14")), 30);
    // A row without the solver's strategy falls back to its kind's share.
    twoSizes.strategy = {};
    EXPECT_DOUBLE_EQ(detailActionFrequency(twoSizes, QStringLiteral("Bet:14")), 50);
    // One decimal is shown, and 4.75 lies exactly halfway, so this fixes the rounding to 4.8.
    EXPECT_EQ(formatDetailNumber(4.75), QStringLiteral("4.8"));
    // Zero has no sign on screen.
    EXPECT_EQ(formatDetailNumber(-0.04), QStringLiteral("0.0"));
    EXPECT_EQ(formatDetailNumber(-0.0), QStringLiteral("0.0"));
    // The sign goes only when the rounded value is zero: -0.04 rounds to zero, -0.06 to -0.1 and
    // keeps its minus.
    EXPECT_EQ(formatDetailNumber(-0.06), QStringLiteral("-0.1"));
    EXPECT_EQ(formatDetailPercent(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN%"));
    EXPECT_EQ(formatDetailNumber(std::numeric_limits<double>::infinity()), QStringLiteral("inf"));
    EXPECT_EQ(formatDetailNumber(-std::numeric_limits<double>::infinity()), QStringLiteral("-inf"));

    // NaN keys sort below every number and the sort stays a proper order.
    QList<CardPairActionDetail> rows = {row("AcKc", std::nan(""), 0, 0), row("AsKs", 2, 0, 0), row("KhQh", -1, 0, 0)};
    // True asks for high to low, so the NaN row comes last. NaN compares false with everything,
    // and a plain less-than on such keys would break the ordering rule that the standard sort
    // functions require.
    sortDetailRows(rows, static_cast<int>(DetailColumn::EV), true);
    EXPECT_EQ(handsOf(rows), (QStringList{"AsKs", "KhQh", "AcKc"}));
}

TEST(RangeSuggestions, NamesWithMoreOfTheTypedWordsComeFirst) {
    const QStringList names = {"Default Cash_100BB_6Max/UTG_RFI", "User Define MTT_20BB_6Max/BU_RFI",
                               "Default Cash_100BB_9Max/BB_FaceRFI_from_UTG", "Default MTT_40BB_9Max/SB_RFI"};
    // Empty or blank text suggests nothing, rather than every name.
    EXPECT_TRUE(findSimilaryRange(QString(), names).isEmpty());
    EXPECT_TRUE(findSimilaryRange(QStringLiteral("   "), names).isEmpty());
    // Case is ignored. The first name holds both words, the next two hold one each and keep their
    // order in the list, and the last holds neither and is dropped.
    EXPECT_EQ(findSimilaryRange(QStringLiteral("cash 6max"), names),
              (QStringList{"Default Cash_100BB_6Max/UTG_RFI", "User Define MTT_20BB_6Max/BU_RFI",
                           "Default Cash_100BB_9Max/BB_FaceRFI_from_UTG"}));
    // Spaces around the text are cut off and the underscore doesn't split it: as two words, "rfi"
    // alone would bring in the other names too.
    EXPECT_EQ(findSimilaryRange(QStringLiteral(" SB_rfi "), names), (QStringList{"Default MTT_40BB_9Max/SB_RFI"}));
    EXPECT_TRUE(findSimilaryRange(QStringLiteral("holdem"), names).isEmpty());
}

}  // namespace
