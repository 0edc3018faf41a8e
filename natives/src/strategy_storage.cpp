/*
 * Lays out and holds a solver's regrets and cumulative strategy sums for a game tree, at full
 * float precision or packed into fewer bits. makeStorageLayout works first: it turns hand counts
 * into prefix sums, finds one derivable action per decision node where there is one, and gives
 * each tree segment a range in two arrays. StrategyStorage then allocates by that layout, and its
 * load and store methods turn a node instance's values into integer codes with a scale per
 * instance and back. Rounding is dithered from a hash seeded by the instance's stamp, so the stamp
 * held at the time of a store decides the result.
 */
#include "strategy_storage.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

#include "solution_file.h"
#include "twelve_bit_planes.h"

namespace natives {

namespace {

// Bit p is set when player p decides at the node or anywhere below it.
int decidersBelow(const GameTree& tree, int node, std::vector<int>& memo) {
    // The memo starts at -1 for "not computed"; a finished result is 0 to 3, so 0 (nobody decides
    // below) counts as known. The reference stays valid through the recursion because the memo is
    // never resized.
    int& result = memo[node];
    if (result >= 0) return result;
    const TreeNode& n = tree.nodes[node];
    int bits = n.kind == NodeKind::Decision ? 1 << n.player : 0;
    for (int c = 0; c < n.childCount; ++c) bits |= decidersBelow(tree, n.firstChild + c, memo);
    return result = bits;
}

// Links each decision node to the nearest decision of the same player above it, and picks at most
// one action whose cumulative row can be left out. Nodes that are not decisions, and decisions
// without such a link or action, keep the -1 defaults.
void findDerivedActions(const GameTree& tree, bool deriveActions, StorageLayout& layout) {
    const std::size_t count = tree.nodes.size();
    layout.derivedAction.assign(count, -1);
    layout.ownParent.assign(count, -1);
    layout.ownParentAction.assign(count, -1);
    layout.ownParentDeals.assign(count, 0);
    // Shared by all nodes of the loop, so each subtree is evaluated once even though every
    // ancestor asks about it.
    std::vector<int> memo(count, -1);
    for (std::size_t node = 0; node < count; ++node) {
        const TreeNode& n = tree.nodes[node];
        if (n.kind != NodeKind::Decision) continue;
        int child = static_cast<int>(node);
        int deals = 0;
        // child trails one step behind up, so when the walk stops it is the child of u that leads
        // to the node. With u.firstChild 7 and child 9, the action taken at u is 2. This needs the
        // children of a node to be numbered consecutively.
        for (int up = n.parent; up >= 0; child = up, up = tree.nodes[up].parent) {
            const TreeNode& u = tree.nodes[up];
            // Only chance nodes between the node and its own parent are counted, since the walk
            // ends at the first decision of the same player.
            if (u.kind == NodeKind::Chance) ++deals;
            if (u.kind == NodeKind::Decision && u.player == n.player) {
                layout.ownParent[node] = up;
                layout.ownParentAction[node] = child - u.firstChild;
                layout.ownParentDeals[node] = deals;
                break;
            }
        }
        // The first decision of a player has no sum to derive from.
        if (!deriveActions || layout.ownParent[node] < 0) continue;
        // Takes the first action after which the player never decides again. No later node can
        // then name the left-out row through ownParent and ownParentAction. If the player decides
        // again after every action, derivedAction stays -1.
        for (int a = 0; a < n.childCount; ++a) {
            if (!(decidersBelow(tree, n.firstChild + a, memo) & (1 << n.player))) {
                layout.derivedAction[node] = a;
                break;
            }
        }
    }
}

// Places the segments one after another. Within a segment the instances follow each other, and
// each instance has room for its action rows times the hands stored for each player. The caller
// runs it once with full rows for regrets and once with cumulativeRows for the sums, so a node's
// offset differs between the two arrays.
void placeArray(const GameTree& tree, const BoardContexts& contexts, const StorageLayout& layout,
                bool leaveOutDerived, ArrayLayout& array) {
    const std::size_t segments = tree.segments.size();
    array.segmentBase.resize(segments);
    array.segmentActions.resize(segments);
    array.actionsBefore.assign(tree.nodes.size(), {0, 0});
    for (std::size_t s = 0; s < segments; ++s) {
        const TreeSegment& segment = tree.segments[s];
        std::array<std::int64_t, 2> actions{0, 0};
        for (int index : segment.decisionNodes) {
            const TreeNode& node = tree.nodes[index];
            // Recorded before the node's own rows are added, so it is the number of rows per
            // player that earlier nodes of the segment take up.
            array.actionsBefore[index] = actions;
            actions[node.player] +=
                leaveOutDerived ? layout.cumulativeRows(index, node.childCount) : node.childCount;
        }
        // instanceOffset reads segmentBase and segmentActions, so both must be set before the call
        // below. Asked for the instance one past the last, it gives the end of the segment, which
        // is where the next one starts.
        array.segmentBase[s] = array.elements;
        array.segmentActions[s] = actions;
        const int instances = contexts.countPerStreet[segment.street];
        array.elements = layout.instanceOffset(array, static_cast<int>(s), segment.street, instances);
    }
}

}  // namespace

// The order matters: the prefix sums must be complete before placeArray uses them through
// instanceOffset, and the derived actions are found before the cumulative array is sized.
StorageLayout makeStorageLayout(const GameTree& tree, const BoardContexts& contexts,
                                const PrivateHands& hands, const std::array<std::vector<int>, 2>& riverHands,
                                bool deriveActions) {
    StorageLayout layout;
    // One entry more than there are contexts: entry i becomes the number of hands stored before
    // instance i, and the last entry the total for the street.
    for (int street = 0; street < 3; ++street) {
        for (int p = 0; p < 2; ++p)
            layout.handPrefix[street][p].assign(contexts.countPerStreet[street] + 1, 0);
    }
    for (const BoardContext& c : contexts.contexts) {
        for (int p = 0; p < 2; ++p) {
            // On the river the count comes from riverHands for the context's first runout board;
            // on other streets every hand of the player is stored.
            const int stored =
                c.street == kRiver ? riverHands[p][c.runoutBoards.front()] : hands.players[p].size();
            // Stored one place further on, so that the running sum below leaves entry 0 at 0.
            // Counts 10 and 8 become 0, 10, 18.
            layout.handPrefix[c.street][p][c.indexInStreet + 1] = stored;
        }
    }
    for (auto& street : layout.handPrefix) {
        for (std::vector<std::int64_t>& prefix : street) {
            for (std::size_t i = 1; i < prefix.size(); ++i) prefix[i] += prefix[i - 1];
        }
    }
    findDerivedActions(tree, deriveActions, layout);
    placeArray(tree, contexts, layout, false, layout.regrets);
    placeArray(tree, contexts, layout, true, layout.cumulative);
    // Numbers the node instances across all segments: each segment takes its decision nodes times
    // the contexts of its street. The total, nodeInstances, sizes the stamp and scale arrays.
    layout.segmentNodeBase.resize(tree.segments.size());
    for (std::size_t s = 0; s < tree.segments.size(); ++s) {
        const TreeSegment& segment = tree.segments[s];
        layout.segmentNodeBase[s] = layout.nodeInstances;
        layout.nodeInstances +=
            static_cast<std::int64_t>(segment.decisionNodes.size()) * contexts.countPerStreet[segment.street];
    }
    return layout;
}

// With base 100, 3 and 2 action rows, and hand prefixes 0, 10, 18 and 0, 5, 12, instance 1 starts
// at 100 + 3 * 10 + 2 * 5 = 140 and the segment ends at 100 + 3 * 18 + 2 * 12 = 178. The instance
// may equal the number of contexts, which gives that end.
std::int64_t StorageLayout::instanceOffset(const ArrayLayout& array, int segment, int street,
                                           int instance) const {
    return array.segmentBase[segment] + array.segmentActions[segment][0] * handPrefix[street][0][instance] +
           array.segmentActions[segment][1] * handPrefix[street][1][instance];
}

std::int64_t StorageLayout::instanceSize(const ArrayLayout& array, int segment, int street,
                                         int instance) const {
    return array.segmentActions[segment][0] * storedHands(street, 0, instance) +
           array.segmentActions[segment][1] * storedHands(street, 1, instance);
}

// Compact counts as compressed too: it differs only in how regrets are held, in a low and a high
// plane instead of 16-bit values. Its cumulative sums are 16-bit and it needs the same scales.
// Float32 allocates no scales. A change here must be repeated in bytesFor.
StrategyStorage::StrategyStorage(const StorageLayout& layout, StorageMode mode)
    : compressed_(mode != StorageMode::Float32), compactRegrets_(mode == StorageMode::Compact) {
    const auto elements = static_cast<std::size_t>(layout.regrets.elements);
    const auto cumulativeElements = static_cast<std::size_t>(layout.cumulative.elements);
    const auto instances = static_cast<std::size_t>(layout.nodeInstances);
    regretStamp_ = HugeArray<std::int32_t>(instances);
    cumulativeStamp_ = HugeArray<std::int32_t>(instances);
    if (compactRegrets_) {
        regretLow_ = HugeArray<std::uint8_t>(elements);
        regretHigh_ = HugeArray<std::uint8_t>(twelveBitHighBytes(elements, instances));
    } else if (compressed_) {
        regret16_ = HugeArray<std::int16_t>(elements);
    }
    if (compressed_) {
        cumulative16_ = HugeArray<std::uint16_t>(cumulativeElements);
        regretScale_ = HugeArray<float>(instances);
        cumulativeScale_ = HugeArray<float>(instances);
    } else {
        regret_ = HugeArray<float>(elements);
        cumulative_ = HugeArray<float>(cumulativeElements);
    }
}

// Holds one byte per cumulative element plus the stamps, with no regrets and no scales. The
// levels_ flag makes loadCumulative look bytes up in a table and setRegretColumn do nothing.
StrategyStorage StrategyStorage::savedLevels(const StorageLayout& layout) {
    StrategyStorage storage;
    storage.levels_ = true;
    storage.cumulative8_ = HugeArray<std::uint8_t>(static_cast<std::size_t>(layout.cumulative.elements));
    storage.regretStamp_ = HugeArray<std::int32_t>(static_cast<std::size_t>(layout.nodeInstances));
    storage.cumulativeStamp_ = HugeArray<std::int32_t>(static_cast<std::size_t>(layout.nodeInstances));
    return storage;
}

namespace {

// Dithered rounding: a pseudo-random offset in [0, 1) is added before rounding down, so the rounding error
// averages to zero and an update smaller than one step survives on average instead of being rounded away
// every time. The offset is a hash of the node instance, its update stamp and the element, so a solve does
// not depend on the thread schedule.
std::uint32_t ditherSeed(std::int64_t instance, std::int32_t stamp) {
    // The casts to unsigned make the products wrap around modulo 2^32, where signed overflow would
    // be undefined.
    return static_cast<std::uint32_t>(instance) * 0x632BE59Bu ^
           static_cast<std::uint32_t>(stamp) * 0x9E3779B9u;
}

float ditherAt(std::uint32_t seed, std::uint32_t element) {
    std::uint32_t h = (element ^ seed) * 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at most 1 - 2^-24 and
    // never rounds up to 1. A value of 0.25 steps is thus rounded up to 1 for about a quarter of
    // the offsets and to 0 for the rest.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

template <class Q>
void decode(const Q* q, float scale, std::size_t count, float* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(q[i]) * scale;
}

// The largest magnitude (signed Q) or the largest value (unsigned Q; negative values count as 0). For
// floats that are not NaN the order of the bit patterns read as integers is the order of the values, so the
// reduction runs on integers, which the compiler vectorizes (a float maximum it would not, for NaN's sake).
template <class Q>
float largestOf(const float* in, std::size_t count) {
    std::int32_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto bits = std::bit_cast<std::int32_t>(in[i]);
        const std::int32_t b = std::is_signed_v<Q> ? (bits & 0x7FFFFFFF) : bits;
        largest = b > largest ? b : largest;
    }
    return std::bit_cast<float>(largest);
}

// Scales the values so that the largest magnitude is Q's largest value and rounds them with the dither;
// an unsigned Q keeps negative values at 0. Gives the scale that decode multiplies by.
template <class Q>
float encode(const float* in, std::size_t count, std::uint32_t seed, Q* q) {
    constexpr std::int32_t kTop = std::numeric_limits<Q>::max();
    constexpr std::int32_t kBottom = std::is_signed_v<Q> ? -kTop : 0;
    const float largest = largestOf<Q>(in, count);
    // If nothing is above 0 in the sense of largestOf, every code becomes 0 and the returned scale
    // is 0. setRegretColumn relies on that scale to recognise an instance without regrets.
    const float inverse = largest > 0 ? static_cast<float>(kTop) / largest : 0.0f;
    // Rounding down is a truncation corrected for negative values: std::floor would keep the compiler
    // from vectorizing the loop.
    for (std::size_t i = 0; i < count; ++i) {
        const float x = in[i] * inverse + ditherAt(seed, static_cast<std::uint32_t>(i));
        std::int32_t v = static_cast<std::int32_t>(x);
        // For x = -2.3 the cast gives -2, which is greater than x, so v becomes -3, the floor.
        v -= static_cast<float>(v) > x ? 1 : 0;
        v = v < kBottom ? kBottom : v;
        // Needed even for the largest value: 32767 plus an offset close to 1 can round to 32768 in
        // float, which would wrap in a 16-bit code. The signed range is kept symmetric, so -32768
        // is not used.
        v = v > kTop ? kTop : v;
        q[i] = static_cast<Q>(v);
    }
    return largest > 0 ? largest / static_cast<float>(kTop) : 0.0f;
}

// encode for 12-bit values (twelve_bit_planes.h): the same scale, dither and rounding with a top of
// kTwelveBitTop, the values packed a chunk at a time.
float encodeTwelveBit(const float* in, std::size_t count, std::uint32_t seed, std::uint8_t* low,
                      std::uint8_t* high) {
    constexpr std::int32_t kTop = kTwelveBitTop;
    const float largest = largestOf<std::int16_t>(in, count);
    // A hair above the exact factor, so that the largest magnitude reaches kTop whatever the float rounding
    // of the product and the dither (the clamp catches it); every other value moves by a millionth of itself.
    const float inverse = largest > 0 ? static_cast<float>(kTop) / largest * (1.0f + 0x1p-20f) : 0.0f;
    // The chunk size must be even, because the high plane advances by base / 2 and two values
    // share a byte there. The dither is indexed by base + i, so the codes do not depend on the
    // chunk size.
    constexpr std::size_t kChunk = 256;
    std::int16_t q[kChunk + 1];
    for (std::size_t base = 0; base < count; base += kChunk) {
        const std::size_t n = count - base < kChunk ? count - base : kChunk;
        for (std::size_t i = 0; i < n; ++i) {
            const float x = in[base + i] * inverse + ditherAt(seed, static_cast<std::uint32_t>(base + i));
            std::int32_t v = static_cast<std::int32_t>(x);
            v -= static_cast<float>(v) > x ? 1 : 0;
            v = v < -kTop ? -kTop : v;
            v = v > kTop ? kTop : v;
            q[i] = static_cast<std::int16_t>(v);
        }
        // The buffer has one slot more than a chunk, so this write fits even when n is 256. It
        // puts a 0 after the last value instead of a leftover from the previous chunk.
        q[n] = 0;
        packTwelveBit(q, n, low + base, high + base / 2);
    }
    return largest > 0 ? largest / static_cast<float>(kTop) : 0.0f;
}

}  // namespace

std::size_t StrategyStorage::bytes() const {
    return regret_.bytes() + cumulative_.bytes() + cumulative8_.bytes() + regret16_.bytes() +
           regretLow_.bytes() + regretHigh_.bytes() +
           cumulative16_.bytes() + regretScale_.bytes() + cumulativeScale_.bytes() + regretStamp_.bytes() +
           cumulativeStamp_.bytes();
}

// Computes the size from the layout alone, without allocating. For 1000 regrets, 800 cumulative
// elements and 10 instances, Float32 takes 1800 * 4 + 80 = 7280 bytes and Compressed 1800 * 2 + 80
// + 80 = 3760.
std::size_t StrategyStorage::bytesFor(const StorageLayout& layout, StorageMode mode) {
    const auto regrets = static_cast<std::size_t>(layout.regrets.elements);
    const auto cumulative = static_cast<std::size_t>(layout.cumulative.elements);
    const auto instances = static_cast<std::size_t>(layout.nodeInstances);
    const std::size_t stamps = 2 * instances * sizeof(std::int32_t);
    const std::size_t scales = 2 * instances * sizeof(float);
    switch (mode) {
        case StorageMode::Compact:
            return regrets + twelveBitHighBytes(regrets, instances) + cumulative * sizeof(std::uint16_t) +
                   scales + stamps;
        case StorageMode::Compressed:
            return (regrets + cumulative) * sizeof(std::uint16_t) + scales + stamps;
        default:
            return (regrets + cumulative) * sizeof(float) + stamps;
    }
}

std::size_t StrategyStorage::savedLevelsBytesFor(const StorageLayout& layout) {
    return static_cast<std::size_t>(layout.cumulative.elements) +
           2 * static_cast<std::size_t>(layout.nodeInstances) * sizeof(std::int32_t);
}

// For the compressed modes only: Float32 allocates neither the codes nor the scales read here.
void StrategyStorage::loadRegrets(const NodeSlot& slot, std::size_t count, float* out) const {
    if (compactRegrets_) {
        unpackTwelveBit(regretLow_.data() + slot.offset,
                        regretHigh_.data() + twelveBitHighBase(slot.offset, slot.instance), 0, count,
                        regretScale_[slot.instance], out);
        return;
    }
    decode(regret16_.data() + slot.offset, regretScale_[slot.instance], count, out);
}

// Replaces all codes of the instance together with their scale, so count must cover the whole
// instance; codes left from an earlier store would be decoded with the wrong scale. The dither
// uses the stamp as it is now, so updating the stamp before or after the call changes the
// rounding.
void StrategyStorage::storeRegrets(const NodeSlot& slot, std::size_t count, const float* in) {
    if (compactRegrets_) {
        regretScale_[slot.instance] =
            encodeTwelveBit(in, count, ditherSeed(slot.instance, regretStamp_[slot.instance]),
                            regretLow_.data() + slot.offset,
                            regretHigh_.data() + twelveBitHighBase(slot.offset, slot.instance));
        return;
    }
    regretScale_[slot.instance] = encode(in, count, ditherSeed(slot.instance, regretStamp_[slot.instance]),
                                         regret16_.data() + slot.offset);
}

// Overwrites the regrets of one hand for all actions of a node. Rows are actions and columns are
// hands: with 3 actions and 10 hands, hand 4 lies at elements 4, 14 and 24.
void StrategyStorage::setRegretColumn(const NodeSlot& slot, int actions, int hands, int hand,
                                      const float* values) {
    if (levels_) return;
    const auto stride = static_cast<std::size_t>(hands);
    if (!compressed_) {
        float* regrets = regret_.data() + slot.offset + hand;
        for (int a = 0; a < actions; ++a) regrets[a * stride] = values[a];
        return;
    }
    // The compressed codes are values[a] * kTop whatever the scale, because changing the scale
    // would alter the other hands. A value therefore decodes to itself times the instance's
    // largest magnitude: with largest 8, 0.5 reads back as about 4. Ratios between the actions are
    // kept, absolute size is not. The values must lie within -1 to 1 for the codes to fit.
    const float kTop = compactRegrets_ ? kTwelveBitTop : std::numeric_limits<std::int16_t>::max();
    float& scale = regretScale_[slot.instance];
    // With a scale of 0 the new codes would decode to 0 as well. This scale makes them decode to
    // the given values, while the other hands' zero codes still read as 0.
    if (scale == 0.0f) scale = 1.0f / kTop;  // every regret of the instance is 0
    if (compactRegrets_) {
        std::uint8_t* high = regretHigh_.data() + twelveBitHighBase(slot.offset, slot.instance);
        for (int a = 0; a < actions; ++a) {
            setTwelveBit(regretLow_.data() + slot.offset, high, static_cast<std::size_t>(a) * stride + hand,
                         static_cast<std::int32_t>(std::lround(values[a] * kTop)));
        }
        return;
    }
    std::int16_t* regrets = regret16_.data() + slot.offset + hand;
    for (int a = 0; a < actions; ++a)
        regrets[a * stride] = static_cast<std::int16_t>(std::lround(values[a] * kTop));
}

void StrategyStorage::loadCumulative(const NodeSlot& slot, std::size_t first, std::size_t count,
                                     float* out) const {
    if (levels_) {
        // Built once, on the first call, and shared by all storages; the language makes this
        // initialisation run once even with several threads.
        static const std::array<float, 256> kValues = [] {
            std::array<float, 256> values{};
            for (int c = 0; c < 256; ++c) values[c] = levelValue(c);
            return values;
        }();
        // first counts elements from the start of the node's cumulative rows, so a caller can read
        // part of them, such as a single row.
        const std::uint8_t* counts = cumulative8_.data() + slot.cumulativeOffset + first;
        for (std::size_t i = 0; i < count; ++i) out[i] = kValues[counts[i]];
        return;
    }
    decode(cumulative16_.data() + slot.cumulativeOffset + first, cumulativeScale_[slot.instance], count, out);
}

// The codes are unsigned 16-bit, so negative sums are stored as 0 and one step is the largest sum
// divided by 65535. As with regrets, the whole instance must be stored at once because its scale
// is replaced.
void StrategyStorage::storeCumulative(const NodeSlot& slot, std::size_t count, const float* in) {
    cumulativeScale_[slot.instance] =
        encode(in, count, ditherSeed(slot.instance, cumulativeStamp_[slot.instance]),
               cumulative16_.data() + slot.cumulativeOffset);
}

void StrategyStorage::prefetch(std::int64_t regretOffset, std::int64_t regretCount,
                               std::int64_t cumulativeOffset, std::int64_t cumulativeCount) const {
    constexpr std::int64_t kLine = 64;
    // Offsets and counts are in elements and are turned into bytes by the array's type, one
    // prefetch per 64 bytes: 100 floats are 400 bytes and take 7 prefetches, 100 16-bit codes take
    // 4.
    const auto fetch = [&](const auto* base, std::int64_t offset, std::int64_t count) {
        const char* first = reinterpret_cast<const char*>(base + offset);
        const std::int64_t bytes = count * static_cast<std::int64_t>(sizeof(*base));
        for (std::int64_t b = 0; b < bytes; b += kLine) __builtin_prefetch(first + b);
    };
    if (compactRegrets_) {
        // The high plane of the first node instance lies within half an element per instance of
        // regretOffset / 2; the rows are what the prefetch is for.
        fetch(regretLow_.data(), regretOffset, regretCount);
        fetch(regretHigh_.data(), regretOffset / 2, regretCount / 2);
        fetch(cumulative16_.data(), cumulativeOffset, cumulativeCount);
    } else if (compressed_) {
        fetch(regret16_.data(), regretOffset, regretCount);
        fetch(cumulative16_.data(), cumulativeOffset, cumulativeCount);
    } else {
        fetch(regret_.data(), regretOffset, regretCount);
        fetch(cumulative_.data(), cumulativeOffset, cumulativeCount);
    }
}

}  // namespace natives
