// The action-line bar without a full hand: the preflop line it keeps or replaces, the flop choice's
// refusals (the picker closed, a hand that is not heads-up, a range missing), a second flop picked while
// the first still solves, a failed move of the solver, and the switch to a similar presolved flop built
// by a real small solve into a temporary cache folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "action_bar_test_support.h"
#include "model/PresolvedFlop.h"

namespace {

TEST_F(ActionBarTest, TheRedrawKeepsThePreflopLineUntilTheTableSetupChanges) {
    makeTab();
    const std::shared_ptr<ActionNodeCollection> first = bar_->preflopCollection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 6);
    seat(TablePosition::BU)->doRaise();
    EXPECT_EQ(bar_->builtSettings(),
              (ActionBarBuiltSettings{6, kStack, MatchType::Cash, TablePosition::BB, false}));

    const ActionBarContent content = bar_->content();
    EXPECT_EQ(bar_->preflopCollection(), first);
    EXPECT_TRUE(content.showsPreflopLine);
    ASSERT_EQ(content.preflopBlocks.size(), 6);
    EXPECT_EQ(content.preflopBlocks[3].node, first->nodes()[3]);
    EXPECT_FALSE(content.flopBlock.has_value());
    // The hero (BB) now faces BU's open.
    EXPECT_EQ(tab_->preflopStage(), PreflopStage::FaceRFI);
    EXPECT_EQ(tab_->villainPos(), TablePosition::BU);

    tab_->setMaxBB(40);
    bar_->content();
    ASSERT_NE(bar_->preflopCollection(), first);
    EXPECT_EQ(bar_->builtSettings().maxBB, 40);
    for (const std::shared_ptr<ActionNode>& node : bar_->preflopCollection()->nodes()) {
        EXPECT_FALSE(std::static_pointer_cast<PrelopActionNode>(node)->action().has_value());
    }

    tab_->setMaxPlayerCount(9);
    auto nineSeats = createActionNodeCollectionLogic(tab_, false, picker_, screen_);
    nineSeats->content();
    EXPECT_EQ(nineSeats->preflopCollection()->size(), 9);
}

struct FinishCase {
    const char* title;
    QStringList steps;  // "BU:R": seat and F, C or R
    bool duringMaking;
    // The seats the tab keeps as still in, and whether the line ended with one of them.
    qsizetype activeSeats;
    bool othersFolded;
};

void PrintTo(const FinishCase& c, std::ostream* out) {
    *out << c.title;
}

class PreflopFinishTest : public ActionBarTest, public testing::WithParamInterface<FinishCase> {};

TEST_P(PreflopFinishTest, OnlyAHeadsUpFinishOutsideRangeMakingOpensTheFlopPicker) {
    const FinishCase& c = GetParam();
    tab_ = TabData::fromNum();
    tab_->setMaxBB(kStack);
    tab_->setHero(TablePosition::BB);
    bar_ = Max6PreflopActionNodeCollectionLogic::create(tab_, c.duringMaking, picker_, screen_);
    bar_->content();
    LogCapture log;
    for (const QString& step : c.steps) {
        const auto node = seat(*enumFromName<TablePosition>(step.section(u':', 0, 0)));
        const QChar action = step.back();
        if (action == u'F') {
            node->doFold();
        } else if (action == u'C') {
            node->doCall();
        } else {
            node->doRaise();
        }
    }
    runEventLoopFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(picker_->requests().isEmpty());
    ASSERT_TRUE(tab_->preflopActiveNodes().has_value());
    EXPECT_EQ(tab_->preflopActiveNodes()->size(), c.activeSeats);
    EXPECT_EQ(tab_->stage, TableStage::Preflop);
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "Not Enter preflop,because others folded").size(),
              c.othersFolded ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PreflopEnds, PreflopFinishTest,
    testing::Values(FinishCase{"BB folds to the open", {"BU:R", "BB:F"}, false, 1, true},
                    FinishCase{"the blinds still have to answer the open", {"BU:R"}, false, 1, false},
                    FinishCase{"SB completes, BB folds", {"SB:C", "BB:F"}, false, 1, true},
                    // While ranges are made a finished line hands nothing on: the tab keeps the seats of
                    // the open line before the call.
                    FinishCase{"heads-up while making ranges", {"BU:R", "BB:C"}, true, 1, false}));

