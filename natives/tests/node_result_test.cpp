// Results at a node: EVs consistent with the children, equities equal to a
// brute-force count, and isomorphic deals giving the same results with the
// suits swapped.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "natives/cards.h"
#include "natives/hand_eval.h"
#include "natives/solver.h"
#include "test_spots.h"

namespace natives {
namespace {

class SolvedTurnSpot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        solver_ = new Solver(test::smallTurnSpot());
        solver_->build();
        solver_->run();
    }
    static void TearDownTestSuite() {
        delete solver_;
        solver_ = nullptr;
    }
    static Solver* solver_;
};
Solver* SolvedTurnSpot::solver_ = nullptr;

CardMask maskOfHand(const std::string& text) {
    return cardBit(parseCard(text.substr(0, 2))) | cardBit(parseCard(text.substr(2, 2)));
}

// At decision nodes along a few lines: the actor's EV is its strategy-weighted action EV, each
// action EV is the child's EV less the chips the action puts in, and the other player's EV times
// its normalizer is the sum over the children.
TEST_F(SolvedTurnSpot, EvAtDecisionNodeEqualsStrategyWeightedEvOfChildren) {
    const std::vector<std::vector<int>> lines = {{}, {0}, {1}, {0, 1}, {0, 0, 44}, {0, 0, 44, 1}};
    for (const std::vector<int>& line : lines) {
        SCOPED_TRACE("line of " + std::to_string(line.size()) + " steps");
        Solver& s = *solver_;
        s.applyHistory(line);
        ASSERT_TRUE(s.currentPlayer() == "oop" || s.currentPlayer() == "ip");
        const int actor = s.currentPlayer() == "oop" ? 0 : 1;
        const NodeResult node = s.result();
        const std::array<int, 2> committed = s.totalBetAmount();
        const int hands = node.handsOfPlayerToAct;
        for (int h = 0; h < hands; ++h) {
            double weighted = 0;
            for (int a = 0; a < node.actionCount; ++a) {
                weighted += node.strategy[a * hands + h] * node.actionEv[a * hands + h];
            }
            if (node.weights[actor][h] > 0) {
                EXPECT_NEAR(weighted, node.ev[actor][h], 1e-3);
            }
        }
        const int other = 1 - actor;
        std::vector<double> otherSum(node.ev[other].size(), 0.0);
        for (int a = 0; a < node.actionCount; ++a) {
            s.applyHistory(line);
            s.playAction(a);
            const NodeResult child = s.result();
            const int paid = s.totalBetAmount()[actor] - committed[actor];
            for (int h = 0; h < hands; ++h) {
                if (node.weights[actor][h] * node.strategy[a * hands + h] > 1e-3) {
                    EXPECT_NEAR(node.actionEv[a * hands + h], child.ev[actor][h] - paid, 1e-3);
                }
            }
            for (std::size_t h = 0; h < otherSum.size(); ++h) {
                otherSum[h] += (child.ev[other][h] - committed[other]) * child.normalizer[other][h];
            }
        }
        for (std::size_t h = 0; h < otherSum.size(); ++h) {
            const double expected = (node.ev[other][h] - committed[other]) * node.normalizer[other][h];
            EXPECT_NEAR(otherSum[h], expected, 1e-3 * std::max(1.0, std::abs(expected)));
        }
    }
}

// Equity of every hand against the opponent's weighted hands at the node, counted pair by pair
// (and card by card on the turn).
TEST_F(SolvedTurnSpot, EquitiesEqualABruteForceCount) {
    const std::vector<std::vector<int>> lines = {{0, 0, 44}, {0, 0, 44, 1}, {1}};
    for (const std::vector<int>& line : lines) {
        Solver& s = *solver_;
        s.applyHistory(line);
        CardMask board = maskOf(parseBoard(s.config().board));
        if (line.size() > 2) board |= cardBit(static_cast<Card>(line[2]));
        const NodeResult node = s.result();
        for (int p = 0; p < 2; ++p) {
            const std::vector<std::string> own = s.privateHands(p);
            const std::vector<std::string> opp = s.privateHands(1 - p);
            for (std::size_t h = 0; h < own.size(); ++h) {
                const CardMask mine = maskOfHand(own[h]);
                double score = 0;
                double weight = 0;
                for (int river = 0; river < kCardCount; ++river) {
                    const CardMask extra =
                        __builtin_popcountll(board) == 5 ? 0 : cardBit(static_cast<Card>(river));
                    if (__builtin_popcountll(board) == 5 && river > 0) break;
                    if ((board | mine) & extra) continue;
                    const CardMask full = board | extra;
                    for (std::size_t o = 0; o < opp.size(); ++o) {
                        const CardMask theirs = maskOfHand(opp[o]);
                        if (theirs & (full | mine)) continue;
                        const auto a = evaluate(mine | full);
                        const auto b = evaluate(theirs | full);
                        const double w = node.weights[1 - p][o];
                        score += w * (a > b ? 1.0 : a == b ? 0.5 : 0.0);
                        weight += w;
                    }
                }
                if (weight > 0) {
                    EXPECT_NEAR(node.equity[p][h], score / weight, 1e-4) << own[h];
                }
            }
        }
    }
}

