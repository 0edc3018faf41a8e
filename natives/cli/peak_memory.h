// Peak resident memory of this process.
#pragma once

#include <cstddef>
#include <optional>

namespace natives {

// VmHWM from /proc/self/status in bytes; nothing where that is not available.
std::optional<std::size_t> peakResidentBytes();

}  // namespace natives