TEST_F(ActionBarTest, APickerClosedWithoutCardsChangesNothingAndLeavesAPlaceToOpenItAgain) {
    makeTab();
    LogCapture log;
    picker_->queueClose();
    raiseAndCall();
    spinUntil([&] { return picker_->requests().size() == 1 && picker_->waitingCount() == 0; });
    runEventLoopFor(std::chrono::milliseconds(10));

    // Closing the picker is a user's choice, not a failure.
    EXPECT_TRUE(log.messagesStartingWith(spdlog::level::err, "").empty());
    EXPECT_TRUE(log.messagesStartingWith(spdlog::level::warn, "").empty());
    EXPECT_EQ(tab_->stage, TableStage::Preflop);
    EXPECT_TRUE(tab_->flopCards().isEmpty());
    EXPECT_EQ(tab_->directSolverProxy(), nullptr);
    EXPECT_EQ(bar_->flopCollection(), nullptr);
    EXPECT_FALSE(bar_->similarFlopResult().has_value());
    const ActionBarContent content = bar_->content();
    EXPECT_TRUE(content.showsPreflopLine);
    ASSERT_TRUE(content.flopBlock.has_value());
    EXPECT_EQ(content.flopBlock->cards,
              (QList<std::optional<CardItem>>{std::nullopt, std::nullopt, std::nullopt}));
}

struct RefusedFlopCase {
    const char* title;
    QStringList steps;
    QString message;
    qsizetype flopSeats;
};

void PrintTo(const RefusedFlopCase& c, std::ostream* out) {
    *out << c.title;
}

class RefusedFlopTest : public ActionBarTest, public testing::WithParamInterface<RefusedFlopCase> {};

TEST_P(RefusedFlopTest, TheFlopIsShownButNotSolved) {
    const RefusedFlopCase& c = GetParam();
    makeTab();
    picker_->queueCards("Td9d3c");
    for (const QString& step : c.steps) {
        const auto node = seat(*enumFromName<TablePosition>(step.section(u':', 0, 0)));
        step.back() == u'R' ? node->doRaise() : node->doCall();
    }
    // The flow ends after the similar-flop query, which has no cache to look in.
    spinUntil([&] { return bar_->similarFlopResult().has_value(); });
    runEventLoopFor(std::chrono::milliseconds(10));

    EXPECT_EQ(screen_->messages, QStringList{c.message});
    EXPECT_EQ(tab_->directSolverProxy(), nullptr);
    EXPECT_FALSE(tab_->isSolved());
    EXPECT_EQ(tab_->stage, TableStage::Flop);
    EXPECT_EQ(tab_->activePostflopNode(), nullptr);
    ASSERT_NE(bar_->flopCollection(), nullptr);

    const ActionBarContent content = bar_->content();
    ASSERT_EQ(content.flopBlocks.size(), 1);
    // Nothing is coming: the block says so and no spinner turns.
    EXPECT_EQ(content.flopBlocks[0].view.waitingText, "Not solved");
    EXPECT_FALSE(content.flopBlocks[0].view.waitingSpinner);
    ASSERT_TRUE(content.similarFlopBlock.has_value());
    EXPECT_FALSE(content.similarFlopBlock->presolvedName.has_value());
    EXPECT_EQ(content.similarFlopBlock->noResultText, "No similar presolved flop, please create first");
    EXPECT_EQ(bar_->getFlopActivePlayerPos().size(), c.flopSeats);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedFlopTest,
                         testing::Values(RefusedFlopCase{"three seats see the flop",
                                                         {"CO:R", "BU:C", "BB:C"},
                                                         "Solver only support head-up match",
                                                         3},
                                         RefusedFlopCase{"the opener has no range",
                                                         {"CO:R", "BB:C"},
                                                         "Failed to get range for CO on stage:RFI",
                                                         2}));

