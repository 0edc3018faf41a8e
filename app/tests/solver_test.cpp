// Solver: its text forms and value arithmetic, and the tables it reads from the real libnatives compared
// with the engine's own results for the same spot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/RangeSummary.h"
#include "model_test_support.h"
#include "solver/SolverError.h"
#include "solver_test_support.h"

namespace {

// The four numbers after the hand class are raise, call, fold and all-in percentages, so whatever
// is not folded goes to raise. A fold of 50 gives raise 50, and a fold of 120 gives raise -20,
// which the range text test uses as out-of-range input.
RangeCardFrequency withFold(const char* cardPair, double fold) {
    return RangeCardFrequency(handClass(cardPair), 100 - fold, 0, fold, 0);
}

// The text must hold at least two cards, such as "AhKh", because the first two parsed cards are
// indexed without a check.
CardPair hand(const char* text) {
    const QList<CardItem> cards = CardItem::parseCardItems(text);
    return CardPair(cards[0], cards[1]);
}

// Builds the map one entry at a time, so a repeated action text keeps the last value given. The
// entries are fractions of 1, not percentages.
ActionStrategy strategyOf(std::initializer_list<std::pair<const char*, double>> entries) {
    ActionStrategy strategy;
    for (const auto& [action, value] : entries) strategy.insertOrAssign(action, value);
    return strategy;
}

TEST(SolverTextTest, RangeBoardAndSizeTexts) {
    // A hand's weight is its unfolded share, 1 - fold / 100. AA at weight 1 is written bare, AKs
    // at 0.5 gets a suffix, and 72o at 0 is left out of the text.
    EXPECT_EQ(Solver::toRangeStr({withFold("AA", 0), withFold("AKs", 50), withFold("72o", 100)}),
              "AA,AKs:0.50");
    // A weight this close to 1 counts as full and is written without a suffix.
    EXPECT_EQ(Solver::toRangeStr({withFold("AKs", 0.5)}), "AKs");       // weight 0.995
    // Just below that, the suffix stays, and 0.985 is written as 0.98 rather than 0.99.
    EXPECT_EQ(Solver::toRangeStr({withFold("AKs", 1.5)}), "AKs:0.98");  // weight 0.985
    // A fold above 100 gives a weight of -0.2, which is left out like a weight of 0, so the whole
    // text is empty.
    EXPECT_EQ(Solver::toRangeStr({withFold("T9o", 120)}), "");
    EXPECT_EQ(Solver::toCardStr(CardItem::parseCardItems("As Kd 7h")), "AsKd7h");
    EXPECT_EQ(Solver::toBetSizeStr({0.33, 0.75}), "33%,75%");
    EXPECT_EQ(Solver::toBetSizeStr({1.0, 2.0}), "100%,200%");
    // Sizes are fractions of the pot written as whole percents, and the half in 66.5 rounds up.
    EXPECT_EQ(Solver::toBetSizeStr({0.665}), "67%");
}

// A valid text is a known kind, a colon and a number. The refused ones each break one part: the
// amount is not a number, the amount is empty, the kind is unknown, or the case differs. "chance"
// and "terminal" are what getCurrentActions returns at nodes where nobody acts, so they must not
// parse as actions either.
TEST(SolverTextTest, ActionTextsMapToTheirKind) {
    const struct {
        const char* text;
        BetAction kind;
    } valid[] = {{"Fold:0", BetAction::Fold}, {"Check:0", BetAction::Check},  {"Call:7", BetAction::Call},
                 {"Bet:7", BetAction::Bet},   {"Raise:21", BetAction::Raise}, {"Allin:95", BetAction::Allin}};
    for (const auto& c : valid) EXPECT_EQ(Solver::string2BetAction(c.text), c.kind) << c.text;
    for (const char* text : {"Bet:x", "Raise:", "Donk:3", "chance", "terminal", "check:0"}) {
        try {
            Solver::string2BetAction(text);
            // Without this line a text that is wrongly accepted would pass unnoticed, since the
            // assertion on the message runs only after a throw.
            ADD_FAILURE() << text << " was accepted";
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("invalid action str:") + text);
        }
    }
}

