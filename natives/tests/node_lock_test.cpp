// Node locks: a locked strategy stays exactly as given, the other player answers it, and exploitability
// counts only what a player gains where they are free.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config_json.h"
#include "natives/solver.h"
#include "solution_file.h"
#include "temp_folder.h"
#include "test_spots.h"

namespace natives {
namespace {

// The bettor's one size is the pot.
SolveConfig polarizedRiver() {
    return test::polarizedRiverSpot(10);
}

const std::vector<int> kAfterCheck = {0};       // the bettor to act
const std::vector<int> kFacingTheBet = {0, 1};  // the bluff catcher to act

std::vector<std::string> airHands(const Solver& solver) {
    std::vector<std::string> air;
    for (const std::string& hand : solver.rangeHands(1)) {
        if (hand[0] == 'T') air.push_back(hand);
    }
    return air;
}

TEST(NodeLock, BluffsLockedToZeroMakeTheBluffCatcherFoldAndTheEvsFollowTheClosedForm) {
    for (const StorageMode storage : {StorageMode::Float32, StorageMode::Compressed, StorageMode::Compact}) {
        SCOPED_TRACE(storageName(storage));
        SolveConfig config = polarizedRiver();
        config.storage = storage;
        Solver solver(config);
        solver.build();
        // Check 1, bet 0 for every air hand.
        solver.setLock(NodeLock{kAfterCheck, airHands(solver), {1.0, 0.0}});
        ASSERT_EQ(solver.run().reason, StopReason::Target);

        // The air hands never bet, the sets win the pot either way, so the queens win the pot against the air
        // and give up to a bet: a bet is always a set.
        const double pot = 10;
        const double tolerance = 0.005 * pot;
        const NodeResult root = solver.result();
        for (double ev : root.ev[0]) EXPECT_NEAR(ev, pot * 4 / 7, tolerance);
        const std::vector<std::string> ipHands = solver.privateHands(1);
        for (std::size_t i = 0; i < ipHands.size(); ++i)
            EXPECT_NEAR(root.ev[1][i], ipHands[i][0] == 'K' ? pot : 0.0, tolerance);

        solver.applyHistory(kAfterCheck);
        const NodeResult bettor = solver.result();
        ASSERT_EQ(bettor.actionCount, 2);
        for (std::size_t i = 0; i < ipHands.size(); ++i) {
            if (ipHands[i][0] != 'T') continue;
            // Read back exactly as locked.
            EXPECT_EQ(bettor.strategy[i], 1.0) << ipHands[i];
            EXPECT_EQ(bettor.strategy[ipHands.size() + i], 0.0) << ipHands[i];
        }

        solver.applyHistory(kFacingTheBet);
        const NodeResult catcher = solver.result();
        const int hands = catcher.handsOfPlayerToAct;
        for (int i = 0; i < hands; ++i) EXPECT_GT(catcher.strategy[i], 0.99) << "fold of hand " << i;
    }
}

// A player's EV over the hands at the current node, each weighted by its normalizer (its reach times the
// compatible reach of the other player): chips per hand pair.
double rangeEv(const NodeResult& r, int player) {
    double ev = 0;
    double total = 0;
    for (std::size_t h = 0; h < r.ev[player].size(); ++h) {
        ev += r.normalizer[player][h] * r.ev[player][h];
        total += r.normalizer[player][h];
    }
    return ev / total;
}

// A node locked to the solution's own strategy: the game with the lock has the same value, so both players'
// EVs over their ranges stay within the two solves' exploitability. (A locked player's single hands may
// move where the other player is indifferent: the bluff catcher facing a balanced bet may call at any
// frequency once the bettor cannot change its bluffs.)
TEST(NodeLock, ANodeLockedToItsOwnEquilibriumKeepsTheSolutionsEvs) {
    struct Case {
        const char* what;
        SolveConfig config;
        std::vector<int> line;
    };
    const Case cases[] = {
        {"river bettor after the check", polarizedRiver(), kAfterCheck},
        {"turn, first decision", test::smallTurnSpot(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Solver free(c.config);
        free.build();
        const RunResult freeRun = free.run();
        ASSERT_EQ(freeRun.reason, StopReason::Target);
        free.applyHistory(c.line);
        const NodeResult atLock = free.result();
        // The whole range's mixes, one per hand (action j of hand k at j * hands + k).
        const NodeLock lock{c.line, {}, {atLock.strategy.begin(), atLock.strategy.end()}};
        free.moveToRoot();
        const NodeResult freeRoot = free.result();

        Solver locked(c.config);
        locked.build();
        locked.setLock(lock);
        const RunResult lockedRun = locked.run();
        ASSERT_EQ(lockedRun.reason, StopReason::Target);
        const NodeResult lockedRoot = locked.result();
        // Each player's value is within twice the exploitability (in pots) of the game's value.
        const double pot = c.config.tree.startingPot;
        const double tolerance = 2 * (freeRun.exploitability + lockedRun.exploitability) * pot + 1e-3;
        for (int p = 0; p < 2; ++p)
            EXPECT_NEAR(rangeEv(lockedRoot, p), rangeEv(freeRoot, p), tolerance) << "player " << p;
    }
}

// The bluff catcher's best response to a bettor whose air always bets wins against every bet by calling;
// the bettor, locked there, cannot move, so the measure counts only the catcher's gain and the solve
// reaches the target although the locked strategy is far from an equilibrium.
TEST(NodeLock, ExploitabilityCountsOnlyWhatThePlayersGainWhereTheyAreFree) {
    Solver solver(polarizedRiver());
    solver.build();
    solver.setLock(NodeLock{kAfterCheck, {}, {0.0, 1.0}});  // every hand bets
    const RunResult run = solver.run();
    ASSERT_EQ(run.reason, StopReason::Target);
    EXPECT_LE(solver.exploitability(), 0.0002);
    solver.applyHistory(kFacingTheBet);
    const NodeResult catcher = solver.result();
    for (int i = 0; i < catcher.handsOfPlayerToAct; ++i)
        EXPECT_GT(catcher.strategy[catcher.handsOfPlayerToAct + i], 0.99);

    // Without the lock the same strategies are far from an equilibrium.
    solver.clearLocks();
    EXPECT_GT(solver.exploitability(), 0.05);
}

// The turn spot's river node after check, check, check, check and a card: out of position to act.
std::vector<int> riverLine(int card) {
    return {0, 0, card};
}

int cardNumber(const char* text) {
    return Solver::cardIndex(text);
}

// Share of the hands of the player to act that bet (every action but the first), summed over the hands.
double betShare(Solver& solver, const std::vector<int>& line) {
    solver.applyHistory(line);
    const NodeResult r = solver.result();
    double bets = 0;
    for (int i = 0; i < r.handsOfPlayerToAct; ++i) bets += 1.0 - r.strategy[i];
    return bets / r.handsOfPlayerToAct;
}

TEST(NodeLock, ALockBelowADealtCardHoldsUnderThatCardOnly) {
    // Hearts make the flush on QhJh2h8h, so a heart is the one card of its rank that no suit swap maps.
    const int nineOfHearts = cardNumber("9h");
    SolveConfig config = test::smallTurnSpot();
    config.maxIterations = 60;
    Solver solver(config);
    solver.build();
    solver.applyHistory(riverLine(nineOfHearts));
    const int actions = static_cast<int>(solver.currentActions().size());
    std::vector<double> checkOnly(actions, 0.0);
    checkOnly[0] = 1.0;
    solver.setLock(NodeLock{riverLine(nineOfHearts), {}, checkOnly});
    solver.run();

    EXPECT_EQ(betShare(solver, riverLine(nineOfHearts)), 0.0);
    for (const char* other : {"3h", "9c", "9d"}) {
        SCOPED_TRACE(other);
        EXPECT_GT(betShare(solver, riverLine(cardNumber(other))), 0.01);
    }

    // Under every card at once the lock holds under each of them, isomorphic ones included.
    solver.setLock(NodeLock{riverLine(kEveryCard), {}, checkOnly});
    solver.run();
    for (const char* card : {"9h", "3h", "9c", "9d", "9s"}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(betShare(solver, riverLine(cardNumber(card))), 0.0);
    }
}

TEST(NodeLock, LocksThatDoNotFitTheGameAreRefusedAndChangeNothing) {
    SolveConfig config = test::smallTurnSpot();
    Solver solver(config);
    solver.build();
    const NodeLock good{{0}, {}, {1.0, 0.0, 0.0}};
    ASSERT_EQ(solver.currentActions().size(), 3u);  // check, bet, all-in at the root
    solver.applyHistory({0});
    ASSERT_EQ(solver.currentActions().size(), 3u);
    solver.setLock(good);

    struct BadLock {
        const char* what;
        NodeLock lock;
        const char* message;
    };
    const std::string ipHand = solver.rangeHands(1).front();
    const BadLock cases[] = {
        {"unknown action", {{7}, {}, {1.0, 0.0, 0.0}}, "unknown line for a lock: step 1 is action 7"},
        {"chance node", {{0, 0}, {}, {1.0}}, "a lock needs a decision node: the line ends at a chance node"},
        {"end of the hand", {{1, 0}, {}, {1.0}}, "a lock needs a decision node: the line ends the hand"},
        {"card on the board",
         {{0, 0, cardNumber("Qh"), 0}, {}, {1.0, 0.0, 0.0}},
         "unknown line for a lock: step 3"},
        {"too few frequencies", {{}, {}, {0.5, 0.5}}, "wrong number of frequencies: 2 for 3 actions"},
        {"frequencies not summing to 1", {{}, {}, {0.5, 0.2, 0.1}}, "frequencies must sum to 1"},
        {"negative frequency", {{}, {}, {1.5, -0.5, 0.0}}, "frequencies must be numbers from 0 to 1"},
        {"hand of the other player",
         {{}, {ipHand}, {1.0, 0.0, 0.0}},
         "hand is not in the range of the player to act"},
        {"card shared with isomorphic cards",
         {{0, 0, cardNumber("9c"), 0}, {}, {1.0, 0.0, 0.0}},
         "cannot single out a card solved together with its suit-isomorphic cards"},
    };
    for (const BadLock& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            solver.setLock(c.lock);
            ADD_FAILURE() << "accepted";
        } catch (const SolverError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(solver.locks(), std::vector<NodeLock>{good});
    }
    EXPECT_FALSE(solver.clearLock({1}));
    EXPECT_TRUE(solver.clearLock({0}));
    EXPECT_TRUE(solver.locks().empty());
}

// A solver that loads the solution file at `path`.
std::unique_ptr<Solver> loaded(const std::string& path) {
    SolveConfig config;
    config.destPath = path;
    auto solver = std::make_unique<Solver>(config);
    solver->build();
    return solver;
}

TEST(NodeLock, ASavedSolutionKeepsItsLocksAndAnOlderFileHasNone) {
    TempFolder folder;
    SolveConfig config = polarizedRiver();
    config.destPath = folder.file("locked.qsol");
    Solver solver(config);
    solver.build();
    const NodeLock lock{kAfterCheck, {airHands(solver).front()}, {0.3, 0.7}};
    solver.setLock(lock);
    solver.run();
    solver.applyHistory(kAfterCheck);
    const NodeResult solved = solver.result();

    const std::unique_ptr<Solver> file = loaded(config.destPath);
    Solver& reloaded = *file;
    EXPECT_EQ(reloaded.locks(), std::vector<NodeLock>{lock});
    reloaded.applyHistory(kAfterCheck);
    const NodeResult read = reloaded.result();
    ASSERT_EQ(read.strategy.size(), solved.strategy.size());
    for (std::size_t i = 0; i < read.strategy.size(); ++i)
        EXPECT_NEAR(read.strategy[i], solved.strategy[i], kSolutionQuantizationStep);
    // The locked mix exactly, not its rounding to the file's levels.
    const std::vector<std::string> hands = reloaded.privateHands(1);
    const auto at =
        static_cast<std::size_t>(std::find(hands.begin(), hands.end(), lock.hands[0]) - hands.begin());
    EXPECT_EQ(read.strategy[at], 0.3f);
    EXPECT_EQ(read.strategy[hands.size() + at], 0.7f);
    EXPECT_THROW(reloaded.setLock(NodeLock{kFacingTheBet, {}, {1.0, 0.0}}), SolverError);

    // The same solution in the previous version's file, once without its locks (as such a file was
    // written) and once with them, which that version cannot have.
    SolutionData data = readSolutionFile(config.destPath);
    ASSERT_EQ(data.version, kSolutionFormatVersion);
    data.version = kFirstSolutionVersionWithLocks - 1;
    writeSolutionFile(folder.file("with-locks.qsol"), data);
    SolveConfig stored = configFromJson(data.configJson);
    stored.locks.clear();
    data.configJson = configToJson(stored);
    writeSolutionFile(folder.file("older.qsol"), data);
    EXPECT_TRUE(loaded(folder.file("older.qsol"))->locks().empty());
    EXPECT_THROW(loaded(folder.file("with-locks.qsol")), SolverError);
}

// In-position's betting after the big blind checks, over the hands that reach there (range weight times
// their own probability of the line).
double betFrequencyAfterCheck(Solver& solver) {
    solver.applyHistory({0});
    const NodeResult r = solver.result();
    double bets = 0;
    double total = 0;
    for (int i = 0; i < r.handsOfPlayerToAct; ++i) {
        bets += r.weights[1][i] * (1.0 - r.strategy[i]);
        total += r.weights[1][i];
    }
    return bets / total;
}

TEST(NodeLock, ABigBlindThatNeverCheckRaisesGetsBetIntoMore) {
    SolveConfig config;
    config.board = "Kh8d3c";
    config.oopRange = "AA,KQ,K9s,88,33,A8s,98s,87s,65s,QJs,JTs,T9s,A5s,77,66";
    config.ipRange = "AA,KK,AK,KQ,KJs,QQ,JJ,TT,A8s,98s,QJs,JTs,A5s,76s,T9s,55";
    config.tree.startingPot = 10;
    config.tree.effectiveStack = 40;
    config.tree.sizes[0] = {StreetSizes{"50%", "100%"}, StreetSizes{"50%", "100%"}};
    config.tree.sizes[1] = {StreetSizes{"75%", ""}, StreetSizes{"75%", ""}};
    config.tree.sizes[2] = {StreetSizes{"75%", ""}, StreetSizes{"75%", ""}};
    config.threads = 2;
    config.targetExploitability = 0.01;
    Solver solver(config);
    solver.build();
    ASSERT_EQ(solver.run().reason, StopReason::Target);
    const double before = betFrequencyAfterCheck(solver);

    // The big blind facing the bet: fold, call, then raises. Its raises go into calls.
    const std::vector<int> facingBet = {0, 1};
    solver.applyHistory(facingBet);
    const NodeResult r = solver.result();
    ASSERT_GE(r.actionCount, 3);
    const int hands = static_cast<int>(solver.rangeHands(0).size());
    ASSERT_EQ(r.handsOfPlayerToAct, hands);  // no card dealt: every hand is listed
    std::vector<double> mixes(static_cast<std::size_t>(r.actionCount) * hands, 0.0);
    double raised = 0;
    for (int h = 0; h < hands; ++h) {
        mixes[h] = r.strategy[h];
        mixes[hands + h] = 1.0 - r.strategy[h];
        raised += r.weights[0][h] * (1.0 - r.strategy[h] - r.strategy[hands + h]);
    }
    ASSERT_GT(raised, 0.1);  // the free big blind does check-raise
    solver.setLock(NodeLock{facingBet, {}, mixes});
    ASSERT_EQ(solver.run().reason, StopReason::Target);
    const double after = betFrequencyAfterCheck(solver);
    EXPECT_GT(after, before + 0.05) << "bet " << before << " before the lock, " << after << " after";
}

}  // namespace
}  // namespace natives
