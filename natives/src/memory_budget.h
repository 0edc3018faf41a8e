// How much memory a solve may take, and the refusal of a game whose storage
// would not fit into it. The storage is allocated untouched and filled while
// solving, so without this check a game too large for the machine would be
// killed by the system in the middle of a solve instead of failing its build.
#pragma once

#include <cstdint>
#include <optional>

namespace natives {

// Bytes this process may still take: the system's available memory (Linux
// MemAvailable, lowered to what a cgroup limit leaves), lowered further to
// QUINTOR_SOLVER_MEMORY_LIMIT_MB when that environment variable holds a
// number of MiB. Empty when neither can be read.
std::optional<std::uint64_t> availableMemoryBytes();

// Throws SolverError when `neededBytes` exceed `availableBytes`, naming both
// figures and suggesting compressed storage, which would need
// `compressedBytes`, unless `compressed` already is on.
void checkMemoryFits(std::uint64_t neededBytes, std::uint64_t compressedBytes, bool compressed,
                     std::optional<std::uint64_t> availableBytes);

}  // namespace natives
