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

TEST(AverageStrategy, DerivedActionsGiveTheAveragesOfAStorageThatKeepsEveryAction) {
    int lagging = 0;  // derived instances whose player's previous decision was updated later than they were
    for (const Case& c : {Case{"turn spot", test::smallTurnSpot(), 40}, Case{"flop spot", test::smallFlopSpot(), 12},
                          Case{"a range that some river cards block", blockedOnSomeRivers(), 30, true}}) {
        SCOPED_TRACE(c.name);
        Game derived;
        Game full;
        buildGame(derived, c.config, parseSpot(c.config), true, GameUse::Solve);
        buildGame(full, c.config, parseSpot(c.config), true, GameUse::Load);  // loading keeps every action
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
        std::vector<float> expected;
        std::vector<float> actual;
        forEachNodeInstance(derived, [&](int node, int context) {
            const TreeNode& n = derived.tree.nodes[node];
            const std::size_t size = static_cast<std::size_t>(n.childCount) * derived.handCount(n.player);
            expected.assign(size, -1.0f);
            actual.assign(size, -1.0f);
            averageStrategy(full, node, context, expected.data());
            averageStrategy(derived, node, context, actual.data());
            for (std::size_t i = 0; i < size; ++i) {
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
            if (last > 0 && last < derived.storage.cumulativeStamp(derived.slot(parent, parentContext))) ++lagging;
        });
        EXPECT_LT(largest, 2e-5);
        EXPECT_GT(derivedInstances, 100);
    }
    EXPECT_GT(lagging, 0) << "no instance missed an update of its player's previous decision";
}

}  // namespace
}  // namespace natives
