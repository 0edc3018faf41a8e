// Running the solver: cancel, progress, compressed storage, solution files
// and the errors for bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "config_json.h"
#include "game.h"
#include "natives/solver.h"
#include "solution_io.h"
#include "temp_folder.h"
#include "test_spots.h"

namespace natives {
namespace {

namespace fs = std::filesystem;

TEST(SolverRun, CancelStopsTheSolveAndWritesNoFile) {
    TempFolder folder;
    SolveConfig config = test::mediumFlopSpot();
    config.targetExploitability = 0;  // never reached
    config.maxIterations = 1000000;
    config.destPath = folder.file("cancelled.qsol");
    Solver solver(config);
    solver.build();
    RunResult result;
    std::thread runner([&] { result = solver.run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    solver.cancel();
    runner.join();
    EXPECT_EQ(result.reason, StopReason::Cancelled);
    EXPECT_LT(result.iterations, config.maxIterations);
    EXPECT_EQ(solver.progress(), 1.0);
    EXPECT_FALSE(fs::exists(config.destPath));
    EXPECT_EQ(folder.entries(), 0);
}

TEST(SolverRun, ARunCancelledBeforeItsFirstCheckHasAnUnknownExploitability) {
    TempFolder folder;
    SolveConfig config = test::smallTurnSpot();
    config.destPath = folder.file("cancelled.qsol");
    Solver solver(config);
    solver.build();
    solver.cancel();  // before the run: it stops before its first iteration
    const RunResult cancelled = solver.run();
    EXPECT_EQ(cancelled.reason, StopReason::Cancelled);
    EXPECT_EQ(cancelled.exploitability, kUnknownExploitability);
    EXPECT_LT(cancelled.exploitability, 0.0);
    EXPECT_EQ(folder.entries(), 0);

    // The cancel is used up: the next run solves, measures and writes its file.
    const RunResult solved = solver.run();
    EXPECT_EQ(solved.reason, StopReason::Target);
    EXPECT_GE(solved.exploitability, 0.0);
    EXPECT_LE(solved.exploitability, config.targetExploitability);
    EXPECT_EQ(folder.entries(), 1);
}

TEST(SolverRun, ProgressRisesFromZeroToOne) {
    Solver solver(test::smallTurnSpot());
    solver.build();
    EXPECT_EQ(solver.progress(), 0.0);
    std::vector<double> seen;
    std::vector<double> exploitabilities;
    const RunResult result = solver.run([&](const ProgressPoint& point) {
        seen.push_back(solver.progress());
        exploitabilities.push_back(point.exploitability);
    });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_GT(seen.front(), 0.0);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(solver.progress(), 1.0);
    EXPECT_EQ(exploitabilities.back(), result.exploitability);
    EXPECT_GT(exploitabilities.front(), exploitabilities.back());
}

// Compressed storage halves every value.
TEST(SolverRun, CompressedStorageTakesLessMemoryAndStillReachesTheTarget) {
    SolveConfig config = test::smallTurnSpot();
    config.targetExploitability = 0.005;
    config.maxIterations = 1000;
    Solver plain(config);
    plain.build();
    EXPECT_EQ(plain.config().storage, StorageMode::Float32);  // automatic: a small game keeps float32
    config.storage = StorageMode::Compressed;
    Solver compressed(config);
    compressed.build();
    EXPECT_LT(compressed.memory().storageBytes, plain.memory().storageBytes * 6 / 10);
    const RunResult result = compressed.run();
    EXPECT_EQ(result.reason, StopReason::Target);
    EXPECT_LE(compressed.exploitability(), 0.005);
}

// Compact storage keeps the regrets in 12 bits: a quarter less memory for them than 16-bit storage, and after the
// same iterations the solve is about as close to the equilibrium as the 16-bit one. Its solution file names
// 16-bit storage, which programs without compact storage read, and loads with the solve's exploitability.
TEST(SolverRun, CompactStorageTakesLessMemoryThanSixteenBitsAndConvergesAlike) {
    TempFolder folder;
    SolveConfig config = test::smallTurnSpot();
    config.targetExploitability = 1e-9;  // never reached: both run every iteration
    config.maxIterations = 150;
    config.storage = StorageMode::Compressed;
    Solver sixteen(config);
    sixteen.build();
    config.storage = StorageMode::Compact;
    config.destPath = folder.file("compact.qsol");
    Solver compact(config);
    compact.build();
    EXPECT_EQ(compact.config().storage, StorageMode::Compact);
    EXPECT_LT(compact.memory().storageBytes, sixteen.memory().storageBytes * 9 / 10);
    ASSERT_EQ(sixteen.run().reason, StopReason::IterationLimit);
    ASSERT_EQ(compact.run().reason, StopReason::IterationLimit);
    EXPECT_LT(sixteen.exploitability(), 0.01);
    EXPECT_LT(compact.exploitability(), sixteen.exploitability() * 1.15) << sixteen.exploitability();

    SolveConfig other;
    other.destPath = config.destPath;
    Solver loaded(other);
    loaded.build();
    EXPECT_EQ(loaded.config().storage, StorageMode::Compressed);
    EXPECT_DOUBLE_EQ(loaded.run().exploitability, compact.exploitability());
}

TEST(SolverRun, SolutionFileRoundTripKeepsResults) {
    TempFolder folder;
    SolveConfig config = test::smallTurnSpot();
    config.destPath = folder.file("spot.qsol");
    Solver solver(config);
    solver.build();
    const RunResult solved = solver.run();
    ASSERT_EQ(solved.reason, StopReason::Target);
    ASSERT_TRUE(fs::exists(config.destPath));
    EXPECT_EQ(folder.entries(), 1);

    SolveConfig other;  // the stored configuration is authoritative; nothing else is needed
    other.destPath = config.destPath;
    Solver loaded(other);
    loaded.build();
    EXPECT_EQ(loaded.config().board, config.board);
    const RunResult run = loaded.run();
    EXPECT_EQ(run.reason, StopReason::Loaded);
    EXPECT_DOUBLE_EQ(run.exploitability, solved.exploitability);

    // Each player's EV at the root within 0.05 % of the pot; single hands and deeper nodes within 1 %
    // (8-bit strategies in the file: a step of 1/255 in a hand's mix moves its EV by up to the gap
    // between the actions' EVs over 255).
    const double pot = config.tree.startingPot;
    for (const std::vector<int>& line :
         {std::vector<int>{}, std::vector<int>{1}, std::vector<int>{0, 0, 44}}) {
        solver.applyHistory(line);
        loaded.applyHistory(line);
        ASSERT_EQ(loaded.currentActions(), solver.currentActions());
        const NodeResult a = solver.result();
        const NodeResult b = loaded.result();
        for (int p = 0; p < 2; ++p) {
            ASSERT_EQ(a.ev[p].size(), b.ev[p].size());
            double evA = 0;
            double evB = 0;
            double total = 0;
            for (std::size_t h = 0; h < a.ev[p].size(); ++h) {
                if (a.weights[p][h] > 0.05) {
                    EXPECT_NEAR(a.ev[p][h], b.ev[p][h], 0.01 * pot);
                }
                evA += a.normalizer[p][h] * a.ev[p][h];
                evB += a.normalizer[p][h] * b.ev[p][h];
                total += a.normalizer[p][h];
            }
            if (line.empty()) {
                EXPECT_NEAR(evA / total, evB / total, 0.0005 * pot);
            }
        }
        for (std::size_t i = 0; i < a.strategy.size(); ++i) EXPECT_NEAR(a.strategy[i], b.strategy[i], 0.01);
    }
}

// The configuration of a solver that loads a solution file: the file's own configuration counts.
SolveConfig loadingConfig(const std::string& path) {
    SolveConfig config;
    config.destPath = path;
    return config;
}

// Solves a spot into a solution file in the folder; gives the file's path.
std::string solvedFile(const TempFolder& folder, SolveConfig config, const std::string& name) {
    config.destPath = folder.file(name);
    Solver solver(config);
    solver.build();
    solver.run();
    return config.destPath;
}

// A solution file keeps the results of every decision and chance node of the first street, measured when
// it was written; a solver that loads it shows them before it takes in the strategies. They are exactly
// the results a full evaluation of the loaded strategies gives (the same file without its figures), and
// so are those below them once a card is dealt.
TEST(SolverRun, SavedFiguresAreTheResultsOfTheLoadedStrategies) {
    for (const SolveConfig& spot : {test::smallTurnSpot(), test::smallFlopSpot()}) {
        SCOPED_TRACE(spot.board);
        TempFolder folder;
        SolveConfig config = spot;
        config.maxIterations = 30;
        config.destPath = solvedFile(folder, config, "spot.qsol");
        SolutionData data = readSolutionFile(config.destPath);
        ASSERT_FALSE(data.figures.empty());
        data.figures.clear();
        const std::string plainPath = folder.file("plain.qsol");
        writeSolutionFile(plainPath, data);

        Solver saved(loadingConfig(config.destPath));
        Solver evaluated(loadingConfig(plainPath));
        saved.build();
        evaluated.build();

        // The first street's decision and chance nodes, then a card dealt after the first chance node.
        std::vector<std::vector<int>> lines;
        std::vector<std::vector<int>> open = {{}};
        std::vector<int> dealt;
        while (!open.empty()) {
            const std::vector<int> line = open.back();
            open.pop_back();
            evaluated.applyHistory(line);
            const std::string player = evaluated.currentPlayer();
            if (player == "terminal") continue;
            lines.push_back(line);
            if (player == "chance") {
                if (dealt.empty()) dealt = line;
                continue;
            }
            for (int a = 0; a < static_cast<int>(evaluated.currentActions().size()); ++a) {
                open.push_back(line);
                open.back().push_back(a);
            }
        }
        ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
            return line.size() >= 2;
        })) << "no node two actions below the root";
        ASSERT_FALSE(dealt.empty());
        int card = -1;
        for (int c = 0; c < 52; ++c) {
            const std::string text = std::string(1, "23456789TJQKA"[c / 4]) + "cdhs"[c % 4];
            if (config.board.find(text) == std::string::npos) {
                card = Solver::cardIndex(text);
                break;
            }
        }
        dealt.push_back(card);
        lines.push_back(dealt);

        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<int>& line = lines[i];
            SCOPED_TRACE("line of " + std::to_string(line.size()) + " steps");
            const bool beforeTheCard = i + 1 < lines.size();
            saved.applyHistory(line);
            evaluated.applyHistory(line);
            const NodeResult x = saved.result();
            const NodeResult y = evaluated.result();
            if (beforeTheCard) {
                EXPECT_LT(saved.memory().storageBytes, evaluated.memory().storageBytes / 4)
                    << "the strategies were taken in before a node needed them";
            }
            EXPECT_EQ(x.player, y.player);
            EXPECT_EQ(x.actionCount, y.actionCount);
            EXPECT_EQ(x.handsOfPlayerToAct, y.handsOfPlayerToAct);
            EXPECT_EQ(x.strategy, y.strategy);
            EXPECT_EQ(x.actionEv, y.actionEv);
            for (int p = 0; p < 2; ++p) {
                EXPECT_EQ(x.weights[p], y.weights[p]);
                EXPECT_EQ(x.normalizer[p], y.normalizer[p]);
                EXPECT_EQ(x.equity[p], y.equity[p]);
                EXPECT_EQ(x.ev[p], y.ev[p]);
                EXPECT_EQ(x.eqr[p], y.eqr[p]);
            }
        }
        EXPECT_EQ(saved.memory().storageBytes, evaluated.memory().storageBytes);
        EXPECT_DOUBLE_EQ(saved.exploitability(), evaluated.exploitability());
    }
}