// Check counts as call and bet counts as raise, so the grid needs only four numbers per cell, in
// the order raise, call, fold, all-in. Bets of 0.2 and 0.3 merge into raise 50, while all-in keeps
// its own share. An empty strategy reads as fold 100, which is how a seat that is not to act is
// shown.
TEST(SolverTextTest, StrategiesBecomePercentages) {
    const struct {
        const char* name;
        ActionStrategy strategy;
        CardBaseFrequency expected;
    } cases[] = {
        {"empty", {}, CardBaseFrequency(0, 0, 100, 0)},
        {"check or bet", strategyOf({{"Check:0", 0.25}, {"Bet:7", 0.75}}), CardBaseFrequency(75, 25, 0, 0)},
        {"the sizes of one kind add up", strategyOf({{"Bet:7", 0.2}, {"Bet:14", 0.3}, {"Allin:95", 0.5}}),
         CardBaseFrequency(50, 0, 0, 50)},
        {"facing a bet", strategyOf({{"Fold:0", 0.1}, {"Call:7", 0.6}, {"Raise:21", 0.3}}),
         CardBaseFrequency(30, 60, 10, 0)},
    };
    // The comparison is made field by field with a small tolerance because the percentages come
    // from floating-point sums and products.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CardBaseFrequency got = Solver::action2freq(c.strategy);
        EXPECT_NEAR(got.raise, c.expected.raise, 1e-9);
        EXPECT_NEAR(got.call, c.expected.call, 1e-9);
        EXPECT_NEAR(got.fold, c.expected.fold, 1e-9);
        EXPECT_NEAR(got.allin, c.expected.allin, 1e-9);
    }
}

// Sums are divided by the normalizer: ev 6 / 2 = 3, eq 1.2 / 2 = 0.6, Check 0.5 / 2 = 0.25. The
// weight, the normalizer and eqrBase are carried over undivided, and so is the list of single
// hands.
TEST(SolverValueTest, NormalizingAveragesTheSums) {
    RangeCardSolverValue sums(10, /*ev*/ 6, /*eq*/ 1.2, 0, /*weight*/ 1.5, /*normalizer*/ 2,
                              strategyOf({{"Check:0", 0.5}, {"Bet:7", 1.5}}));
    sums.suits.append({hand("AhKh"), CardSolverValue{}});
    const RangeCardSolverValue n = sums.normalize();
    EXPECT_DOUBLE_EQ(n.ev, 3);
    EXPECT_DOUBLE_EQ(n.eq, 0.6);
    // The ratio is the same from sums or averages, since the normalizer cancels: 3 / (10 * 0.6) is
    // also 0.5. The eqr of 0 passed in above is not used.
    EXPECT_DOUBLE_EQ(n.eqr, 0.5);  // 6 / (10 * 1.2)
    EXPECT_DOUBLE_EQ(n.weight, 1.5);
    EXPECT_DOUBLE_EQ(n.normalizer, 2);
    EXPECT_DOUBLE_EQ(n.eqrBase, 10);
    EXPECT_EQ(actionStrategyText(n.action2strategy), "{Check:0: 0.25, Bet:7: 0.75}");
    ASSERT_EQ(n.suits.size(), 1);
    EXPECT_EQ(n.suits[0].first, hand("AhKh"));

    // With a normalizer of 0 there is nothing to average, so the result is all zeros with no
    // actions instead of a division by zero, even though the sums themselves are not zero.
    RangeCardSolverValue zero(10, 6, 1.2, 0, 1.5, 0, strategyOf({{"Check:0", 1}}));
    const RangeCardSolverValue z = zero.normalize();
    EXPECT_EQ(
        z.toString(),
        "RangeCardSolverValue{ev: 0.0, eq: 0.0, eqr: 0.0, weight: 0.0, normalizer: 0.0, action2strategy: {}},"
        "suits: [],");
    // fromSolver is given the raw sums, not the normalized value. A class with no reach ends up as
    // fold 100, the same as an empty strategy.
    const RangeActionDetail detail = RangeActionDetail::fromSolver(handClass("AKs"), zero);
    EXPECT_EQ(detail.cardFrequency, RangeCardFrequency(handClass("AKs"), 0, 0, 100, 0));
}

