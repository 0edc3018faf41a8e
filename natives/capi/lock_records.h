// Node locks as the C interface passes them: hands by their position in the acting player's whole hand
// list, where the engine names them by their text.
#pragma once

#include <cstdint>
#include <vector>

#include "natives/solver.h"
#include "reply.h"

namespace natives::capi {

// Throws SolverError for a line that leads to no decision node or a hand position out of range.
NodeLock lockOfPositions(const Solver& engine, std::vector<int> line, const std::vector<std::int32_t>& hands,
                         std::vector<double> frequencies);

// LIST of one LIST [INT32_ARRAY line, INT32_ARRAY hand positions, FLOAT64_ARRAY frequencies] per lock.
Value locksValue(const Solver& engine);

}  // namespace natives::capi
