// libFuzzer target for the range files of the presolved-flop cache ("<flop>.bin.range"): reading either
// raises PresolvedFlopError or gives two ranges that write back to a text that reads the same way.
#include "fuzz_input.h"
#include "model/PresolvedFlop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PresolvedRanges ranges;
    try {
        ranges = PresolvedFlop::parsePresolvedRangeText(fuzzText(data, size), "fuzz input");
    } catch (const PresolvedFlopError&) {
        return 0;
    }
    const auto read = [](const QString& text) {
        return PresolvedFlop::parsePresolvedRangeText(text, "written");
    };
    const auto write = [](const PresolvedRanges& written) {
        return PresolvedFlop::formatPresolvedRangeText(written.ipRange, written.bbRange);
    };
    requireStableRewrite(write(ranges), read, write);
    return 0;
}
