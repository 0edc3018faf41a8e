// Cumulative regrets and cumulative strategies of every decision node on
// every board it is played on.
//
// Layout: a decision node of a street subtree (segment) is stored once per
// board context of that street. The instances of one segment lie one after
// another; inside an instance the nodes lie in the order they were built and
// each node holds one contiguous array per action over the acting player's
// hands: element (a, h) at a * hands + h. Regrets and cumulative strategies
// are two separate arrays with the same layout.
//
// Each node instance also records the iteration of its last update, so that
// the discounts of iterations that skipped it are applied when it is next
// visited.
//
// Compressed mode keeps 16-bit values with one float scale per node instance
// and array (regrets signed, strategies unsigned).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board_contexts.h"
#include "game_tree.h"
#include "hands.h"
#include "huge_array.h"

namespace natives {

struct StorageLayout {
    // A node of player p holds actions x (hands of p stored on the board) values. On a river board only the
    // hands that touch none of its cards are stored (RiverBoardHands::sorted, in that order); on the other
    // boards every hand of the list.
    std::array<std::array<std::vector<std::int64_t>, 2>, 3> handPrefix;  // [street][player][instance]: hands
                                                                          // stored on the instances before it
    std::vector<std::int64_t> segmentBase;                     // first element of instance 0
    std::vector<std::array<std::int64_t, 2>> segmentActions;   // actions of each player's nodes
    std::vector<std::int64_t> segmentNodeBase;                 // first node instance number of instance 0
    std::vector<std::array<std::int64_t, 2>> actionsBefore;    // per tree node: actions of each player's
                                                               // nodes before it in its segment
    std::int64_t elements = 0;
    std::int64_t nodeInstances = 0;

    int storedHands(int street, int player, int instance) const {
        const std::vector<std::int64_t>& prefix = handPrefix[street][player];
        return static_cast<int>(prefix[instance + 1] - prefix[instance]);
    }
    // First element and element count of one instance of a segment.
    std::int64_t instanceOffset(int segment, int street, int instance) const;
    std::int64_t instanceSize(int segment, int street, int instance) const;
};

// `riverHands[p][board]`: the hands of player p stored on river board number `board`.
StorageLayout makeStorageLayout(const GameTree& tree, const BoardContexts& contexts, const PrivateHands& hands,
                                const std::array<std::vector<int>, 2>& riverHands);

// Where one decision node instance keeps its numbers.
struct NodeSlot {
    std::int64_t offset;    // first element
    std::int64_t instance;  // node instance number (for the compressed scales)
};

class StrategyStorage {
  public:
    StrategyStorage() = default;
    StrategyStorage(const StorageLayout& layout, bool compressed);

    bool compressed() const { return compressed_; }
    std::size_t bytes() const;
    // What bytes() will be for a storage of this layout and mode.
    static std::size_t bytesFor(const StorageLayout& layout, bool compressed);

    // Float mode: direct access.
    float* regrets(const NodeSlot& slot) { return regret_.data() + slot.offset; }
    float* cumulative(const NodeSlot& slot) { return cumulative_.data() + slot.offset; }
    const float* cumulative(const NodeSlot& slot) const { return cumulative_.data() + slot.offset; }
    const float* regrets(const NodeSlot& slot) const { return regret_.data() + slot.offset; }

    // Asks the processor to start loading `count` elements of both arrays from `offset` into the caches.
    void prefetch(std::int64_t offset, std::int64_t count) const;

    // Iteration that last updated a node instance's regrets / cumulative strategy (0: never).
    std::int32_t& regretStamp(const NodeSlot& slot) { return regretStamp_[slot.instance]; }
    std::int32_t& cumulativeStamp(const NodeSlot& slot) { return cumulativeStamp_[slot.instance]; }

    // Compressed mode: decode into / encode from a float buffer of `count` elements.
    void loadRegrets(const NodeSlot& slot, std::size_t count, float* out) const;
    void storeRegrets(const NodeSlot& slot, std::size_t count, const float* in);
    void loadCumulative(const NodeSlot& slot, std::size_t count, float* out) const;
    void storeCumulative(const NodeSlot& slot, std::size_t count, const float* in);

  private:
    bool compressed_ = false;
    HugeArray<float> regret_;
    HugeArray<float> cumulative_;
    HugeArray<std::int16_t> regret16_;
    HugeArray<std::uint16_t> cumulative16_;
    HugeArray<float> regretScale_;
    HugeArray<float> cumulativeScale_;
    HugeArray<std::int32_t> regretStamp_;
    HugeArray<std::int32_t> cumulativeStamp_;
};

}  // namespace natives
