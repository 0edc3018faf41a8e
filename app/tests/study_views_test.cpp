// The figures behind a node's study views: the equity curve of a range, the heat map's scales, the per-action
// EVs taken from the library's reply, and tables as spreadsheet text.
#include <gtest/gtest.h>

#include <QAbstractTableModel>

#include "model/EquityCurve.h"
#include "model/GridDisplayMode.h"
#include "model/RangeSummary.h"
#include "model/TableExport.h"
#include "solver/Solver.h"
#include "solver/SolverError.h"

namespace {

CardPairActionDetail hand(const QString& cards, double combos, double reach, double eq, double ev = 0) {
    const QList<CardItem> parsed = CardItem::parseCardItems(cards);
    CardPairActionDetail detail(CardPairFreq(CardPair(parsed[0], parsed[1]), 0, 0, 100, 0), ev, eq, 0);
    detail.combos = combos;
    detail.reach = reach;
    return detail;
}

RangeDetails detailsOf(const QList<std::pair<RangeCardPair, QList<CardPairActionDetail>>>& classes) {
    RangeDetails details;
    for (const auto& [pair, hands] : classes) {
        double ev = 0;
        for (const CardPairActionDetail& h : hands) {
            ev += h.ev;
        }
        details.insertOrAssign(pair,
                               RangeActionDetail(RangeCardFrequency(pair, 0, 0, 100, 0), ev, 0, 0, hands));
    }
    return details;
}

// A table of texts; a cell given as "@text" shows nothing and gives the text as its accessible text.
class TextTable : public QAbstractTableModel {
  public:
    TextTable(QStringList header, QList<QStringList> rows)
        : header_(std::move(header)), rows_(std::move(rows)) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(header_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        const QString& text = rows_[index.row()][index.column()];
        const bool picture = text.startsWith(u'@');
        if (role == Qt::DisplayRole) {
            return picture ? QString() : text;
        }
        return role == Qt::AccessibleTextRole && picture ? QVariant(text.mid(1)) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(header_[section]) : QVariant();
    }

  private:
    QStringList header_;
    QList<QStringList> rows_;
};

const RangeCardPair kAces(CardValue::A, CardValue::A, false);
const RangeCardPair kKingQueen(CardValue::king, CardValue::queen, true);

}  // namespace