TEST(SolverRun, SolutionFilesOfTheFirstVersionStillLoad) {
    TempFolder folder;
    SolveConfig config = test::smallTurnSpot();
    config.destPath = folder.file("current.qsol");
    Solver solver(config);
    solver.build();
    solver.run();

    // The same solution as a first-version file: every block in the order of the hand list.
    SolutionData data = readSolutionFile(config.destPath);
    ASSERT_EQ(data.version, kSolutionFormatVersion);
    const SolveConfig stored = configFromJson(data.configJson);
    Game game;
    buildGame(game, stored, parseSpot(stored), true);
    std::size_t index = 0;
    int reordered = 0;
    std::vector<int> order;
    forEachNodeInstance(game, [&](int node, int context) {
        SolutionBlock& block = data.blocks[index++];
        fileHandOrder(game, node, context, order);
        if (order.empty()) return;
        ++reordered;
        std::vector<float> listOrder(block.strategy.size());
        for (std::size_t a = 0; a < block.actions; ++a) {
            for (std::size_t i = 0; i < block.hands; ++i) {
                listOrder[a * block.hands + order[i]] = block.strategy[a * block.hands + i];
            }
        }
        block.strategy = listOrder;
    });
    ASSERT_GT(reordered, 0);
    data.version = 1;
    data.figures.clear();  // the figures section came with the third version
    const std::string oldPath = folder.file("first-version.qsol");
    writeSolutionFile(oldPath, data);

    Solver a(loadingConfig(config.destPath));
    Solver b(loadingConfig(oldPath));
    a.build();
    b.build();
    for (const std::vector<int>& line :
         {std::vector<int>{}, std::vector<int>{0, 0, 44}, std::vector<int>{0, 0, 44, 1}}) {
        a.applyHistory(line);
        b.applyHistory(line);
        const NodeResult x = a.result();
        const NodeResult y = b.result();
        EXPECT_EQ(x.strategy, y.strategy);
        for (int p = 0; p < 2; ++p) EXPECT_EQ(x.ev[p], y.ev[p]);
    }
}

