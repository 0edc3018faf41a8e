// Reading the first positions of a solution file without loading its game: the same results as a solver
// that loads the file, for files with and without saved figures; damaged files refused by name.
#include "first_nodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "natives/errors.h"
#include "solution_file.h"
#include "temp_folder.h"
#include "test_spots.h"

namespace natives {
namespace {

std::string solvedFile(const TempFolder& folder) {
    SolveConfig config = test::smallFlopSpot();
    for (auto& street : config.tree.sizes) {
        for (auto& player : street) player = StreetSizes{"50%,100%", "100%"};
    }
    config.targetExploitability = 0.05;
    config.destPath = folder.file("Kh8d3c.bin");
    Solver solver(config);
    solver.run();
    return config.destPath;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void expectSameResult(const NodeResult& got, const NodeResult& expected) {
    EXPECT_EQ(got.player, expected.player);
    EXPECT_EQ(got.actionCount, expected.actionCount);
    EXPECT_EQ(got.handsOfPlayerToAct, expected.handsOfPlayerToAct);
    EXPECT_EQ(got.eqrBase, expected.eqrBase);
    EXPECT_EQ(got.weights, expected.weights);
    EXPECT_EQ(got.normalizer, expected.normalizer);
    EXPECT_EQ(got.equity, expected.equity);
    EXPECT_EQ(got.ev, expected.ev);
    EXPECT_EQ(got.eqr, expected.eqr);
    EXPECT_EQ(got.strategy, expected.strategy);
    EXPECT_EQ(got.actionEv, expected.actionEv);
}

// What a solver that loads the file gives at the root and after each of the root's actions.
void expectSameAsLoadedSolver(const std::string& path) {
    const FirstNodes first = readFirstNodes(path);
    SolveConfig config;
    config.destPath = path;
    Solver loaded(config);
    loaded.build();
    EXPECT_EQ(first.config.board, loaded.config().board);
    EXPECT_EQ(first.config.oopRange, loaded.config().oopRange);
    EXPECT_EQ(first.config.tree.startingPot, loaded.config().tree.startingPot);
    const std::vector<std::string> rootActions = loaded.currentActions();
    ASSERT_EQ(first.nodes.size(), 1 + rootActions.size());
    EXPECT_EQ(first.nodes[0].actions, rootActions);
    expectSameResult(first.nodes[0].result, loaded.result());
    for (std::size_t a = 0; a < rootActions.size(); ++a) {
        SCOPED_TRACE(rootActions[a]);
        loaded.moveToRoot();
        loaded.playAction(static_cast<int>(a));
        EXPECT_EQ(first.nodes[1 + a].actions, loaded.currentActions());
        expectSameResult(first.nodes[1 + a].result, loaded.result());
    }
}

TEST(FirstNodes, AreTheResultsOfASolverThatLoadsTheFileWithOrWithoutSavedFigures) {
    const TempFolder folder;
    const std::string path = solvedFile(folder);
    {
        SCOPED_TRACE("saved figures");
        expectSameAsLoadedSolver(path);
        EXPECT_GE(readFirstNodes(path).nodes.size(), 3u);  // check, two bets, all-in
    }
    // The same solution in format 2, which keeps no figures: the game is loaded whole.
    SolutionData data = readSolutionFile(path);
    data.version = 2;
    data.figures.clear();
    const std::string old = folder.file("old.bin");
    writeSolutionFile(old, data);
    {
        SCOPED_TRACE("format 2");
        expectSameAsLoadedSolver(old);
    }
}

// The payload is never read: a file whose strategies are damaged still gives its saved figures, while
// damage to what the read takes (header, spot, figures) or a cut file is refused.
TEST(FirstNodes, ReadOnlyTheFrontOfAFileAndRefuseDamageThere) {
    const TempFolder folder;
    const std::string path = solvedFile(folder);
    const std::string bytes = bytesOf(path);
    const SolutionData front = decodeSolutionFront(bytes, path);
    const std::size_t configAt = 72;
    const std::size_t figuresAt = configAt + front.configJson.size() + 24;

    std::string payloadDamaged = bytes;
    payloadDamaged[bytes.size() - 10] ^= 0x55;
    writeBytes(folder.file("payload.bin"), payloadDamaged);
    expectSameResult(readFirstNodes(folder.file("payload.bin")).nodes[0].result,
                     readFirstNodes(path).nodes[0].result);

    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    std::string header = bytes;
    header[20] ^= 0x01;
    std::string config = bytes;
    config[configAt + 5] ^= 0x01;
    std::string figures = bytes;
    figures[figuresAt + 7] ^= 0x01;
    const std::vector<Case> cases = {
        {"cut", bytes.substr(0, bytes.size() / 2), "truncated solution file: "},
        {"foreign", "not a solution at all, just some text", "not a solution file: "},
        {"header", header, "corrupt solution file: "},
        {"spot", config, "corrupt solution file: "},
        {"figures", figures, "corrupt solution file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.file(std::string(c.name) + ".bin");
        writeBytes(file, c.bytes);
        try {
            readFirstNodes(file);
            ADD_FAILURE() << "no error";
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message + file, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(readFirstNodes(folder.file("missing.bin")), SolverError);
}

}  // namespace
}  // namespace natives