std::string swapSuitsOf(const std::string& hand, char a, char b) {
    std::string out = hand;
    for (char& c : out) {
        if (c == a) {
            c = b;
        } else if (c == b) {
            c = a;
        }
    }
    // keep the higher card first: for a pair the suits may have to change places
    if (out[0] == out[2] && parseCard(out.substr(0, 2)) < parseCard(out.substr(2, 2))) {
        out = out.substr(2, 2) + out.substr(0, 2);
    }
    return out;
}

// Dealing a card that is stored through an isomorphic one gives the results of the stored card
// with the suits swapped; covers a swapped turn, a swapped river, and both together.
struct DealCase {
    std::vector<std::string> first;
    std::vector<std::string> second;
    char suitA;  // the suit swap that maps the first deal onto the second
    char suitB;
};

// Line: check, check on every street, the given cards, then OOP's first decision.
void expectIsomorphicDealsAgree(Solver& s, const std::vector<DealCase>& cases) {
    for (const DealCase& c : cases) {
        SCOPED_TRACE(c.first[0] + " vs " + c.second[0]);
        std::map<std::string, std::array<double, 3>> first;
        s.moveToRoot();
        for (const std::string& card : c.first) {
            s.playAction(0);
            s.playAction(0);
            s.dealCard(card);
        }
        const NodeResult a = s.result();
        const std::vector<std::string> handsA = s.privateHands(0);
        for (std::size_t h = 0; h < handsA.size(); ++h) {
            first[swapSuitsOf(handsA[h], c.suitA, c.suitB)] = {a.ev[0][h], a.equity[0][h], a.strategy[h]};
        }
        s.moveToRoot();
        for (const std::string& card : c.second) {
            s.playAction(0);
            s.playAction(0);
            s.dealCard(card);
        }
        const NodeResult b = s.result();
        const std::vector<std::string> handsB = s.privateHands(0);
        ASSERT_EQ(handsB.size(), handsA.size());
        for (std::size_t h = 0; h < handsB.size(); ++h) {
            ASSERT_TRUE(first.count(handsB[h])) << handsB[h];
            const auto& expected = first[handsB[h]];
            EXPECT_NEAR(b.ev[0][h], expected[0], 1e-3) << handsB[h];
            EXPECT_NEAR(b.equity[0][h], expected[1], 1e-5) << handsB[h];
            EXPECT_NEAR(b.strategy[h], expected[2], 1e-4) << handsB[h];
        }
    }
}

TEST_F(SolvedTurnSpot, IsomorphicRiverDealsAgreeWithSuitsSwapped) {
    expectIsomorphicDealsAgree(*solver_, {{{"3c"}, {"3d"}, 'c', 'd'}, {{"3c"}, {"3s"}, 'c', 's'}});
}

// On the flop two swaps can stack up: a turn stored through another suit, then a river too.
TEST(IsomorphicDeals, TurnAndRiverDealsAgreeWithSuitsSwapped) {
    SolveConfig config;
    config.board = "QhJh2h";
    config.oopRange = "AA,KK,T9s,65s";
    config.ipRange = "JJ,AQs,98s,A3s";
    config.tree.startingPot = 10;
    config.tree.effectiveStack = 20;
    for (auto& street : config.tree.sizes) {
        for (auto& player : street) player = StreetSizes{"50%", ""};
    }
    config.maxIterations = 20;
    config.targetExploitability = 0;
    Solver solver(config);
    solver.build();
    solver.run();
    expectIsomorphicDealsAgree(solver, {
                                           {{"3d", "4s"}, {"3c", "4s"}, 'c', 'd'},
                                           {{"3c", "4d"}, {"3c", "4s"}, 'd', 's'},
                                           {{"3d", "4c"}, {"3c", "4d"}, 'c', 'd'},
                                           {{"3s", "4d"}, {"3d", "4s"}, 'd', 's'},
                                       });
}

}  // namespace
}  // namespace natives