TEST(SolverRun, CorruptSolutionFileIsRejectedAndNothingIsLoaded) {
    TempFolder folder;
    SolveConfig config = test::smallTurnSpot();
    config.destPath = folder.file("corrupt.qsol");
    {
        Solver solver(config);
        solver.build();
        solver.run();
    }
    std::string bytes;
    {
        std::ifstream in(config.destPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[bytes.size() / 2] ^= 0x5a;
    {
        std::ofstream out(config.destPath, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Solver solver(config);
    EXPECT_THROW(solver.build(), SolverError);
    EXPECT_FALSE(solver.built());
}

// A file whose strategies do not fit the game of its own configuration (here: a configuration with other bet
// sizes put in front of them) is refused at the build, with or without saved figures, before a node asks for
// the strategies.
TEST(SolverRun, SolutionFileThatDoesNotFitItsGameIsRefusedAtTheBuild) {
    TempFolder folder;
    SolutionData data = readSolutionFile(solvedFile(folder, test::smallTurnSpot(), "spot.qsol"));
    SolveConfig other = configFromJson(data.configJson);
    other.tree.sizes[2][0].bet = "33%,75%";
    data.configJson = configToJson(other, -1);
    for (const bool figures : {true, false}) {
        SCOPED_TRACE(figures ? "with figures" : "without figures");
        if (!figures) data.figures.clear();
        const std::string path = folder.file(figures ? "figures.qsol" : "plain.qsol");
        writeSolutionFile(path, data);
        Solver solver(loadingConfig(path));
        try {
            solver.build();
            ADD_FAILURE() << "a file that does not fit its game was loaded";
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), "solution file does not match its configuration: " + path);
        }
        EXPECT_FALSE(solver.built());
    }
}

TEST(SolverErrors, BadInputGivesAClearError) {
    struct BadCase {
        const char* name;
        std::function<void(SolveConfig&)> change;
        const char* messagePart;
    };
    const std::vector<BadCase> cases = {
        {"unparsable range", [](SolveConfig& c) { c.oopRange = "AKx"; }, "AKx"},
        {"unparsable board", [](SolveConfig& c) { c.board = "QhJhXx8h"; }, "Xx"},
        {"board of two cards", [](SolveConfig& c) { c.board = "QhJh"; }, "board"},
        {"duplicate board card", [](SolveConfig& c) { c.board = "QhJhQh"; }, "Qh"},
        {"single hand holding a board card", [](SolveConfig& c) { c.ipRange = "QhKs"; }, "ip"},
        {"unparsable sizes", [](SolveConfig& c) { c.tree.sizes[1][0].bet = "50%,big"; }, "big"},
        {"pot below one", [](SolveConfig& c) { c.tree.startingPot = 0; }, "pot"},
        {"stack below one", [](SolveConfig& c) { c.tree.effectiveStack = 0; }, "stack"},
        {"zero threads", [](SolveConfig& c) { c.threads = 0; }, "thread"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SolveConfig config = test::smallTurnSpot();
        c.change(config);
        try {
            Solver solver(config);
            ADD_FAILURE() << "no error";
        } catch (const SolverError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(SolverErrors, ImpossibleTreeMovesAreRefused) {
    Solver solver(test::smallTurnSpot());
    solver.build();
    EXPECT_THROW(solver.playAction(7), SolverError);
    EXPECT_THROW(solver.playAction(-1), SolverError);
    EXPECT_THROW(solver.dealCard("3c"), SolverError);  // a decision node
    solver.playAction(0);
    solver.playAction(0);
    EXPECT_THROW(solver.dealCard("Qh"), SolverError);  // on the board
    EXPECT_THROW(solver.dealCard("Zz"), SolverError);
    EXPECT_EQ(solver.currentPlayer(), "chance");  // nothing moved
    EXPECT_TRUE(solver.dealCard("3c"));
    EXPECT_EQ(solver.currentPlayer(), "oop");
    EXPECT_THROW(solver.applyHistory({0, 0, 26}), SolverError);  // 8h is on the board
    EXPECT_THROW(solver.applyHistory({9}), SolverError);
    EXPECT_EQ(Solver::cardIndex("8h"), 26);
}

}  // namespace
}  // namespace natives