TEST(EquityCurve, StepsThroughTheHandsFromTheHighestEquityByTheirShareOfCombos) {
    // Three hands: 1 + 0.5 + 0.5 combos; the averaging weight (reach) differs from the combos.
    const RangeDetails details =
        detailsOf({{kKingQueen, {hand("KhQh", 0.5, 2.0, 0.40), hand("KsQs", 1.0, 1.0, 0.60)}},
                   {kAces, {hand("AhAs", 0.5, 1.0, 0.90), hand("AcAd", 0.0, 0.0, 0.99)}}});
    const EquityCurve curve = equityCurveOf(details);
    const QList<QPointF> expected = {{0.0, 0.90},  {0.25, 0.90}, {0.25, 0.60},
                                     {0.75, 0.60}, {0.75, 0.40}, {1.0, 0.40}};
    ASSERT_EQ(curve.points.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(curve.points[i].x(), expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(curve.points[i].y(), expected[i].y(), 1e-12) << i;
    }
    // The average as the solver weights it: (2 * 0.4 + 1 * 0.6 + 1 * 0.9) / 4.
    EXPECT_NEAR(curve.average, 0.575, 1e-12);
    EXPECT_TRUE(equityCurveOf(RangeDetails{}).isEmpty());
}

// Details read before the board changed (a new flop typed while the last solve is still shown) can hold a
// hand that shares a card with the new board: the categories leave it out instead of failing.
TEST(RangeCategories, AHandSharingACardWithTheBoardIsLeftOut) {
    const RangeCardPair queens(CardValue::queen, CardValue::queen, false);
    const RangeDetails details = detailsOf({{kAces, {hand("AhAd", 1, 1, 0.8), hand("AsAc", 1, 1, 0.8)}},
                                            {queens, {hand("QcQd", 1, 1, 0.9), hand("QsQh", 1, 1, 0.9)}}});
    QList<CategoryRow> rows;
    ASSERT_NO_THROW(rows = categorizeRange(details, {}, CardItem::parseCardItems("QcTd2h")));
    double made = 0;
    for (const CategoryRow& row : rows) {
        if (std::holds_alternative<MadeCategory>(row.category)) {
            made += row.combos;
        }
    }
    EXPECT_DOUBLE_EQ(made, 3.0);
}

TEST(GridDisplayMode, ScalesAndCellTexts) {
    const RangeDetails details =
        detailsOf({{kKingQueen, {hand("KhQh", 1, 1, 0.4, -1.25)}}, {kAces, {hand("AhAs", 1, 1, 0.9, 7.5)}}});
    const HeatScale ev = heatScaleOf(details, GridDisplayMode::EV);
    EXPECT_DOUBLE_EQ(ev.low, -1.25);
    EXPECT_DOUBLE_EQ(ev.high, 7.5);
    EXPECT_DOUBLE_EQ(ev.fraction(-1.25), 0.0);
    EXPECT_DOUBLE_EQ(ev.fraction(7.5), 1.0);
    EXPECT_DOUBLE_EQ(ev.fraction(100), 1.0);
    const HeatScale eqr = heatScaleOf(details, GridDisplayMode::EQR);
    EXPECT_DOUBLE_EQ(eqr.fraction(1.0), 0.5);
    EXPECT_DOUBLE_EQ(eqr.fraction(3.0), 1.0);
    EXPECT_DOUBLE_EQ(heatScaleOf(details, GridDisplayMode::EQ).fraction(0.25), 0.25);
    // One class: a band around its EV, which sits in the middle.
    const RangeDetails single = detailsOf({{kAces, {hand("AhAs", 1, 1, 0.9, 2.0)}}});
    EXPECT_DOUBLE_EQ(heatScaleOf(single, GridDisplayMode::EV).fraction(2.0), 0.5);

    EXPECT_EQ(gridModeText(0.456, GridDisplayMode::EQ), QStringLiteral("46%"));
    EXPECT_EQ(gridModeText(1.2, GridDisplayMode::EQR), QStringLiteral("120%"));
    EXPECT_EQ(gridModeText(-0.04, GridDisplayMode::EV), QStringLiteral("0.0"));
    EXPECT_EQ(gridModeText(3.25, GridDisplayMode::EV), QStringLiteral("3.3"));
}

TEST(SolverActionEv, TheLibrarysActionEvsReachHandsAndClassesInBigBlinds) {
    const QList<CardItem> cards = CardItem::parseCardItems(QStringLiteral("AhKhAsKs"));
    const QList<CardPair> hands = {CardPair(cards[0], cards[1]), CardPair(cards[2], cards[3])};
    GameResultsResponse result;
    result.actionCount = 2;
    result.eqrBase = {100, 100};
    result.oopWeights = {1, 1};
    result.oopNormalizer = {1, 3};
    result.oopEquity = {0.5, 0.5};
    result.oopEv = {40, 60};
    result.oopEqr = {1, 1};
    result.ipWeights = result.ipNormalizer = result.ipEquity = result.ipEv = result.ipEqr = {0, 0};
    // Action j of hand i at j * 2 + i.
    result.strategy = {0.5, 0.0, 0.5, 1.0};
    result.actionEv = {30, 50, 50, 60};
    const QStringList actions = {"Check:0", "Bet:50"};
    const CardValues values = Solver::_toCardValues(hands, result, false, actions, true, 10);
    EXPECT_DOUBLE_EQ(*values.find(hands[0])->action2ev.find("Check:0"), 3.0);
    EXPECT_DOUBLE_EQ(*values.find(hands[1])->action2ev.find("Bet:50"), 6.0);

    // The class averages each action's EV by the normalizer: check (1 * 3 + 3 * 5) / 4.
    const RangePairValues classes = Solver::_toRangePairValues(values, actions, 2, true);
    const RangeActionDetail detail =
        RangeActionDetail::fromSolver(classes.begin()->first, classes.begin()->second);
    EXPECT_DOUBLE_EQ(*detail.actionEv.find("Check:0"), 4.5);
    EXPECT_DOUBLE_EQ(*detail.actionEv.find("Bet:50"), 5.75);
    EXPECT_DOUBLE_EQ(detail.combos, 2.0);
    EXPECT_DOUBLE_EQ(*detail.cardItems[1].actionEv.find("Bet:50"), 6.0);

    // A reply whose action EVs do not match its strategy is refused; one without them leaves them out.
    GameResultsResponse short_ = result;
    short_.actionEv = {1, 2, 3};
    EXPECT_THROW(Solver::_toCardValues(hands, short_, false, actions, true, 10), NativesError);
    GameResultsResponse none = result;
    none.actionEv.clear();
    EXPECT_TRUE(
        Solver::_toCardValues(hands, none, false, actions, true, 10).find(hands[0])->action2ev.empty());
}

TEST(TableExport, HeaderAndRowsAsTabTextAndQuotedCsv) {
    // The last cell is a picture: it gives its accessible text.
    const TextTable model({"Hand", "Strategy", "EV"},
                          {{"AhKh", "Bet 35% 60.0%, Check 40.0%", "1.5"}, {"QsQd", "say \"hi\"", "@-0.5"}});
    EXPECT_EQ(tableAsTabText(model), QStringLiteral("Hand\tStrategy\tEV\n"
                                                    "AhKh\tBet 35% 60.0%, Check 40.0%\t1.5\n"
                                                    "QsQd\tsay \"hi\"\t-0.5\n"));
    EXPECT_EQ(tableAsCsv(model), QStringLiteral("Hand,Strategy,EV\n"
                                                "AhKh,\"Bet 35% 60.0%, Check 40.0%\",1.5\n"
                                                "QsQd,\"say \"\"hi\"\"\",-0.5\n"));
}