// Three AK suited hands, one AK offsuit and one pair are folded into classes. EV and the action
// frequencies are summed weighted by each hand's normalizer, while weight and normalizer are
// summed plainly, so a later division by the normalizer gives the class average.
TEST(SolverValueTest, HandsAreSummedIntoTheirClasses) {
    const QStringList actions = {"Check:0", "Bet:7"};
    // Every hand gets the same equity and eqrBase, so the classes differ only through EV, reach
    // and strategy. The bet frequency is always what checking leaves over.
    auto value = [](double ev, double weight, double normalizer, double check) {
        CardSolverValue v;
        v.ev = ev;
        v.eq = 0.5;
        v.eqrBase = 20;
        v.weight = weight;
        v.normalizer = normalizer;
        v.action2strategy = strategyOf({{"Check:0", check}, {"Bet:7", 1 - check}});
        return v;
    };
    CardValues hands;
    hands.insertOrAssign(hand("AhKh"), value(4, 1, 2, 1.0));
    hands.insertOrAssign(hand("AdKh"), value(1, 1, 1, 0.0));
    hands.insertOrAssign(hand("AsKs"), value(2, 1, 1, 0.5));
    hands.insertOrAssign(hand("QhQd"), value(9, 0, 0, 0.5));  // out of range at this node
    // Folded earlier: the average strategy's trace leaves it a reach of a ten-thousandth of the others'.
    hands.insertOrAssign(hand("AcKc"), value(50, 1e-4, 1e-4, 0.5));

    // The last argument says whether the seat is to act. Only AKs and AKo are left: QQ has no
    // reach, and AcKc falls under the live share of the largest weight.
    const RangePairValues classes = Solver::_toRangePairValues(hands, actions, 2, true);
    ASSERT_EQ(classes.size(), 2u);
    const RangeCardSolverValue& suited = *classes.find(handClass("AKs"));
    // The dropped hand's EV of 50 would add 0.005 here, enough to fail the comparison, so this
    // also proves that it was left out of the sums.
    EXPECT_DOUBLE_EQ(suited.ev, 4 * 2 + 2 * 1);
    EXPECT_DOUBLE_EQ(suited.normalizer, 3);
    EXPECT_DOUBLE_EQ(suited.weight, 2);
    EXPECT_DOUBLE_EQ(*suited.action2strategy.find("Check:0"), 1.0 * 2 + 0.5 * 1);
    EXPECT_EQ(suited.suits.size(), 2);
    EXPECT_TRUE(classes.contains(handClass("AKo")));
    EXPECT_FALSE(classes.contains(handClass("QQ")));

    const RangeActionDetail detail = RangeActionDetail::fromSolver(handClass("AKs"), suited);
    // The summed check share of 2.5 over a normalizer of 3 gives 83.3 percent, and the bet share
    // of 0.5 gives 16.7 percent. The two make up the full 100.
    EXPECT_NEAR(detail.cardFrequency.call, 2.5 / 3 * 100, 1e-9);
    EXPECT_NEAR(detail.cardFrequency.raise, 0.5 / 3 * 100, 1e-9);
    EXPECT_DOUBLE_EQ(detail.ev, 10.0 / 3);
    ASSERT_EQ(detail.cardItems.size(), 2);
    // The hands of a class keep the order in which they were put into the map.
    EXPECT_EQ(detail.cardItems[0].cardFreq.cardPair, hand("AhKh"));
    EXPECT_DOUBLE_EQ(detail.cardItems[0].ev, 4);  // single hands keep the library's values
    EXPECT_DOUBLE_EQ(detail.cardItems[0].cardFreq.call, 100);

    // The player not to act has no strategy; a hand of the player to act without one is an error.
    EXPECT_TRUE(
        Solver::_toRangePairValues(hands, actions, 2, false).find(handClass("AKs"))->action2strategy.empty());
    // The hand is first given a full weight so that it counts as live, then loses one of the two
    // listed actions. A strategy with any listed action missing throws rather than being read as
    // frequency 0.
    hands.insertOrAssign(hand("AcKc"), value(1, 1, 1, 0.5));
    hands.find(hand("AcKc"))->action2strategy.remove("Bet:7");
    EXPECT_THROW(Solver::_toRangePairValues(hands, actions, 2, true), SolverError);
}

