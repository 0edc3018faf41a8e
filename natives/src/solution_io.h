// Saving a solved game to a solution file and loading it back into a built game.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "node_result.h"
#include "solution_file.h"

namespace natives {

struct LoadedSolution {
    SolveConfig config;  // as stored in the file; threads and destination from the caller
    SolutionData data;
    double exploitability = 0;
    int iterations = 0;
};

// A checked solution file's data (of decodeSolutionHead or decodeSolution) with its configuration read
// (SolverError when that is not a valid one).
LoadedSolution loadedSolutionOf(SolutionData data, const std::string& path, int threads);

// Throws SolverError when the blocks of a file (of decodeSolutionHead: their dimensions) do not match the
// decision node instances of a game planned from its configuration.
void checkSolutionShape(const Game& game, const SolutionData& head, const std::string& path);

// Sets the average strategy of every decision node of a game planned and filled for loading
// (GameUse::Load) from the file's configuration, block by block from the reader. Throws SolverError when
// the file does not match the game (nothing is changed then) or a block is corrupt.
void applySolution(Game& game, SolutionLevelsReader& reader, const std::string& path);

// An average strategy (strategy[a * hands + h]) as a game loaded from its solution file plays it: rounded
// to the file's levels, then normalised as the game normalises the strategies it holds.
void roundAsSaved(float* strategy, int actions, int hands);

// The figures of the nodes a reader of a solution looks at first: every decision and chance node of the
// first street (the positions reached without a dealt card, each named by its node), from one walk of
// each player. Measured when the solution is saved, with the strategies as the file keeps them
// (asSaved), so that they are exactly those a game loaded from the file measures. A node those walks
// skip (a line that no hand of a player takes) gets walks of its own.
using SavedFigures = std::map<int, NodeFigures>;
SavedFigures measureSavedFigures(const Game& game);

// The figures section of a solution file: u32 count, then per node u32 node, u32 actions (0 unless a
// decision), then as 32-bit floats the reach of player 0 and 1, their values, their wins (a whole hand
// list each), the strategy and the action values of the player to act (actions x hands each).
std::string encodeSavedFigures(const Game& game, const SavedFigures& figures);
// Throws SolverError naming the file when the section does not fit the game.
SavedFigures decodeSavedFigures(const Game& game, std::string_view bytes, const std::string& name);

// Writes the average strategy of every decision node and the saved figures (temporary file + rename),
// streaming the compressed strategies into the file.
void saveSolution(const Game& game, const std::string& path, double exploitability, int iterations);

// The memory saveSolution takes above the game's own.
std::uint64_t solutionWriteBytes(const Game& game);

// The order of a block's hands in a solution file of the current version:
// order[i] is the position in the player's hand list of the file's hand i.
// On a river board the hands that miss the board come weakest first (the
// showdown order of the board), then the hands that touch it; elsewhere the
// order is the hand list's own, and `order` is left empty.
void fileHandOrder(const Game& game, int node, int context, std::vector<int>& order);

// Decision node instances in file order: segments in order, every context of the
// segment's street in order, the segment's decision nodes in order.
template <class Fn>
void forEachNodeInstance(const Game& game, Fn&& fn) {
    for (const TreeSegment& segment : game.tree.segments) {
        for (const BoardContext& context : game.contexts.contexts) {
            if (context.street != segment.street) continue;
            const int contextIndex = static_cast<int>(&context - game.contexts.contexts.data());
            for (int node : segment.decisionNodes) fn(node, contextIndex);
        }
    }
}

}  // namespace natives
