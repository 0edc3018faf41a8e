// Saving a solved game to a solution file and loading it back into a built game.
#pragma once

#include <string>
#include <vector>

#include "game.h"
#include "solution_file.h"

namespace natives {

struct LoadedSolution {
    SolveConfig config;  // as stored in the file; threads and destination from the caller
    SolutionData data;
    double exploitability = 0;
    int iterations = 0;
};

// Reads and checks a solution file (SolverError when it is not a valid one).
LoadedSolution loadSolution(const std::string& path, int threads);

// Sets the average strategy of every decision node of a game built from loaded.config.
// Throws SolverError when the file does not match the game (nothing is changed then).
void applySolution(Game& game, const LoadedSolution& loaded);

// An average strategy (strategy[a * hands + h]) as a game loaded from its solution file plays it: rounded
// to the file's levels, then normalised as the game normalises the strategies it holds.
void roundAsSaved(float* strategy, int actions, int hands);

// Writes the average strategy of every decision node (temporary file + rename).
void saveSolution(const Game& game, const std::string& path, double exploitability, int iterations);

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