TEST_F(ActionBarTest, ASecondFlopPickedWhileTheFirstSolvesReplacesIt) {
    makeTab();
    picker_->queueCards("Td9d3c");
    raiseAndCall();
    spinUntil([&] { return tab_->directSolverProxy() != nullptr; });
    const std::shared_ptr<SolverProxy> firstRunner = tab_->directSolverProxy();
    ASSERT_TRUE(firstRunner->isRunning);

    picker_->queueCards("Ks7h2c");
    waitForTask(bar_->showFlopCardSelect());
    EXPECT_TRUE(firstRunner->isDisposed);
    // The first solve ends by itself; then its solver goes and its flow steps aside.
    spinUntil([&] { return firstRunner->solver == nullptr; });
    EXPECT_EQ(firstRunner->solver, nullptr);
    runEventLoopFor(std::chrono::milliseconds(10));
    EXPECT_EQ(tab_->flopCards(), (QList<CardItem>{card("Ks"), card("7h"), card("2c")}));
    const auto first = nodeAt(bar_->flopCollection(), 0);
    EXPECT_EQ(tab_->activePostflopNode(), first);
    ASSERT_TRUE(tab_->currentActions().has_value());
    EXPECT_EQ(*tab_->currentActions(), waitForTask(tab_->getSolver()->getCurrentActions()));
    EXPECT_EQ(bar_->strategyCache().size(), 1u);
    // 98s keeps all four hands on this flop: the table is the second flop's.
    EXPECT_EQ(handsOfClass(*tab_->activeNodeDetails(), "98s").size(), 4);
}

TEST_F(ActionBarTest, ANodeWhoseSolverCannotMoveBackStaysUsable) {
    makeTab();
    picker_->queueCards("Td9d3c");
    raiseAndCall();
    spinUntil([&] { return tab_->isSolved() && tab_->activePostflopNode() != nullptr; });
    const auto flopBB = nodeAt(bar_->flopCollection(), 0);
    play(flopBB, "Check:0");
    ASSERT_EQ(bar_->flopCollection()->size(), 2);

    // The solves go away (a new preflop decision); a changed flop decision cannot move any solver back.
    tab_->onPrevFlopChange();
    LogCapture log;
    const QString bet = actionOfKind(*flopBB, "Bet:");
    waitForTask(flopBB->_onClickAt(bet));
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::err, "failed to move the solver back").size(), 1u);
    EXPECT_FALSE(flopBB->isPending);
    EXPECT_EQ(flopBB->pendingIndex, -1);
    EXPECT_FALSE(flopBB->selectedAction.has_value());
    EXPECT_EQ(bar_->flopCollection()->size(), 1);
    const ActionBarContent content = bar_->content();
    ASSERT_EQ(content.flopBlocks.size(), 1);
    EXPECT_TRUE(content.flopBlocks[0].view.buttonsEnabled);
}

TEST_F(ActionBarTest, ADisposedBarStopsItsFlowsAndTheTabLosesItsBoard) {
    makeTab();
    raiseAndCall();
    spinUntil([&] { return picker_->waitingCount() == 1; });

    LogCapture log;
    bar_->dispose();
    EXPECT_TRUE(bar_->isDisposed());
    EXPECT_TRUE(bar_->preflopCollection()->isEmpty());
    EXPECT_EQ(bar_->flopCollection(), nullptr);
    EXPECT_FALSE(tab_->preflopActiveNodes().has_value());
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "preflop widget dispose").size(), 1u);

    // The picker answers after the bar went away: nothing is solved.
    picker_->queueCards("Td9d3c");
    spinUntil([&] { return picker_->waitingCount() == 0; });
    runEventLoopFor(std::chrono::milliseconds(10));
    EXPECT_EQ(tab_->stage, TableStage::Preflop);
    EXPECT_TRUE(tab_->flopCards().isEmpty());
    EXPECT_EQ(tab_->directSolverProxy(), nullptr);
    EXPECT_EQ(bar_->flopCollection(), nullptr);
}

// A cache folder holding one solved flop of BB against the button, written by the solver itself.
class SimilarFlopTest : public ActionBarTest {
  protected:
    static inline const QString kCachedFlop = QStringLiteral("Td9d2c");

