// The results of the first positions of a solved game, read from its solution file without loading the
// game: for reports over many files, which need the root and the positions one action below it.
#pragma once

#include <string>
#include <vector>

#include "natives/solver.h"

namespace natives {

// One position: the actions there (as Solver::currentActions gives them) and its results.
struct FirstNode {
    std::vector<std::string> actions;
    NodeResult result;
};

struct FirstNodes {
    SolveConfig config;            // as stored in the file; the destination is the file
    std::vector<FirstNode> nodes;  // the root, then the position after each of the root's actions
};

// A file that keeps its figures (format 3) is read only as far as them: the header, the configuration and
// the figures section, each checked; the game's tree and hand lists are planned from the configuration
// (no boards, no storage) and the strategies are never read, so the cost does not grow with the file.
// The results are those a Solver that loads the file gives at the same positions, bit for bit. A file
// without figures (formats 1 and 2) is loaded whole. Throws SolverError naming the file and the problem.
FirstNodes readFirstNodes(const std::string& path);

}  // namespace natives