// A solved river spot, built through the binding, next to the engine solving the same configuration.
class SolverTest : public testing::Test {
  protected:
    // The exact-solve settings are stored before the builder is made. Both solvers then run to the
    // end on the same spot, which is what lets the tests compare their numbers for equality
    // instead of within a tolerance.
    void SetUp() override {
        storeExactSolveSettings();
        solver_ = waitForTask(builderFor(riverSpot(), builtApis())->build());
        engine_.build();
        waitForTask(solver_->runSolver());
        engine_.run();
    }
    void TearDown() override {
        // One test disposes the solver itself, so a second dispose is avoided here.
        if (!solver_->disposed()) waitForTask(solver_->dispose());
    }

    // The per-hand values of a seat against the engine's lists.
    void expectHandsMatchEngine(TablePosition seat, bool toAct) {
        // The binding returns a map and the engine returns parallel arrays. The map must list the
        // hands in the engine's order, because a single index walks both; the name check on each
        // hand would expose any shift.
        const CardValues values = waitForTask(solver_->getCardEvAndEQAndEQRAndWeightAndNormalize(seat));
        const natives::NodeResult r = engine_.result();
        // The engine numbers the players by position: 0 is out of position and 1 is in position.
        const int player = seat == solver_->ipPos() ? 1 : 0;
        const auto hands = engine_.privateHands(player);
        ASSERT_EQ(values.size(), hands.size());
        std::size_t i = 0;
        for (const auto& [cardPair, value] : values) {
            EXPECT_EQ(cardPair.toString().toStdString(), hands[i]);
            // EVs and the pot they are measured against in big blinds, the engine's in chips.
            EXPECT_EQ(value.ev, r.ev[player][i] / SolverBuilder::kChipsPerBigBlind);
            EXPECT_EQ(value.eq, r.equity[player][i]);
            EXPECT_EQ(value.eqr, r.eqr[player][i]);
            EXPECT_EQ(value.weight, r.weights[player][i]);
            EXPECT_EQ(value.normalizer, r.normalizer[player][i]);
            EXPECT_EQ(value.eqrBase,
                      static_cast<double>(r.eqrBase[player]) / SolverBuilder::kChipsPerBigBlind);
            // Only the seat to act carries a strategy. For the other seat the map has to be empty,
            // not filled with zeros.
            EXPECT_EQ(value.action2strategy.size(), toAct ? static_cast<std::size_t>(r.actionCount) : 0u);
            if (toAct) {
                const auto actions = engine_.currentActions();
                for (std::size_t j = 0; j < actions.size(); ++j) {
                    // The engine's strategy is one flat array, action by action. With 10 hands,
                    // the second action (j = 1) of the hand at i = 3 is at 1 * 10 + 3 = 13.
                    EXPECT_EQ(*value.action2strategy.find(QString::fromStdString(actions[j])),
                              r.strategy[j * hands.size() + i]);
                }
            }
            ++i;
        }
    }

    // Declared first so that it is destroyed last: the temporary settings outlive both solvers.
    TempSettings settings_;
    std::shared_ptr<Solver> solver_;
    natives::Solver engine_{engineConfigFor(riverSpot())};
};

