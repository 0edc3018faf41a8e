// One hand end to end through the action-line bar, headless, with the real libnatives: the preflop line,
// the flop picked and solved, the flop and turn lines walked, the turn dealt again, earlier flop decisions
// changed (the solver moved back by replaying the path) and an all-in called on the flop.
#include <cmath>
#include <gtest/gtest.h>

#include "action_bar_test_support.h"

namespace {

class ActionBarHandTest : public ActionBarTest {
  protected:
    // The tab shows the node's decision: it is the active node, and the tab's actions and pot are what
    // the solver reports at its current node.
    void expectTabAtSolverNode(const std::shared_ptr<PostFlopActionNode>& node, TablePosition toAct) {
        const std::shared_ptr<Solver> solver = tab_->getSolver();
        ASSERT_NE(solver, nullptr);
        EXPECT_EQ(tab_->activePostflopNode(), node);
        EXPECT_EQ(waitForTask(solver->getCurrentPlayer()), toAct);
        ASSERT_TRUE(tab_->currentActions().has_value());
        EXPECT_EQ(*tab_->currentActions(), waitForTask(solver->getCurrentActions()));
        EXPECT_EQ(tab_->potSize(), waitForTask(solver->getPotSize()));
    }

    // The tab's strategy table is the solver's table of the seat to act at its current node.
    // The pot the preflop line made, in the solver's chips of a tenth of a big blind.
    int linePotChips() const {
        return static_cast<int>(std::lround(tab_->preflopLineChips().value().pot * SolverBuilder::kChipsPerBigBlind));
    }

