// libFuzzer target: the range parser must either return weights in [0, 1]
// with at least one hand, or throw SolverError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "natives/errors.h"
#include "natives/range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const natives::RangeWeights range = natives::parseRange(text);
        if (!natives::anyWeight(range)) std::abort();
        for (float w : range) {
            if (!(w >= 0.0f && w <= 1.0f)) std::abort();
        }
    } catch (const natives::SolverError&) {
    }
    return 0;
}