TEST_F(SolverTest, RootTablesMatchTheEngine) {
    EXPECT_TRUE(solver_->solved());
    const auto actions = engine_.currentActions();
    // Only the number of actions is compared here; the texts are checked by
    // expectHandsMatchEngine, which looks up every strategy entry by the engine's own action text.
    EXPECT_EQ(waitForTask(solver_->getCurrentActions()).size(), static_cast<qsizetype>(actions.size()));
    EXPECT_EQ(waitForTask(solver_->getCurrentPlayer()), TablePosition::BB);
    EXPECT_EQ(waitForTask(solver_->getPotSize()), 200);  // chips of a tenth of a big blind
    EXPECT_GT(waitForTask(solver_->getSolverProgress()), 0);
    expectHandsMatchEngine(TablePosition::BB, true);
    expectHandsMatchEngine(TablePosition::BU, false);

    // Grid cells: OOP first; the acting seat's mixes add up to 100 and its classes are those of its range.
    const SeatRangeDetails all = waitForTask(solver_->getCurrentActionFreqOfAllPos());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.begin()->first, TablePosition::BB);
    const RangeDetails& bb = all.begin()->second;
    EXPECT_TRUE(bb.contains(handClass("AKo")));
    EXPECT_TRUE(bb.contains(handClass("A5s")));
    EXPECT_FALSE(bb.contains(handClass("JJ")));
    for (const auto& [cardPair, detail] : bb) {
        const auto& f = detail.cardFrequency;
        EXPECT_NEAR(f.raise + f.call + f.fold + f.allin, 100, 1e-3) << cardPair.toString().toStdString();
        // Each cell repeats its hand class inside the frequency, and the two must agree.
        EXPECT_EQ(f.cardPair, cardPair);
    }
    // The seat not to act shows no strategy: fold 100 in every cell.
    for (const auto& [cardPair, detail] : std::next(all.begin())->second) {
        EXPECT_EQ(detail.cardFrequency.fold, 100) << cardPair.toString().toStdString();
    }
}

// The range summary at a node, for the seat to act and the other, against sums over the library's per-hand
// figures of the hands that reach it, weighted by their reach.
void expectSummary(Solver& solver, TablePosition seat, bool toAct) {
    // The helper runs for several seats and nodes, so the seat's name is attached to every
    // failure.
    SCOPED_TRACE(name(seat).toStdString());
    const CardValues values = waitForTask(solver.getCardEvAndEQAndEQRAndWeightAndNormalize(seat));
    const RangeDetails details = waitForTask(solver.getCurrentActionFrequencyOfPos(seat));
    const QStringList actions = toAct ? waitForTask(solver.getCurrentActions()) : QStringList{};
    // The live threshold is relative, so the largest weight must be known before the first hand
    // can be judged. That takes a separate pass.
    double largest = 0;
    for (const auto& [hand, value] : values) largest = std::max(largest, value.weight);
    double combos = 0, reach = 0, eq = 0, ev = 0, eqrBase = 0;
    QList<double> actionCombos(actions.size());
    QList<double> actionReach(actions.size());
    QList<double> actionEv(actions.size());
    for (const auto& [hand, value] : values) {
        // This is the cut the grid cells are built with. Without it, traces of folded hands would
        // count here but not in the summary, and the totals would drift apart.
        if (value.weight <= largest * Solver::kLiveReachShare) continue;
        // Two measures are kept apart: the weight counts combos, while the normalizer weights the
        // averages of equity and EV.
        combos += value.weight;
        reach += value.normalizer;
        eq += value.normalizer * value.eq;
        ev += value.normalizer * value.ev;
        // The base belongs to the seat, not to the hand, so taking it from the last live hand is
        // enough.
        eqrBase = value.eqrBase;
        for (qsizetype j = 0; j < actions.size(); ++j) {
            const double frequency = *value.action2strategy.find(actions[j]);
            actionCombos[j] += value.weight * frequency;
            actionReach[j] += value.normalizer * frequency;
            // An action's EV is weighted by the hand's reach and by how often the hand takes the
            // action, so a hand that never bets adds nothing to the EV of betting.
            actionEv[j] += value.normalizer * frequency * *value.action2ev.find(actions[j]);
        }
    }
    // The averages below divide by this sum.
    ASSERT_GT(reach, 0);
    // Combos are hand counts: at most one per hand of the seat's range.
    EXPECT_LE(combos, static_cast<double>(values.size()));
    // The summary sees only the grid cells, grouped by hand class, while the expected sums come
    // from single hands. Agreement shows that grouping loses nothing.
    const RangeSummary summary = summarizeRange(details, actions, eqrBase);
    EXPECT_NEAR(summary.combos, combos, 1e-9);
    EXPECT_NEAR(summary.eq, eq / reach, 1e-9);
    EXPECT_NEAR(summary.ev, ev / reach, 1e-9);
    // EQR is average EV over the pot share that equity alone would give. An average EV of 6 with a
    // base of 20 and equity 0.6 gives 6 / 12 = 0.5.
    EXPECT_NEAR(summary.eqr, (ev / reach) / (eqrBase * eq / reach), 1e-9);
    // For the seat not to act both lists are empty, so the loop below does nothing and the shares
    // are not checked.
    ASSERT_EQ(summary.actions.size(), actions.size());
    double shares = 0;
    for (qsizetype j = 0; j < actions.size(); ++j) {
        EXPECT_NEAR(summary.actions[j].combos, actionCombos[j], 1e-9);
        // Each action's EV is the library's EV of that action, over the hands taking it.
        if (actionReach[j] > 0) EXPECT_NEAR(summary.actions[j].ev, actionEv[j] / actionReach[j], 1e-9);
        shares += summary.actions[j].share;
    }
    if (toAct) EXPECT_NEAR(shares, 1.0, 1e-6);
}

