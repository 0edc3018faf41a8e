// The action-line bar clicking through a presolved situation's preflop line (for a flop opened from a
// report): the opener raises and the big blind calls, or the big blind 3-bets and the opener calls; a line
// that already is the situation's stays as it is; the flop picker the finished line would open stays shut.
#include <QTimer>

#include "action_bar_test_support.h"

namespace {

struct SituationLineCase {
    const char* name;
    int seats;
    TablePosition ip;
    bool is3bet;
};

}  // namespace

TEST_F(ActionBarTest, ASituationsLineIsClickedThroughOnceAndOpensNoPicker) {
    const SituationLineCase cases[] = {
        {"6 seats, button opens", 6, TablePosition::BU, false},
        {"6 seats, big blind 3-bets the opener", 6, TablePosition::UTG, true},
        {"9 seats, under the gun opens", 9, TablePosition::UTG, false},
        {"9 seats, big blind 3-bets the button", 9, TablePosition::BU, true},
    };
    for (const SituationLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        tab_ = TabData::fromNum();
        tab_->setMaxPlayerCount(c.seats);
        tab_->setMaxBB(kStack);
        tab_->setHero(TablePosition::BB);
        bar_ = createActionNodeCollectionLogic(tab_, false, picker_, screen_);
        bar_->content();
        EXPECT_FALSE(bar_->preflopLineIs(c.ip, c.is3bet));

        ASSERT_TRUE(bar_->playSituationLine(c.ip, c.is3bet));
        EXPECT_TRUE(bar_->preflopLineIs(c.ip, c.is3bet));
        EXPECT_FALSE(bar_->preflopLineIs(c.ip, !c.is3bet));
        ASSERT_TRUE(tab_->preflopActiveNodes().has_value());
        QList<TablePosition> seats;
        for (const auto& node : *tab_->preflopActiveNodes()) {
            seats.append(node->pos);
        }
        std::sort(seats.begin(), seats.end());
        QList<TablePosition> expected{c.ip, TablePosition::BB};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seats, expected);

        // Played again: the same line, not a new hand.
        const std::shared_ptr<ActionNodeCollection> line = bar_->preflopCollection();
        ASSERT_TRUE(bar_->playSituationLine(c.ip, c.is3bet));
        EXPECT_EQ(bar_->preflopCollection(), line);
        // The picker's timer would have fired by now.
        bool waited = false;
        QTimer::singleShot(20, [&waited] { waited = true; });
        spinUntil([&waited] { return waited; });
        EXPECT_TRUE(picker_->requests().isEmpty());
        bar_->dispose();
    }
}