    void SetUp() override {
        ActionBarTest::SetUp();
        ASSERT_TRUE(cacheRoot_.isValid());
        waitForTask(PresolvedFlop::setFlopCacheRootDir(cacheRoot_.path()));
        PresolvedFlop::clearCachePresovledFlops();
        // The situation of the tab's line (BU opens, BB calls), in the folder of the game it makes now.
        const PresolvedFlop situation = waitForTask(
            PresolvedFlop::withCurrentGame(PresolvedFlop(false, 6, MatchType::Cash, kStack, TablePosition::BU, 0)));
        ASSERT_FALSE(situation.gameTag.isEmpty());
        const QString folder = waitForTask(PresolvedFlop::getPresolvedFlopCacheDir(situation, false));
        solutionPath_ = QDir(folder).filePath(kCachedFlop + ".bin");

        auto builder = std::make_shared<SolverBuilder>(builtApis());
        builder->setRange(TablePosition::BB, cachedBBRange());
        builder->setRange(TablePosition::BU, cachedUtgRange());
        builder->flopCards = CardItem::parseCardItems(kCachedFlop);
        builder->effectStack = kStack;
        builder->destPath = solutionPath_;
        const std::shared_ptr<Solver> solver = waitForTask(builder->build());
        waitForTask(solver->runSolver());
        waitForTask(solver->dispose());
        ASSERT_TRUE(QFile::exists(solutionPath_));

        QFile rangeFile(solutionPath_ + ".range");
        ASSERT_TRUE(rangeFile.open(QIODevice::WriteOnly));
        rangeFile.write(PresolvedFlop::formatPresolvedRangeText(cachedUtgRange(), cachedBBRange()).toUtf8());
    }

    void TearDown() override {
        PresolvedFlop::clearCachePresovledFlops();
        ActionBarTest::TearDown();
    }

    static QList<RangeCardFrequency> cachedUtgRange() {
        return RangeCardFrequency::createCardPairsFromStr("AA,KK,AQs");
    }
    static QList<RangeCardFrequency> cachedBBRange() {
        return RangeCardFrequency::createCardPairsFromStr("QQ,JJ,T9s");
    }

    QTemporaryDir cacheRoot_;
    QString solutionPath_;
};

TEST_F(SimilarFlopTest, TheFlopLineSwitchesToTheSimilarFlopAndBack) {
    makeTab();
    picker_->queueCards("Td9d3c");
    raiseAndCall();
    spinUntil([&] { return tab_->isSolved() && tab_->activePostflopNode() != nullptr; });
    ASSERT_TRUE(bar_->similarFlopResult().has_value());
    EXPECT_EQ(bar_->similarFlopResult()->path, solutionPath_);
    const QStringList ownRootActions = *tab_->currentActions();

    SimilarFlopBlockView block = bar_->similarFlopBlockView();
    EXPECT_EQ(block.presolvedName, kCachedFlop);
    EXPECT_EQ(block.useLabel, "Use presolved flop:" + kCachedFlop);
    EXPECT_FALSE(block.useChecked);
    EXPECT_FALSE(block.showSpinner);
    // The own solve is done, so the bar no longer shows the block.
    EXPECT_FALSE(bar_->content().similarFlopBlock.has_value());

    // To the cached flop: the flop line is BB against the button, the hero (out of position) is BB.
    waitForTask(bar_->changeUsePresolvedFlop(true));
    EXPECT_TRUE(tab_->usePresolvedFlop());
    ASSERT_NE(tab_->presolvedSolverProxy(), nullptr);
    EXPECT_TRUE(tab_->presolvedSolverProxy()->isSolved());
    EXPECT_EQ(bar_->getFlopActivePlayerPos(), (QList<TablePosition>{TablePosition::BB, TablePosition::BU}));
    const auto cachedBB = nodeAt(bar_->flopCollection(), 0);
    ASSERT_NE(cachedBB, nullptr);
    EXPECT_EQ(cachedBB->pos, TablePosition::BB);
    EXPECT_EQ(cachedBB->opponentPos, TablePosition::BU);
    EXPECT_EQ(cachedBB->heroPos, TablePosition::BB);
    EXPECT_EQ(tab_->activePostflopNode(), cachedBB);
    EXPECT_EQ(tab_->getSolver(), tab_->presolvedSolverProxy()->solver);
    EXPECT_EQ(*tab_->currentActions(), waitForTask(tab_->getSolver()->getCurrentActions()));
    // The table is the cached BB range's: T9s instead of the own 98s.
    EXPECT_FALSE(handsOfClass(*tab_->activeNodeDetails(), "T9s").isEmpty());
    EXPECT_TRUE(handsOfClass(*tab_->activeNodeDetails(), "98s").isEmpty());
    ActionBarContent content = bar_->content();
    ASSERT_TRUE(content.flopBlock.has_value());
    EXPECT_EQ(content.flopBlock->cards, (QList<std::optional<CardItem>>{card("Td"), card("9d"), card("2c")}));
    ASSERT_TRUE(content.similarFlopBlock.has_value());
    EXPECT_TRUE(content.similarFlopBlock->useChecked);
    EXPECT_FALSE(content.similarFlopBlock->showSpinner);

    // On the cached flop the turn picker leaves out the cached flop's cards.
    picker_->queueCards("4h");
    play(cachedBB, "Check:0");
    const auto cachedButton = nodeAt(bar_->flopCollection(), 1);
    spinUntil([&] { return tab_->activePostflopNode() == cachedButton; });
    play(cachedButton, "Check:0");
    spinUntil([&] { return nodeAt(bar_->turnCollection(), 0) != nullptr && tab_->turnCard().has_value(); });
    ASSERT_EQ(picker_->requests().size(), 2);
    EXPECT_EQ(picker_->requests()[1].excludedCards, (QList<CardItem>{card("Td"), card("9d"), card("2c")}));

    // Back to the own solve: BB against BU again, at the own root.
    waitForTask(bar_->changeUsePresolvedFlop(false));
    EXPECT_FALSE(tab_->usePresolvedFlop());
    EXPECT_EQ(tab_->presolvedSolverProxy(), nullptr);
    EXPECT_EQ(tab_->stage, TableStage::Flop);
    EXPECT_FALSE(tab_->turnCard().has_value());
    const auto ownBB = nodeAt(bar_->flopCollection(), 0);
    EXPECT_EQ(ownBB->opponentPos, TablePosition::BU);
    EXPECT_EQ(tab_->activePostflopNode(), ownBB);
    EXPECT_EQ(*tab_->currentActions(), ownRootActions);
    EXPECT_FALSE(handsOfClass(*tab_->activeNodeDetails(), "98s").isEmpty());
    EXPECT_EQ(bar_->strategyCache().size(), 1u);
}