TEST_F(SolverTest, TheRangeSummaryIsTheReachWeightedSumOverTheHands) {
    expectSummary(*solver_, TablePosition::BB, true);
    expectSummary(*solver_, TablePosition::BU, false);
    // After a bet, the other seat's reach changes with the strategy.
    EXPECT_TRUE(waitForTask(solver_->playAction(1)));
    expectSummary(*solver_, TablePosition::BU, true);
    expectSummary(*solver_, TablePosition::BB, false);
}

// The same on a turn, and on the river below it, where the dealt card leaves the ranges.
TEST(SolverTurnTest, TheRangeSummaryIsTheReachWeightedSumOnTheTurnAndTheRiver) {
    // The settings object has to exist before the builder is made and must stay alive while the
    // solver is used.
    TempSettings settings;
    std::shared_ptr<Solver> solver = waitForTask(builderFor(turnSpot(), builtApis())->build());
    waitForTask(solver->runSolver());
    expectSummary(*solver, TablePosition::BB, true);
    expectSummary(*solver, TablePosition::BU, false);
    // Two checks close the turn and lead to the chance node, the place where a card can be dealt.
    waitForTask(solver->playAction(0));
    waitForTask(solver->playAction(0));
    EXPECT_TRUE(waitForTask(solver->dealCard("7c")));
    expectSummary(*solver, TablePosition::BB, true);
    expectSummary(*solver, TablePosition::BU, false);
    // The solver knows its line as locks address it: the actions, then the dealt card's index.
    const int card = waitForTask(solver->getCardIndex({"7c"})).value(0, -1);
    EXPECT_EQ(solver->currentLine(), (QList<int>{0, 0, card}));
    waitForTask(solver->moveToRoot());
    EXPECT_TRUE(solver->currentLine().isEmpty());
    // One list carries both kinds of step: an entry is an action index at a player's node and a
    // card index at a chance node.
    waitForTask(solver->applyHistory({0, 0, card}));
    EXPECT_EQ(solver->currentLine(), (QList<int>{0, 0, card}));
}

