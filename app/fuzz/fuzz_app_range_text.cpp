// libFuzzer target for the range text a user types into the range builder: either RangeTextError, or
// records of well-formed classes, each a raise/fold mix with fold = 100 - raise, without duplicates.
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "fuzz_input.h"
#include "model/RangeCardFrequency.h"
#include "model/range_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QList<RangeCardFrequency> records;
    try {
        records = RangeCardFrequency::createCardPairsFromStr(fuzzText(data, size));
    } catch (const RangeTextError&) {
        return 0;
    }
    std::unordered_set<RangeCardFrequency> distinct;
    for (const RangeCardFrequency& record : records) {
        const int strong = cardValueIndex(record.cardPair.strong());
        const int weak = cardValueIndex(record.cardPair.weak());
        if (!(weak >= 0 && weak <= strong && strong < kCardValueCount)) std::abort();
        if (!std::isfinite(record.raise) || !std::isfinite(record.fold)) std::abort();
        // Nothing clamps a weight: 150 gives raise 150 and fold -50, 1e40 gives fold -1e40.
        if (record.call != 0.0 || record.allin != 0.0 || record.fold != 100.0 - record.raise) std::abort();
        if (!distinct.insert(record).second) std::abort();
    }
    return 0;
}
