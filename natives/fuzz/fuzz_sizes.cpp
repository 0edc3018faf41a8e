// libFuzzer target: the size parser must give all-in or positive finite pot
// fractions, or throw SolverError.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "natives/bet_sizes.h"
#include "natives/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const natives::BetSize& s : natives::parseBetSizes(text)) {
            if (!s.allIn && !(std::isfinite(s.potFraction) && s.potFraction > 0)) std::abort();
        }
    } catch (const natives::SolverError&) {
    }
    return 0;
}