// A lock through the binding: the big blind checks its whole range at the root; the continued solve keeps it
// exactly, and locks the library refuses change nothing.
TEST_F(SolverTest, ANodeLockHoldsThroughAContinuedSolveAndBadLocksChangeNothing) {
    // The lock needs one frequency per action in this order, so the test first makes sure that
    // index 0 is the check.
    const QStringList actions = waitForTask(solver_->getCurrentActions());
    ASSERT_EQ(actions.first(), "Check:0");
    QList<double> alwaysCheck(actions.size(), 0.0);
    alwaysCheck[0] = 1.0;
    // The three parts are the line to the node, the hands and the frequencies. An empty line means
    // the root, and an empty hand list means the whole range.
    const NodeLock lock{{}, {}, alwaysCheck};
    waitForTask(solver_->setNodeLock(lock));
    EXPECT_EQ(waitForTask(solver_->getNodeLocks()), QList<NodeLock>{lock});

    // Each row breaks one part of the valid lock and leaves the rest intact. The row with 0.5 for
    // every action relies on the root not having exactly two actions, since two halves would sum
    // to 1.
    const struct {
        const char* why;
        NodeLock lock;
    } refused[] = {
        {"a line the tree does not have", {{99}, {}, alwaysCheck}},
        {"one frequency too few", {{}, {}, alwaysCheck.mid(1)}},
        {"frequencies that do not sum to 1", {{}, {}, QList<double>(actions.size(), 0.5)}},
        {"a hand out of range", {{}, {100000}, alwaysCheck}},
    };
    for (const auto& bad : refused) {
        SCOPED_TRACE(bad.why);
        EXPECT_THROW(waitForTask(solver_->setNodeLock(bad.lock)), NativesError);
        // Checked after every refusal, so a bad lock that replaced or removed the good one before
        // throwing would be caught at its own row.
        EXPECT_EQ(waitForTask(solver_->getNodeLocks()), QList<NodeLock>{lock});
    }

    waitForTask(solver_->runSolver());
    const CardValues root = waitForTask(solver_->getCardEvAndEQAndEQRAndWeightAndNormalize(TablePosition::BB));
    for (const auto& [hand, value] : root) {
        // Equality is exact on purpose: a locked frequency is held, not approached by the solve.
        EXPECT_EQ(*value.action2strategy.find("Check:0"), 1.0) << hand.toString().toStdString();
    }

    // The argument is the line of the node, here the root. The result tells whether a lock was
    // there, so clearing twice gives true and then false.
    EXPECT_TRUE(waitForTask(solver_->clearNodeLock({})));
    EXPECT_FALSE(waitForTask(solver_->clearNodeLock({})));
    EXPECT_TRUE(waitForTask(solver_->getNodeLocks()).isEmpty());
}

TEST_F(SolverTest, TreeMovesFollowTheEngine) {
    EXPECT_TRUE(waitForTask(solver_->playAction(1)));  // OOP bets
    // Every move is made on both solvers, otherwise the tables would be compared at different
    // nodes.
    engine_.playAction(1);
    EXPECT_EQ(waitForTask(solver_->getCurrentPlayer()), TablePosition::BU);
    const auto amounts = engine_.totalBetAmount();
    // The pot is the 200 chips at the start plus what each player has bet since. A bet of 66 with
    // nothing from the other seat would give 266.
    EXPECT_EQ(waitForTask(solver_->getPotSize()), 200 + amounts[0] + amounts[1]);
    EXPECT_GT(amounts[0], 0);
    expectHandsMatchEngine(TablePosition::BU, true);
    expectHandsMatchEngine(TablePosition::BB, false);

    waitForTask(solver_->moveToRoot());
    engine_.moveToRoot();
    // Going back to the root restores the seat to act, and the values there must still equal the
    // engine's after the detour.
    EXPECT_EQ(waitForTask(solver_->getCurrentPlayer()), TablePosition::BB);
    expectHandsMatchEngine(TablePosition::BB, true);

    waitForTask(solver_->applyHistory({0, 0}));  // check, check: the hand is over
    // A finished hand has no actions, so the list holds this single marker and there is no current
    // player.
    EXPECT_EQ(waitForTask(solver_->getCurrentActions()), QStringList{"terminal"});
    EXPECT_EQ(waitForTask(solver_->getCurrentPlayer()), std::nullopt);
}

