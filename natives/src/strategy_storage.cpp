#include "strategy_storage.h"

#include <algorithm>
#include <cmath>

namespace natives {

StorageLayout makeStorageLayout(const GameTree& tree, const BoardContexts& contexts,
                                const PrivateHands& hands) {
    StorageLayout layout;
    const std::size_t segments = tree.segments.size();
    layout.segmentBase.resize(segments);
    layout.segmentSize.resize(segments);
    layout.segmentNodeBase.resize(segments);
    layout.nodeOffset.assign(tree.nodes.size(), 0);
    for (std::size_t s = 0; s < segments; ++s) {
        const TreeSegment& segment = tree.segments[s];
        std::int64_t size = 0;
        for (int index : segment.decisionNodes) {
            const TreeNode& node = tree.nodes[index];
            layout.nodeOffset[index] = size;
            size += static_cast<std::int64_t>(node.childCount) * hands.players[node.player].size();
        }
        const std::int64_t instances = contexts.countPerStreet[segment.street];
        layout.segmentBase[s] = layout.elements;
        layout.segmentSize[s] = size;
        layout.segmentNodeBase[s] = layout.nodeInstances;
        layout.elements += size * instances;
        layout.nodeInstances += static_cast<std::int64_t>(segment.decisionNodes.size()) * instances;
    }
    return layout;
}

StrategyStorage::StrategyStorage(const StorageLayout& layout, bool compressed) : compressed_(compressed) {
    const auto elements = static_cast<std::size_t>(layout.elements);
    regretStamp_ = HugeArray<std::int32_t>(static_cast<std::size_t>(layout.nodeInstances));
    cumulativeStamp_ = HugeArray<std::int32_t>(static_cast<std::size_t>(layout.nodeInstances));
    if (compressed) {
        regret16_ = HugeArray<std::int16_t>(elements);
        cumulative16_ = HugeArray<std::uint16_t>(elements);
        regretScale_ = HugeArray<float>(static_cast<std::size_t>(layout.nodeInstances));
        cumulativeScale_ = HugeArray<float>(static_cast<std::size_t>(layout.nodeInstances));
    } else {
        regret_ = HugeArray<float>(elements);
        cumulative_ = HugeArray<float>(elements);
    }
}

namespace {

// Dithered rounding: a pseudo-random offset in [0, 1) is added before rounding down, so the rounding error
// averages to zero and an update smaller than one step survives on average instead of being rounded away
// every time. The offset is a hash of the node instance, its update stamp and the element, so a solve does
// not depend on the thread schedule.
std::uint32_t ditherSeed(std::int64_t instance, std::int32_t stamp) {
    return static_cast<std::uint32_t>(instance) * 0x632BE59Bu ^ static_cast<std::uint32_t>(stamp) * 0x9E3779B9u;
}

float ditherAt(std::uint32_t seed, std::uint32_t element) {
    std::uint32_t h = (element ^ seed) * 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

std::size_t StrategyStorage::bytes() const {
    return regret_.bytes() + cumulative_.bytes() + regret16_.bytes() + cumulative16_.bytes() +
           regretScale_.bytes() + cumulativeScale_.bytes() + regretStamp_.bytes() + cumulativeStamp_.bytes();
}

void StrategyStorage::loadRegrets(const NodeSlot& slot, std::size_t count, float* out) const {
    const std::int16_t* q = regret16_.data() + slot.offset;
    const float scale = regretScale_[slot.instance];
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(q[i]) * scale;
}

void StrategyStorage::storeRegrets(const NodeSlot& slot, std::size_t count, const float* in) {
    float maxAbs = 0;
    for (std::size_t i = 0; i < count; ++i) maxAbs = std::max(maxAbs, std::fabs(in[i]));
    const float scale = maxAbs > 0 ? maxAbs / 32767.0f : 0.0f;
    const float inverse = maxAbs > 0 ? 32767.0f / maxAbs : 0.0f;
    regretScale_[slot.instance] = scale;
    std::int16_t* q = regret16_.data() + slot.offset;
    const std::uint32_t seed = ditherSeed(slot.instance, regretStamp_[slot.instance]);
    for (std::size_t i = 0; i < count; ++i) {
        const float dither = ditherAt(seed, static_cast<std::uint32_t>(i));
        q[i] = static_cast<std::int16_t>(std::max(std::floor(in[i] * inverse + dither), -32767.0f));
    }
}

void StrategyStorage::loadCumulative(const NodeSlot& slot, std::size_t count, float* out) const {
    const std::uint16_t* q = cumulative16_.data() + slot.offset;
    const float scale = cumulativeScale_[slot.instance];
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(q[i]) * scale;
}

void StrategyStorage::storeCumulative(const NodeSlot& slot, std::size_t count, const float* in) {
    float maxValue = 0;
    for (std::size_t i = 0; i < count; ++i) maxValue = std::max(maxValue, in[i]);
    const float scale = maxValue > 0 ? maxValue / 65535.0f : 0.0f;
    const float inverse = maxValue > 0 ? 65535.0f / maxValue : 0.0f;
    cumulativeScale_[slot.instance] = scale;
    std::uint16_t* q = cumulative16_.data() + slot.offset;
    const std::uint32_t seed = ditherSeed(slot.instance, cumulativeStamp_[slot.instance]);
    for (std::size_t i = 0; i < count; ++i) {
        const float dither = ditherAt(seed, static_cast<std::uint32_t>(i));
        q[i] = static_cast<std::uint16_t>(std::floor(std::max(in[i], 0.0f) * inverse + dither));
    }
}

}  // namespace natives
