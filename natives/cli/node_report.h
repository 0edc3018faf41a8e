// What quintor-solve prints about a solved game: progress lines, the stop
// reason, the actions at a node with the overall frequencies of the player to
// act, both players' EV and equity, and optionally every hand.
#pragma once

#include <ostream>
#include <string>

#include "natives/solver.h"

namespace natives {

std::string stopReasonText(StopReason reason);

// "0.2981% of the pot", or "unknown" for a run cancelled before its first check.
std::string exploitabilityText(double exploitability);

void printProgress(std::ostream& out, const ProgressPoint& point);

// The current node: who acts, pot, actions with range-weighted frequencies,
// and each player's EV and equity weighted by normalizer. With `perHand`, a
// row per hand of the player to act (weight, equity, EV, strategy).
void printNode(std::ostream& out, Solver& solver, bool perHand);

// The root and, when the root's first action leads to the other player's
// decision, that decision too; then the solver's position is the root again.
void printRootSummary(std::ostream& out, Solver& solver);

void printPeakMemory(std::ostream& out);

}  // namespace natives