TEST_F(SolverTest, ADisposedSolverRefusesEveryCall) {
    waitForTask(solver_->dispose());
    EXPECT_TRUE(solver_->disposed());
    // Dispose leaves both native handles stale: the one for the solver's data and the one for its
    // progress.
    EXPECT_TRUE(solver_->solverData().isStale());
    EXPECT_TRUE(solver_->progress().isStale());
    // The calls are wrapped in lambdas so that each one starts and is awaited inside the try block
    // below.
    const std::vector<std::function<void()>> calls = {
        [&] { waitForTask(solver_->getCurrentActions()); },
        [&] { waitForTask(solver_->getPotSize()); },
        [&] { waitForTask(solver_->playAction(0)); },
        [&] { waitForTask(solver_->getCurrentActionFrequencyOfPos(TablePosition::BB)); },
        [&] { waitForTask(solver_->getSolverProgress()); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "a call on a disposed solver went through";
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), "solver already disposed");
        }
    }
    // run still reaches the library, with the stale handle.
    try {
        // The error type tells the two paths apart: the calls above are stopped by Solver with a
        // SolverError, while this one comes back from the library as a NativesError.
        waitForTask(solver_->runSolver());
        ADD_FAILURE() << "a run on a disposed solver succeeded";
    } catch (const NativesError& e) {
        EXPECT_EQ(std::string(e.what()), "solver handle is null");
    }
}

// The river is reached in two ways, by dealing the card by name and by replaying a path that holds
// its index. Both must land on the same node with the same results.
TEST(SolverTurnTest, DealingTheRiverAndReplayingThePathAgree) {
    TempSettings settings;
    std::shared_ptr<Solver> solver = waitForTask(builderFor(turnSpot(), builtApis())->build());
    waitForTask(solver->runSolver());
    waitForTask(solver->playAction(0));
    waitForTask(solver->playAction(0));
    EXPECT_EQ(waitForTask(solver->getCurrentActions()), QStringList{"chance"});
    EXPECT_TRUE(waitForTask(solver->dealCard("7c")));
    const QStringList riverActions = waitForTask(solver->getCurrentActions());
    EXPECT_EQ(riverActions.first(), "Check:0");
    // The result is read before moving back to the root, because it describes the current node.
    const GameResultsResponse dealt = waitForTask(solver->getGameResult());
    const CardValues dealtHands =
        waitForTask(solver->getCardEvAndEQAndEQRAndWeightAndNormalize(TablePosition::BB));
    // No hand holding the dealt card is left.
    for (const auto& entry : dealtHands) {
        EXPECT_FALSE(entry.first.toString().contains("7c")) << entry.first.toString().toStdString();
    }

    // The lookup answers with one index per card asked for, and that index is what a replayed path
    // needs in place of the card's name.
    const QList<int> index = waitForTask(solver->getCardIndex({"7c"}));
    ASSERT_EQ(index.size(), 1);
    waitForTask(solver->moveToRoot());
    waitForTask(solver->applyHistory({0, 0, index[0]}));
    EXPECT_EQ(waitForTask(solver->getCurrentActions()), riverActions);
    const GameResultsResponse replayed = waitForTask(solver->getGameResult());
    // Moves only walk through the solved tree, so the numbers must be identical and no tolerance
    // is used.
    EXPECT_EQ(replayed.oopEv, dealt.oopEv);
    EXPECT_EQ(replayed.strategy, dealt.strategy);
    // This test has no fixture whose TearDown would dispose the solver.
    waitForTask(solver->dispose());
}

}  // namespace
