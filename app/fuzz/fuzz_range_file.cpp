// libFuzzer target for range files (YAML, shipped or edited by hand): reading either raises an exception
// the range library handles (a std::exception) or gives records that write back to a text that reads the
// same way.
#include <exception>

#include "fuzz_input.h"
#include "model/RangeFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QList<RangeCardFrequency> records;
    try {
        records = parseRangeFileText(fuzzText(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    requireStableRewrite(formatRangeFileText(records), parseRangeFileText, formatRangeFileText);
    return 0;
}
