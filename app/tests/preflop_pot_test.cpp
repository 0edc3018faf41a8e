// The chips of a preflop line: blinds, raises at their sizes, calls, all-ins and dead money.
#include <gtest/gtest.h>

#include "model/PreflopPot.h"

namespace {

using A = PreflopActionType;
using S = TablePosition;

// Steps need not cover every seat: blinds with no step still count in the pot. In the second case
// UTG puts in 2, the big blind 2 and the unlisted small blind 0.5, which gives 4.5.
TEST(PreflopPotTest, LinesGiveThePotAndTheStackBehind) {
    struct Case {
        const char* name;
        QList<PreflopStep> steps;
        double depth;
        S first;
        S second;
        double pot;
        double behind;
    };
    // Two rows show how sizes are settled. Size 0 over the big blind of 1 becomes a raise to 2, so
    // 2 + 2 + 0.5 = 4.5. A raise to 30 with a depth of 20 becomes 20, so 20 + 20 + 0.5 = 40.5 and
    // nothing is left behind.
    const std::vector<Case> cases = {
        {"BU opens 2.5, SB folds, BB calls: the small blind is dead money",
         {{S::UTG, A::Fold}, {S::HJ, A::Fold}, {S::CO, A::Fold}, {S::BU, A::Raise, 2.5}, {S::SB, A::Fold},
          {S::BB, A::Call}},
         100, S::BU, S::BB, 5.5, 97.5},
        {"UTG opens 2, BB calls", {{S::UTG, A::Raise, 2}, {S::BB, A::Call}}, 100, S::UTG, S::BB, 4.5, 98},
        {"3-bet pot: CO opens 2.3, BU 3-bets to 7.5, CO calls, blinds fold",
         {{S::CO, A::Raise, 2.3}, {S::BU, A::Raise, 7.5}, {S::SB, A::Fold}, {S::BB, A::Fold}, {S::CO, A::Call}},
         100, S::CO, S::BU, 16.5, 92.5},
        {"the small blind completes and the big blind checks behind", {{S::SB, A::Call}}, 100, S::SB, S::BB, 2, 99},
        {"an all-in called: nothing behind", {{S::BU, A::Allin}, {S::BB, A::Call}}, 40, S::BU, S::BB, 80.5, 0},
        {"a raise the library cannot size raises to twice the total", {{S::HJ, A::Raise, 0}, {S::BB, A::Call}},
         100, S::HJ, S::BB, 4.5, 98},
        {"a raise above the depth is capped by it", {{S::BU, A::Raise, 30}, {S::BB, A::Call}}, 20, S::BU, S::BB,
         40.5, 0},
    };
    for (const Case& c : cases) {
        // All rows share the two checks below, so the trace tells which line failed.
        SCOPED_TRACE(c.name);
        const PreflopChips chips = chipsOfLine(c.steps, c.depth);
        EXPECT_DOUBLE_EQ(chips.pot, c.pot);
        EXPECT_DOUBLE_EQ(chips.behind(c.depth, c.first, c.second), c.behind);
    }
}

}  // namespace
