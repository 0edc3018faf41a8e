// A float32 solve leaves out one action's cumulative strategy at most nodes
// and derives it from the acting player's previous decision. The same
// iterations on a layout that stores every action must give the same average
// strategies at every node instance, on every board.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "best_response.h"
#include "dcfr.h"
#include "game.h"
#include "solution_io.h"
#include "test_spots.h"

namespace natives {
namespace {

struct Case {
    const char* name;
    SolveConfig config;
    int iterations;
    bool boardWithoutOopHands = false;
};

// A turn spot where the river Ah or Kh leaves OOP without a hand: those river boards store no OOP hands.
SolveConfig blockedOnSomeRivers() {
    SolveConfig config = test::smallTurnSpot();
    config.oopRange = "AhKh";
    return config;
}

// Calls check(node, context, averages in `expected`, averages in `actual`) for every node instance of
// two games of the same spot.
template <class Check>
void compareAverages(const Game& expected, const Game& actual, Check&& check) {
    std::vector<float> first;
    std::vector<float> second;
    forEachNodeInstance(expected, [&](int node, int context) {
        const TreeNode& n = expected.tree.nodes[node];
        const std::size_t size = static_cast<std::size_t>(n.childCount) * expected.handCount(n.player);
        first.assign(size, -1.0f);
        second.assign(size, -1.0f);
        averageStrategy(expected, node, context, first.data());
        averageStrategy(actual, node, context, second.data());
        check(node, context, first, second);
    });
}

TEST(AverageStrategy, DerivedActionsGiveTheAveragesOfAStorageThatKeepsEveryAction) {
    int lagging = 0;  // derived instances whose player's previous decision was updated later than they were
    for (const Case& c :
         {Case{"turn spot", test::smallTurnSpot(), 40}, Case{"flop spot", test::smallFlopSpot(), 12},
          Case{"a range that some river cards block", blockedOnSomeRivers(), 30, true}}) {
        SCOPED_TRACE(c.name);
        Game derived;
        Game full;
        buildGame(derived, c.config, parseSpot(c.config), true, GameUse::Solve);
        buildGame(full, c.config, parseSpot(c.config), true, GameUse::SolveEveryAction);
        ASSERT_LT(derived.layout.cumulative.elements, full.layout.cumulative.elements * 8 / 10);
        ASSERT_EQ(full.layout.cumulative.elements, full.layout.regrets.elements);
        bool emptyBoard = false;
        for (std::size_t context = 0; context < derived.contexts.contexts.size(); ++context) {
            emptyBoard |= derived.storedHands(0, static_cast<int>(context)) == 0;
        }
        ASSERT_EQ(emptyBoard, c.boardWithoutOopHands);

        const std::atomic<bool> cancel{false};
        DcfrTrainer derivedTrainer(derived, cancel);
        DcfrTrainer fullTrainer(full, cancel);
        for (int t = 1; t <= c.iterations; ++t) {
            derivedTrainer.iterate(t);
            fullTrainer.iterate(t);
        }

        int derivedInstances = 0;
        double largest = 0;
        compareAverages(full, derived, [&](int node, int context, const auto& expected, const auto& actual) {
            for (std::size_t i = 0; i < expected.size(); ++i) {
                largest = std::max(largest, static_cast<double>(std::abs(expected[i] - actual[i])));
            }
            const int parent = derived.layout.ownParent[node];
            if (derived.layout.derivedAction[node] < 0 || parent < 0) return;
            ++derivedInstances;
            int parentContext = context;
            for (int d = 0; d < derived.layout.ownParentDeals[node]; ++d) {
                parentContext = derived.contexts.contexts[parentContext].parent;
            }
            const std::int32_t last = derived.storage.cumulativeStamp(derived.slot(node, context));
            if (last > 0 && last < derived.storage.cumulativeStamp(derived.slot(parent, parentContext)))
                ++lagging;
        });
        EXPECT_LT(largest, 2e-5);
        EXPECT_GT(derivedInstances, 100);
    }
    EXPECT_GT(lagging, 0) << "no instance missed an update of its player's previous decision";
}

// Compressed storage derives the same actions. Its sums are rounded 16-bit values, so the derived sum carries
// the rounding of the parent's and of the stored actions' sums: the averages differ from a compressed
// storage that keeps every action only by rounding, which shows in the exploitability of the averages.
TEST(AverageStrategy, CompressedStorageDerivesActionsWithinItsRounding) {
    SolveConfig config = test::smallFlopSpot();
    config.storage = StorageMode::Compressed;
    Game derived;
    Game full;
    buildGame(derived, config, parseSpot(config), true, GameUse::Solve);
    buildGame(full, config, parseSpot(config), true, GameUse::SolveEveryAction);
    ASSERT_LT(derived.storage.bytes(), full.storage.bytes() * 8 / 10);
    const std::atomic<bool> cancel{false};
    DcfrTrainer derivedTrainer(derived, cancel);
    DcfrTrainer fullTrainer(full, cancel);
    for (int t = 1; t <= 60; ++t) {
        derivedTrainer.iterate(t);
        fullTrainer.iterate(t);
    }
    // Hands that hardly ever reach a node have averages made of a few rounding steps, so the differences
    // are measured on average over every value of every derived node instance.
    double difference = 0;
    std::size_t values = 0;
    compareAverages(full, derived, [&](int node, int, const auto& expected, const auto& actual) {
        if (derived.layout.derivedAction[node] < 0) return;
        for (std::size_t i = 0; i < expected.size(); ++i) difference += std::abs(expected[i] - actual[i]);
        values += expected.size();
    });
    ASSERT_GT(values, 10000u);
    EXPECT_LT(difference / static_cast<double>(values), 0.002);
    const double expected = measureExploitability(full).exploitability;
    const double actual = measureExploitability(derived).exploitability;
    EXPECT_NEAR(actual, expected, 0.01 * expected)
        << "derived " << actual << ", every action stored " << expected;
}

// A cancel stops an iteration only between its two traversals, and the next call finishes it: the solve
// goes on exactly as if nothing had been cancelled.
TEST(AverageStrategy, ACancelledIterationIsFinishedWithoutATraceOfTheCancel) {
    const SolveConfig config = test::smallTurnSpot();
    Game cancelled;
    Game straight;
    buildGame(cancelled, config, parseSpot(config), true);
    buildGame(straight, config, parseSpot(config), true);
    std::atomic<bool> cancel{false};
    const std::atomic<bool> never{false};
    DcfrTrainer interrupted(cancelled, cancel);
    DcfrTrainer uninterrupted(straight, never);
    for (int t = 1; t <= 6; ++t) {
        cancel = t == 3;
        const int pending = interrupted.iterate(t);
        if (t == 3) {
            ASSERT_EQ(pending, 1);  // player 0's traversal ran, player 1's did not
            cancel = false;
            ASSERT_EQ(interrupted.iterate(t, pending), 2);
        } else {
            ASSERT_EQ(pending, 2);
        }
        ASSERT_EQ(uninterrupted.iterate(t), 2);
    }
    compareAverages(straight, cancelled,
                    [&](int node, int context, const auto& expected, const auto& actual) {
                        ASSERT_EQ(expected, actual) << "node " << node << " on context " << context;
                        const TreeNode& n = straight.tree.nodes[node];
                        const NodeSlot slot = straight.slot(node, context);
                        const float* r0 = straight.storage.regrets(slot);
                        const float* r1 = cancelled.storage.regrets(cancelled.slot(node, context));
                        const std::size_t stored =
                            static_cast<std::size_t>(n.childCount) * straight.storedHands(n.player, context);
                        ASSERT_TRUE(std::equal(r0, r0 + stored, r1))
                            << "regrets of node " << node << " on context " << context;
                    });
}

}  // namespace
}  // namespace natives