    void expectTablesOfSolver(TablePosition toAct) {
        const RangeDetails expected = waitForTask(tab_->getSolver()->getCurrentActionFrequencyOfPos(toAct));
        ASSERT_TRUE(tab_->activeNodeDetails().has_value());
        ASSERT_EQ(tab_->activeNodeDetails()->size(), expected.size());
        for (const auto& [cardPair, detail] : expected) {
            const RangeActionDetail* shown = tab_->activeNodeDetails()->find(cardPair);
            ASSERT_NE(shown, nullptr) << cardPair.toString().toStdString();
            EXPECT_EQ(shown->cardFrequency, detail.cardFrequency) << cardPair.toString().toStdString();
            EXPECT_EQ(shown->cardItems.size(), detail.cardItems.size());
        }
        ASSERT_TRUE(tab_->activeNodeAllPosDetails().has_value());
        EXPECT_EQ(tab_->activeNodeAllPosDetails()->size(), 2u);
    }
};

TEST_F(ActionBarHandTest, PlaysAHeadsUpHandThroughTheFlopAndTurnAndMovesTheSolverBack) {
    makeTab();
    ASSERT_TRUE(bar_->content().showsPreflopLine);

    // Preflop: BU raises, BB calls; the hero's node faces BU's open.
    picker_->queueCards("Td9d3c");
    raiseAndCall();
    EXPECT_EQ(tab_->preflopStage(), PreflopStage::FaceRFI);
    EXPECT_EQ(tab_->villainPos(), TablePosition::BU);
    ASSERT_TRUE(tab_->preflopActiveNodes().has_value());
    EXPECT_EQ(tab_->preflopActiveNodes()->size(), 2);
    EXPECT_EQ(tab_->stage, TableStage::Preflop);

    // The flop picker opens by itself; the solve runs to its end and the flop line's first node (BB, out
    // of position) shows the root strategy.
    spinUntil([&] {
        return nodeAt(bar_->flopCollection(), 0) &&
               tab_->activePostflopNode() == nodeAt(bar_->flopCollection(), 0);
    });
    ASSERT_EQ(picker_->requests().size(), 1);
    EXPECT_EQ(picker_->requests()[0], (CardPickRequest{3, {}, 60, 60}));
    EXPECT_EQ(tab_->stage, TableStage::Flop);
    EXPECT_TRUE(tab_->isSolved());
    const auto flopBB = nodeAt(bar_->flopCollection(), 0);
    ASSERT_NE(flopBB, nullptr);
    EXPECT_EQ(flopBB->pos, TablePosition::BB);
    EXPECT_EQ(flopBB->opponentPos, TablePosition::BU);
    EXPECT_EQ(tab_->potSize(), linePotChips());
    expectTabAtSolverNode(flopBB, TablePosition::BB);
    expectTablesOfSolver(TablePosition::BB);
    EXPECT_EQ(bar_->strategyCache().count(flopBB), 1u);
    const QStringList rootActions = *tab_->currentActions();

    ActionBarContent content = bar_->content();
    EXPECT_FALSE(content.showsPreflopLine);
    ASSERT_TRUE(content.flopBlock.has_value());
    EXPECT_EQ(content.flopBlock->cards, (QList<std::optional<CardItem>>{card("Td"), card("9d"), card("3c")}));
    ASSERT_EQ(content.flopBlocks.size(), 1);
    EXPECT_EQ(flopBB->actions, rootActions);
    EXPECT_FALSE(content.turnBlock.has_value());

    // Check, check ends the flop; the turn picker opens by itself without the flop cards.
    play(flopBB, "Check:0");
    const auto flopBU = nodeAt(bar_->flopCollection(), 1);
    ASSERT_NE(flopBU, nullptr);
    EXPECT_EQ(flopBU->pos, TablePosition::BU);
    spinUntil([&] { return tab_->activePostflopNode() == flopBU; });
    expectTabAtSolverNode(flopBU, TablePosition::BU);
    expectTablesOfSolver(TablePosition::BU);

    // The first answer closes the picker (quietly: the bar keeps the turn's place), the second names a flop
    // card (an error): both change nothing. The third, through the turn block, deals the turn.
    {
        LogCapture log;
        picker_->queueClose();
        play(flopBU, "Check:0");
        ASSERT_TRUE(tab_->flopFinishNodes.has_value());
        EXPECT_EQ(tab_->flopFinishNodes->size(), 2);
        spinUntil([&] { return picker_->requests().size() == 2 && picker_->waitingCount() == 0; });
        picker_->queueCards("Td");
        waitForTask(bar_->showTurnCardSelect());
        EXPECT_EQ(
            log.messagesStartingWith(spdlog::level::err, "Exception on run f:showTurnCardSelect").size(), 1u);
        EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "card picker closed without cards").size(),
                  1u);
    }
    EXPECT_EQ(bar_->turnCollection(), nullptr);
    EXPECT_EQ(tab_->stage, TableStage::Flop);
    EXPECT_FALSE(tab_->turnCard().has_value());
    picker_->queueCards("7c");
    waitForTask(bar_->showTurnCardSelect());
    ASSERT_EQ(picker_->requests().size(), 4);
    for (const CardPickRequest& request : picker_->requests().mid(1)) {
        EXPECT_EQ(request, (CardPickRequest{1, {card("Td"), card("9d"), card("3c")}, 60, 60}));
    }
    EXPECT_EQ(tab_->stage, TableStage::Turn);
    EXPECT_EQ(tab_->turnCard(), card("7c"));
    const auto turnBB = nodeAt(bar_->turnCollection(), 0);
    EXPECT_EQ(turnBB->pos, TablePosition::BB);
    EXPECT_EQ(tab_->potSize(), linePotChips());
    expectTabAtSolverNode(turnBB, TablePosition::BB);
    expectTablesOfSolver(TablePosition::BB);
    content = bar_->content();
    ASSERT_TRUE(content.turnBlock.has_value());
    EXPECT_EQ(content.turnBlock->cards, (QList<std::optional<CardItem>>{card("7c")}));
    EXPECT_EQ(content.turnBlocks.size(), 1);

    // A bet on the turn: BU faces it with a bigger pot.
    const QString turnBet = actionOfKind(*turnBB, "Bet:");
    play(turnBB, turnBet);
    const auto turnBU = nodeAt(bar_->turnCollection(), 1);
    ASSERT_NE(turnBU, nullptr);
    spinUntil([&] { return tab_->activePostflopNode() == turnBU; });
    EXPECT_EQ(tab_->potSize(), linePotChips() + amountOf(turnBet));
    expectTabAtSolverNode(turnBU, TablePosition::BU);
    EXPECT_TRUE(tab_->currentActions()->contains("Call:" + QString::number(amountOf(turnBet))));

    // Dealing the turn again replays the flop line first (check, check), then deals the picked card; also
    // when it is the card already dealt.
    std::shared_ptr<PostFlopActionNode> previousTurnBB = turnBB;
    for (const char* turn : {"8s", "8s"}) {
        {
            LogCapture log;
            picker_->queueCards(turn);
            waitForTask(bar_->showTurnCardSelect());
            EXPECT_EQ(appliedHistories(log), std::vector<std::string>{"start to apply action:[0,0]"});
        }
        EXPECT_EQ(picker_->requests().last().excludedCards,
                  (QList<CardItem>{card("Td"), card("9d"), card("3c")}));
        EXPECT_EQ(tab_->stage, TableStage::Turn);
        EXPECT_EQ(tab_->turnCard(), card(turn));
        ASSERT_EQ(bar_->turnCollection()->size(), 1);
        const auto newTurnBB = nodeAt(bar_->turnCollection(), 0);
        EXPECT_NE(newTurnBB, previousTurnBB);
        previousTurnBB = newTurnBB;
        EXPECT_EQ(tab_->potSize(), linePotChips());
        expectTabAtSolverNode(newTurnBB, TablePosition::BB);
        expectTablesOfSolver(TablePosition::BB);
        // 98s lost the hand that holds the new turn card (9d8d was already blocked by the flop).
        const QStringList suitedNineEights = handsOfClass(*tab_->activeNodeDetails(), "98s");
        EXPECT_EQ(suitedNineEights.size(), 2) << suitedNineEights.join(",").toStdString();
        EXPECT_FALSE(suitedNineEights.join(",").contains("8s")) << suitedNineEights.join(",").toStdString();
    }
    EXPECT_EQ(picker_->requests().size(), 6);

    // Changing BU's flop decision to a bet cuts the turn and replays the flop path before it (BB's check).
    const QString buBet = actionOfKind(*flopBU, "Bet:");
    {
        LogCapture log;
        play(flopBU, buBet);
        EXPECT_EQ(appliedHistories(log), std::vector<std::string>{"start to apply action:[0]"});
    }
    EXPECT_EQ(bar_->turnCollection(), nullptr);
    EXPECT_EQ(tab_->stage, TableStage::Flop);
    EXPECT_FALSE(tab_->turnCard().has_value());
    EXPECT_FALSE(tab_->flopFinishNodes.has_value());
    ASSERT_EQ(bar_->flopCollection()->size(), 3);
    const auto bbFacingBet = nodeAt(bar_->flopCollection(), 2);
    spinUntil([&] { return tab_->activePostflopNode() == bbFacingBet; });
    EXPECT_EQ(tab_->potSize(), linePotChips() + amountOf(buBet));
    expectTabAtSolverNode(bbFacingBet, TablePosition::BB);
    expectTablesOfSolver(TablePosition::BB);

    // Changing the first flop decision moves the solver to the root (nothing to replay), then BB bets.
    const QString bbBet = actionOfKind(*flopBB, "Bet:");
    {
        LogCapture log;
        play(flopBB, bbBet);
        EXPECT_TRUE(appliedHistories(log).empty());
    }
    ASSERT_EQ(bar_->flopCollection()->size(), 2);
    const auto buFacingBet = nodeAt(bar_->flopCollection(), 1);
    EXPECT_NE(buFacingBet, flopBU);
    spinUntil([&] { return tab_->activePostflopNode() == buFacingBet; });
    EXPECT_EQ(tab_->potSize(), linePotChips() + amountOf(bbBet));
    expectTabAtSolverNode(buFacingBet, TablePosition::BU);

    // BU moves all in and BB calls: the flop ends all in and no turn is asked for.
    {
        LogCapture log;
        play(buFacingBet, actionOfKind(*buFacingBet, "Allin:"));
        const auto bbFacingAllin = nodeAt(bar_->flopCollection(), 2);
        spinUntil([&] { return tab_->activePostflopNode() == bbFacingAllin; });
        play(bbFacingAllin, actionOfKind(*bbFacingAllin, "Call:"));
        runEventLoopFor(std::chrono::milliseconds(50));
        EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "flop is already allin,so return").size(),
                  1u);
    }
    EXPECT_EQ(picker_->requests().size(), 6);
    EXPECT_EQ(picker_->waitingCount(), 0);
    EXPECT_EQ(tab_->stage, TableStage::Flop);
}

}  // namespace
