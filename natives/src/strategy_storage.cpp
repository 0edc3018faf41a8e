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
    for (std::size_t i = 0; i < count; ++i) q[i] = static_cast<std::int16_t>(std::lrint(in[i] * inverse));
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
    for (std::size_t i = 0; i < count; ++i) {
        q[i] = static_cast<std::uint16_t>(std::lrint(std::max(in[i], 0.0f) * inverse));
    }
}

}  // namespace natives
