// 16-bit and compact storage: what goes in comes back within one step, the dithered
// rounding is unbiased, also below one step and for negative values, and the 12-bit
// regrets of neighbouring node instances never share a byte.
#include "strategy_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game.h"
#include "solution_io.h"
#include "test_spots.h"
#include "twelve_bit_planes.h"

namespace natives {
namespace {

constexpr int kElements = 4096;

StrategyStorage compressedStorage(StorageMode mode = StorageMode::Compressed, int instances = 1) {
    StorageLayout layout;
    layout.regrets.elements = kElements;
    layout.cumulative.elements = kElements;
    layout.nodeInstances = instances;
    return StrategyStorage(layout, mode);
}

// The largest regret a mode stores exactly, one step per unit.
float regretTop(StorageMode mode) { return mode == StorageMode::Compact ? 2047.0f : 32767.0f; }

const char* modeName(StorageMode mode) { return mode == StorageMode::Compact ? "compact" : "16-bit"; }

struct RoundTrip {
    const char* name;
    bool regrets;  // signed regrets, else unsigned cumulative strategy (negative values come back as 0)
    std::vector<float> values;
};

TEST(StrategyStorage, CompressedValuesComeBackWithinOneStep) {
    const std::vector<RoundTrip> cases = {
        {"regrets, largest magnitude negative", true, {-3.5f, -1e-3f, 0.0f, 0.25f, 2.0f}},
        {"regrets, largest magnitude positive", true, {7.0f, -6.999f, 1e-6f, -0.5f}},
        {"regrets, an even count", true, {-1.0f, 0.5f, 0.75f, -0.125f, 1e-3f, 0.9f}},
        {"strategy, negatives kept at 0", false, {-1.0f, 0.0f, 4.0f, 65535.0f, 1e-9f}},
        {"all zero", true, {0.0f, 0.0f, 0.0f}},
    };
    for (const StorageMode mode : {StorageMode::Compressed, StorageMode::Compact}) {
        for (const RoundTrip& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", " + c.name);
            StrategyStorage storage = compressedStorage(mode);
            const NodeSlot slot{0, 0, 0};
            const std::size_t n = c.values.size();
            std::vector<float> expected = c.values;
            if (!c.regrets) {
                for (float& e : expected) e = std::max(e, 0.0f);
            }
            std::vector<float> back(n, -99.0f);
            float largest = 0;
            for (float e : expected) largest = std::max(largest, std::fabs(e));
            const float step = largest / (c.regrets ? regretTop(mode) : 65535.0f);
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
}

// Node instances of odd sizes one after another: the last value of one and the first of the next have
// neighbouring low bytes, and each instance's high bits start at a byte of their own, so writing one, also
// a single hand's column, leaves the other's values as they were.
TEST(StrategyStorage, CompactNeighbouringInstancesKeepTheirValues) {
    StrategyStorage storage = compressedStorage(StorageMode::Compact, 3);
    const NodeSlot slots[3] = {{0, 0, 0}, {5, 1, 5}, {12, 2, 12}};
    const std::vector<float> values[3] = {{-2047, 1000, -1, 2047, -300},
                                          {2047, -7, 3, 2, -1, 0, 5},
                                          {-2047, -2046, 2047, 2046, 1}};
    for (int k : {1, 0, 2}) storage.storeRegrets(slots[k], values[k].size(), values[k].data());
    // Each instance's largest magnitude is 2047, so its scale is one step per unit and whole numbers come
    // back exactly. Hand 1 of instance 1 (one action of 7 hands) set to 1, which that scale stores as 2047.
    const float column[1] = {1.0f};
    storage.setRegretColumn(slots[1], 1, 7, 1, column);
    std::vector<float> expected1 = values[1];
    expected1[1] = 2047.0f;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::vector<float>& expected = k == 1 ? expected1 : values[k];
        std::vector<float> back(expected.size());
        storage.loadRegrets(slots[k], back.size(), back.data());
        for (std::size_t i = 0; i < back.size(); ++i) EXPECT_FLOAT_EQ(back[i], expected[i]) << "element " << i;
    }
}

// Over every node instance of a game, the high bytes of the 12-bit regrets are disjoint ranges inside the
// plane: the instances' numbers follow their offsets.
TEST(StrategyStorage, CompactHighBitsOfEveryNodeInstanceAreTheirOwn) {
    for (const SolveConfig& config : {test::smallTurnSpot(), test::smallFlopSpot()}) {
        Game game;
        planGame(game, config, parseSpot(config), true);
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        forEachNodeInstance(game, [&](int node, int context) {
            const NodeSlot slot = game.slot(node, context);
            const std::int64_t size = static_cast<std::int64_t>(game.tree.nodes[node].childCount) *
                                      game.storedHands(game.tree.nodes[node].player, context);
            const std::int64_t first = twelveBitHighBase(slot.offset, slot.instance);
            ranges.emplace_back(first, first + (size + 1) / 2);
        });
        ASSERT_EQ(ranges.size(), static_cast<std::size_t>(game.layout.nodeInstances));
        std::sort(ranges.begin(), ranges.end());
        for (std::size_t i = 1; i < ranges.size(); ++i) {
            EXPECT_LE(ranges[i - 1].second, ranges[i].first) << "instance ranges " << i - 1 << " and " << i;
        }
        EXPECT_LE(static_cast<std::size_t>(ranges.back().second),
                  twelveBitHighBytes(static_cast<std::size_t>(game.layout.regrets.elements),
                                     static_cast<std::size_t>(game.layout.nodeInstances)));
    }
}

TEST(StrategyStorage, DitheredRoundingIsUnbiasedBelowOneStep) {
    // One element fixes the scale at one step per unit; all others hold a fraction of a step. Rounding to
    // the nearest step or truncating toward zero would lose them; the dither keeps their mean.
    for (const StorageMode mode : {StorageMode::Compressed, StorageMode::Compact}) {
        for (const float fraction : {0.3f, -0.3f, 0.05f, -2.7f}) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::to_string(fraction));
            StrategyStorage storage = compressedStorage(mode);
            std::vector<float> values(kElements, fraction);
            values[0] = regretTop(mode);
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
}

}  // namespace
}  // namespace natives
