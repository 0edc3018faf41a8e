// Eight vectors side by side ("lanes"): row i holds element i of each of
// the eight, so a loop over rows does the same arithmetic for all eight at
// once, one 8-wide vector operation per step.
#pragma once

namespace natives {

inline constexpr int kLanes = 8;
typedef float LaneRow __attribute__((vector_size(32)));  // GCC/Clang vector extension

// rows[i][t] = lanes[t][i] for i < count (every lane must have count values).
void toRows(const float* const lanes[kLanes], int count, LaneRow* rows);

// outs[t][i] = rows[i][t] for i < count and the first `used` lanes whose out is not null.
void fromRows(const LaneRow* rows, int count, float* const outs[kLanes], int used);

}  // namespace natives
