// libFuzzer target for "betsize.yaml" (raise sizes per spot, edited by hand): reading either raises an
// exception the range library handles (a std::exception) or gives entries that write back to a text that
// reads the same way.
#include <exception>

#include "fuzz_input.h"
#include "model/RangeFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes;
    try {
        sizes = parseBetSizeFileText(fuzzText(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    requireStableRewrite(formatBetSizeFileText(sizes), parseBetSizeFileText, formatBetSizeFileText);
    return 0;
}
