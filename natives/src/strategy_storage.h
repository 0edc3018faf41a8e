// Cumulative regrets and cumulative strategies of every decision node on
// every board it is played on.
//
// Layout: a decision node of a street subtree (segment) is stored once per
// board context of that street. The instances of one segment lie one after
// another; inside an instance the nodes lie in the order they were built and
// each node holds one contiguous array per action over the acting player's
// hands: element (a, h) at a * hands + h. Regrets and cumulative strategies
// are two separate arrays.
//
// The cumulative strategies may leave out one action per node (the derived
// action): the sums over a node's actions equal the sum of the action that
// led there at the acting player's previous decision, so the left-out sum is
// that one minus the stored ones (StorageLayout::derivedAction).
//
// Each node instance also records the iteration of its last update, so that
// the discounts of iterations that skipped it are applied when it is next
// visited.
//
// Compressed mode keeps 16-bit values with one float scale per node instance
// and array (regrets signed, strategies unsigned), and leaves out the same
// derived actions. Compact mode keeps the regrets in 12 bits (twelve_bit_planes.h)
// and the cumulative strategies as compressed mode does.
//
// Saved-levels mode holds a loaded solution: the cumulative strategies only, one byte per value, the
// counts of levels the solution file stores (levelValue), and no regrets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board_contexts.h"
#include "game_tree.h"
#include "hands.h"
#include "huge_array.h"
#include "natives/solver.h"

namespace natives {

// Where the nodes of one array lie.
struct ArrayLayout {
    std::vector<std::int64_t> segmentBase;                    // first element of instance 0
    std::vector<std::array<std::int64_t, 2>> segmentActions;  // stored actions of each player's nodes
    std::vector<std::array<std::int64_t, 2>> actionsBefore;   // per tree node: stored actions of each
                                                              // player's nodes before it in its segment
    std::int64_t elements = 0;
};

struct StorageLayout {
    // A node of player p holds actions x (hands of p stored on the board) values. On a river board only the
    // hands that touch none of its cards are stored (RiverBoardHands::sorted, in that order); on the other
    // boards every hand of the list.
    std::array<std::array<std::vector<std::int64_t>, 2>, 3> handPrefix;  // [street][player][instance]: hands
                                                                         // stored on the instances before it
    ArrayLayout regrets;
    ArrayLayout cumulative;
    std::vector<std::int64_t> segmentNodeBase;  // first node instance number of instance 0
    // Per tree node: the action whose cumulative sum is not stored (-1: all are). Only an action below which
    // the acting player never decides again has one, so no stored sum is derived from a derived one.
    std::vector<int> derivedAction;
    // A node's rows in the cumulative strategies: its actions but the derived one, in action order.
    int cumulativeRows(int node, int actions) const { return actions - (derivedAction[node] >= 0 ? 1 : 0); }
    int cumulativeRow(int node, int action) const {
        const int derived = derivedAction[node];
        return action - (derived >= 0 && action > derived ? 1 : 0);
    }
    // Per tree node: the acting player's previous decision on the way from the root (-1: none), the action
    // taken there, and the chance nodes in between.
    std::vector<int> ownParent;
    std::vector<int> ownParentAction;
    std::vector<int> ownParentDeals;
    std::int64_t nodeInstances = 0;

    int storedHands(int street, int player, int instance) const {
        const std::vector<std::int64_t>& prefix = handPrefix[street][player];
        return static_cast<int>(prefix[instance + 1] - prefix[instance]);
    }
    // First element and element count of one instance of a segment in one array.
    std::int64_t instanceOffset(const ArrayLayout& array, int segment, int street, int instance) const;
    std::int64_t instanceSize(const ArrayLayout& array, int segment, int street, int instance) const;
};

// `riverHands[p][board]`: the hands of player p stored on river board number `board`. With
// `deriveActions` the cumulative strategies leave out the derived actions.
StorageLayout makeStorageLayout(const GameTree& tree, const BoardContexts& contexts,
                                const PrivateHands& hands, const std::array<std::vector<int>, 2>& riverHands,
                                bool deriveActions);

// Where one decision node instance keeps its numbers.
struct NodeSlot {
    std::int64_t offset;            // first element of the regrets
    std::int64_t instance;          // node instance number (for the compressed scales)
    std::int64_t cumulativeOffset;  // first element of the cumulative strategy
};

class StrategyStorage {
  public:
    StrategyStorage() = default;
    // `mode` is Float32, Compressed or Compact.
    StrategyStorage(const StorageLayout& layout, StorageMode mode);
    static StrategyStorage savedLevels(const StorageLayout& layout);

