#pragma once

// Raise sizes, in big blinds raised to, for every decision point the shipped ranges raise at.

#include <optional>

#include "table_setting.h"

namespace range_generator {

// The application's built-in size for a decision point, the same for every table setting, where it has
// one (70 entries).
std::optional<double> builtInRaiseSize(const DecisionKey& key);

// The size the ranges of this table setting are built for. Cash games at 100 big blinds use the built-in
// sizes where there is one; the other decision points and the tournament depths derive theirs from the
// size they face, smaller at shallower stacks, never more than the stack.
double raiseSize(const TableSetting& setting, const DecisionKey& key);

}  // namespace range_generator
