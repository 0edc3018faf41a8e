// Closed-form river games: a polarized bettor (nut hands and air) against a
// bluff catcher that can only check. With bet b into pot p the bettor bluffs
// b / (p + 2b) of its betting range, the bluff catcher calls p / (p + b), and
// the bluff catcher's EV is the pot times the share of the bettor's hands that
// check behind.
#include <gtest/gtest.h>

#include <string>

#include "natives/solver.h"
#include "test_spots.h"

namespace natives {
namespace {

struct PolarizedCase {
    int stack;         // equal to the bet, so the bet is the only size
    double betPerPot;  // b / p
};

TEST(RiverEquilibrium, PolarizedBettorAgainstBluffCatcherMatchesTheClosedForm) {
    for (const PolarizedCase c : {PolarizedCase{10, 1.0}, PolarizedCase{5, 0.5}}) {
        SCOPED_TRACE("bet " + std::to_string(c.betPerPot) + " pot");
        Solver solver(test::polarizedRiverSpot(c.stack));
        solver.build();
        const RunResult run = solver.run();
        ASSERT_EQ(run.reason, StopReason::Target);

        const double pot = 10;
        const double bluffShare = c.betPerPot / (1 + 2 * c.betPerPot);  // of the betting range
        const double valueCombos = 3;
        const double airCombos = 4;
        const double bluffCombos = valueCombos * bluffShare / (1 - bluffShare);
        const double callFrequency = 1 / (1 + c.betPerPot);
        const double checkBehind = (airCombos - bluffCombos) / (valueCombos + airCombos);
        const double tolerance = 0.005 * pot;

        NodeResult root = solver.result();
        ASSERT_EQ(solver.currentActions(), std::vector<std::string>{"Check:0"});
        for (double ev : root.ev[0]) EXPECT_NEAR(ev, pot * checkBehind, tolerance);
        const std::vector<std::string> ipHands = solver.privateHands(1);
        for (std::size_t i = 0; i < ipHands.size(); ++i) {
            const bool set = ipHands[i][0] == 'K';
            EXPECT_NEAR(root.ev[1][i], set ? pot + c.betPerPot * pot * callFrequency : 0.0, tolerance);
        }

        solver.playAction(0);  // OOP checks
        const NodeResult ip = solver.result();
        ASSERT_EQ(ip.actionCount, 2);
        double bluffs = 0;
        for (std::size_t i = 0; i < ipHands.size(); ++i) {
            const double bet = ip.strategy[ipHands.size() + i];
            if (ipHands[i][0] == 'K') {
                EXPECT_GT(bet, 0.98);
            } else {
                bluffs += bet;
            }
        }
        EXPECT_NEAR(bluffs, bluffCombos, 0.1);

        solver.playAction(1);  // IP bets
        const NodeResult oop = solver.result();
        ASSERT_EQ(solver.currentActions(),
                  (std::vector<std::string>{"Fold:0", "Call:" + std::to_string(c.stack)}));
        const int hands = oop.handsOfPlayerToAct;
        double calls = 0;
        for (int i = 0; i < hands; ++i) calls += oop.strategy[hands + i] / hands;
        EXPECT_NEAR(calls, callFrequency, 0.03);
    }
}

}  // namespace
}  // namespace natives