    // Whether the values are decoded into float buffers and encoded back (compressed and compact mode).
    bool compressed() const { return compressed_; }
    // Whether cumulative() gives the cumulative strategies (float mode); the other modes decode them with
    // loadCumulative.
    bool directCumulative() const { return !compressed_ && !levels_; }
    std::size_t bytes() const;
    // What bytes() will be for a storage of this layout and mode.
    static std::size_t bytesFor(const StorageLayout& layout, StorageMode mode);
    static std::size_t savedLevelsBytesFor(const StorageLayout& layout);

    // Saved-levels mode: a node instance's counts, written by the loader.
    std::uint8_t* levels(const NodeSlot& slot) { return cumulative8_.data() + slot.cumulativeOffset; }

    // Float mode: direct access.
    float* regrets(const NodeSlot& slot) { return regret_.data() + slot.offset; }
    float* cumulative(const NodeSlot& slot) { return cumulative_.data() + slot.cumulativeOffset; }
    const float* cumulative(const NodeSlot& slot) const { return cumulative_.data() + slot.cumulativeOffset; }
    const float* regrets(const NodeSlot& slot) const { return regret_.data() + slot.offset; }

    // Asks the processor to start loading elements of the regrets and of the cumulative strategies (first
    // element, count) into the caches.
    void prefetch(std::int64_t regretOffset, std::int64_t regretCount, std::int64_t cumulativeOffset,
                  std::int64_t cumulativeCount) const;

    // Iteration that last updated a node instance's regrets / cumulative strategy (0: never).
    std::int32_t& regretStamp(const NodeSlot& slot) { return regretStamp_[slot.instance]; }
    std::int32_t& cumulativeStamp(const NodeSlot& slot) { return cumulativeStamp_[slot.instance]; }
    std::int32_t cumulativeStamp(const NodeSlot& slot) const { return cumulativeStamp_[slot.instance]; }

    // Compressed mode: decode into / encode from a float buffer of `count` elements.
    void loadRegrets(const NodeSlot& slot, std::size_t count, float* out) const;
    void storeRegrets(const NodeSlot& slot, std::size_t count, const float* in);
    void loadCumulative(const NodeSlot& slot, std::size_t count, float* out) const {
        loadCumulative(slot, 0, count, out);
    }
    // Elements [first, first + count) of a node instance's cumulative strategy.
    void loadCumulative(const NodeSlot& slot, std::size_t first, std::size_t count, float* out) const;
    void storeCumulative(const NodeSlot& slot, std::size_t count, const float* in);

    // Sets one hand's regrets of a node instance (`hands` values per action) to `values`, which are at most
    // 1. Compressed mode keeps the instance's scale (taking one when its regrets are all 0), so the
    // hand's regrets keep their ratios to 1 / 32767. Saved-levels mode holds no regrets: nothing to set.
    void setRegretColumn(const NodeSlot& slot, int actions, int hands, int hand, const float* values);

  private:
    bool compressed_ = false;
    bool levels_ = false;
    bool compactRegrets_ = false;
    HugeArray<std::uint8_t> cumulative8_;
    HugeArray<float> regret_;
    HugeArray<float> cumulative_;
    HugeArray<std::int16_t> regret16_;
    HugeArray<std::uint8_t> regretLow_;   // compact mode: each regret's low byte
    HugeArray<std::uint8_t> regretHigh_;  // compact mode: the high four bits, two regrets to a byte
    HugeArray<std::uint16_t> cumulative16_;
    HugeArray<float> regretScale_;
    HugeArray<float> cumulativeScale_;
    HugeArray<std::int32_t> regretStamp_;
    HugeArray<std::int32_t> cumulativeStamp_;
};

}  // namespace natives
