// 16-bit storage: what goes in comes back within one step, and the dithered
// rounding is unbiased, also below one step and for negative values.
#include "strategy_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace natives {
namespace {

constexpr int kElements = 4096;

StrategyStorage compressedStorage() {
    StorageLayout layout;
    layout.regrets.elements = kElements;
    layout.cumulative.elements = kElements;
    layout.nodeInstances = 1;
    return StrategyStorage(layout, true);
}

struct RoundTrip {
    const char* name;
    bool regrets;  // signed regrets, else unsigned cumulative strategy (negative values come back as 0)
    std::vector<float> values;
};

TEST(StrategyStorage, CompressedValuesComeBackWithinOneStep) {
    const std::vector<RoundTrip> cases = {
        {"regrets, largest magnitude negative", true, {-3.5f, -1e-3f, 0.0f, 0.25f, 2.0f}},
        {"regrets, largest magnitude positive", true, {7.0f, -6.999f, 1e-6f, -0.5f}},
        {"strategy, negatives kept at 0", false, {-1.0f, 0.0f, 4.0f, 65535.0f, 1e-9f}},
        {"all zero", true, {0.0f, 0.0f, 0.0f}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        StrategyStorage storage = compressedStorage();
        const NodeSlot slot{0, 0, 0};
        const std::size_t n = c.values.size();
        std::vector<float> expected = c.values;
        if (!c.regrets) {
            for (float& e : expected) e = std::max(e, 0.0f);
        }
        std::vector<float> back(n, -99.0f);
        float largest = 0;
        for (float e : expected) largest = std::max(largest, std::fabs(e));
        const float step = largest / (c.regrets ? 32767.0f : 65535.0f);
        if (c.regrets) {
            storage.storeRegrets(slot, n, c.values.data());
            storage.loadRegrets(slot, n, back.data());
        } else {
            storage.storeCumulative(slot, n, c.values.data());
            storage.loadCumulative(slot, n, back.data());
        }
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(back[i], expected[i], step * 1.0001f) << "element " << i;
            if (std::fabs(expected[i]) == largest) {
                EXPECT_FLOAT_EQ(back[i], expected[i]) << "element " << i;
            }
        }
    }
}

TEST(StrategyStorage, DitheredRoundingIsUnbiasedBelowOneStep) {
    // One element fixes the scale at one step per unit; all others hold a fraction of a step. Rounding to
    // the nearest step or truncating toward zero would lose them; the dither keeps their mean.
    for (const float fraction : {0.3f, -0.3f, 0.05f, -2.7f}) {
        SCOPED_TRACE(fraction);
        StrategyStorage storage = compressedStorage();
        std::vector<float> values(kElements, fraction);
        values[0] = 32767.0f;
        storage.storeRegrets(NodeSlot{0, 0, 0}, kElements, values.data());
        std::vector<float> back(kElements);
        storage.loadRegrets(NodeSlot{0, 0, 0}, kElements, back.data());
        double sum = 0;
        for (int i = 1; i < kElements; ++i) {
            EXPECT_LE(std::fabs(back[i] - fraction), 1.0f);
            sum += back[i];
        }
        EXPECT_NEAR(sum / (kElements - 1), fraction, 0.05);
    }
}

}  // namespace
}  // namespace natives