TEST_F(SimilarFlopTest, ChangingTheSelectionQueriesAgain) {
    makeTab();
    picker_->queueCards("Td9d3c");
    raiseAndCall();
    spinUntil([&] { return tab_->isSolved() && tab_->activePostflopNode() != nullptr; });
    // The boxes start from the line: a single-raised pot of the big blind against the button.
    EXPECT_TRUE(tab_->singleRaisePot);
    EXPECT_FALSE(tab_->bbVsUtg);
    waitForTask(bar_->changeUsePresolvedFlop(true));
    ASSERT_TRUE(tab_->usePresolvedFlop());
    const std::shared_ptr<SolverProxy> buRunner = tab_->presolvedSolverProxy();

    // "BB vs UTG": the query runs again and finds nothing cached; the tab goes back to its own solve.
    bar_->changeBbVsUtg(true);
    EXPECT_TRUE(bar_->similarFlopBlockView().bbVsUtg);
    spinUntil([&] { return !tab_->usePresolvedFlop() && bar_->similarFlopResult() && bar_->similarFlopResult()->path.isEmpty(); });
    EXPECT_TRUE(buRunner->isDisposed);
    EXPECT_EQ(bar_->getFlopActivePlayerPos(), (QList<TablePosition>{TablePosition::BB, TablePosition::BU}));

    // Back to "BB vs Button": the query finds the cached flop again.
    bar_->changeBbVsUtg(false);
    spinUntil([&] { return bar_->similarFlopResult() && bar_->similarFlopResult()->path == solutionPath_; });

    // "3Bet Pot": nothing cached for it.
    bar_->changeSingleRaisePot(false);
    EXPECT_FALSE(bar_->similarFlopBlockView().singleRaisePot);
    spinUntil([&] { return bar_->similarFlopResult() && bar_->similarFlopResult()->path.isEmpty(); });
    EXPECT_FALSE(tab_->usePresolvedFlop());
}

}  // namespace
