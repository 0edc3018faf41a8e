// The --line path of quintor-solve: comma-separated steps from the root, each
// an action index ("0", "2") or, at a chance node, a card ("Kd").
#pragma once

#include <string_view>
#include <vector>

namespace natives {

// Steps for Solver::applyHistory: action indices as given, cards as their
// card index. Throws SolverError("invalid line step: ...") for anything else.
std::vector<int> parseLinePath(std::string_view text);

}  // namespace natives
