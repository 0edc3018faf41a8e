// SolverProxy over the real libnatives: build and run, the root tables, moves, the progress poll and
// dispose in every state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

#include "model/SolverProxy.h"
#include "model_test_support.h"
#include "solver_test_support.h"

namespace {

class SolverProxyTest : public testing::Test {
  protected:
    std::shared_ptr<SolverProxy> proxyFor(const Spot& spot) {
        return SolverProxy::create([this] { ++changes_; }, builderFor(spot, builtApis()),
                                   CardItem::parseCardItems(spot.board).mid(0, 3));
    }

    TempSettings settings_;
    int changes_ = 0;
};

TEST_F(SolverProxyTest, ASolvedProxyHoldsTheRootTablesOfTheSeatToAct) {
    auto proxy = proxyFor(riverSpot());
    EXPECT_FALSE(proxy->isSolved());
    EXPECT_GT(waitForTask(proxy->buildAndRun()), 0);
    EXPECT_TRUE(proxy->isSolved());
    EXPECT_FALSE(proxy->isRunning);

    waitForTask(proxy->initFlopSolverData());
    const QStringList rootActions = waitForTask(proxy->solver->getCurrentActions());
    ASSERT_TRUE(proxy->currentActions.has_value());
    EXPECT_EQ(*proxy->currentActions, rootActions);
    EXPECT_EQ(proxy->potSize, 200);  // 20 big blinds in tenths
    EXPECT_FALSE(proxy->getSolverInfo(TablePosition::BU).has_value());
    const std::optional<CurrentSolverInfo> info = proxy->getSolverInfo(TablePosition::BB);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->actions, rootActions);
    EXPECT_EQ(info->potSize, 200);
    ASSERT_EQ(info->allPosDetails.size(), 2u);
    EXPECT_EQ(info->allPosDetails.begin()->first, TablePosition::BB);

    const RangeDetails expected =
        waitForTask(proxy->solver->getCurrentActionFrequencyOfPos(TablePosition::BB));
    ASSERT_EQ(info->currentPosDetails.size(), expected.size());
    for (const auto& [cardPair, detail] : expected) {
        const RangeActionDetail* stored = info->currentPosDetails.find(cardPair);
        ASSERT_NE(stored, nullptr) << cardPair.toString().toStdString();
        EXPECT_EQ(stored->cardFrequency, detail.cardFrequency);
        EXPECT_EQ(stored->ev, detail.ev);
    }
    proxy->dispose();
    EXPECT_EQ(proxy->solver, nullptr);
}

TEST_F(SolverProxyTest, MovesRefreshTheTablesAndStopAtChanceAndTerminalNodes) {
    auto proxy = proxyFor(turnSpot());
    waitForTask(proxy->buildAndRun());
    waitForTask(proxy->initFlopSolverData());
    const CurrentSolverInfo rootInfo = *proxy->getSolverInfo(TablePosition::BB);

    // OOP checks: now IP is to act, and the OOP entry stays as it was.
    EXPECT_TRUE(waitForTask(proxy->playAction(0)));
    ASSERT_TRUE(proxy->currentActions.has_value());
    EXPECT_EQ(proxy->potSize, 200);  // 20 big blinds in tenths
    ASSERT_TRUE(proxy->getSolverInfo(TablePosition::BU).has_value());
    EXPECT_EQ(proxy->getSolverInfo(TablePosition::BB)->actions, rootInfo.actions);

    // IP checks behind: a card is next; nothing is current and the tables stay.
    const QStringList ipActions = proxy->getSolverInfo(TablePosition::BU)->actions;
    EXPECT_TRUE(waitForTask(proxy->playAction(0)));
    EXPECT_FALSE(proxy->currentActions.has_value());
    EXPECT_EQ(proxy->potSize, 0);
    EXPECT_EQ(proxy->getSolverInfo(TablePosition::BU)->actions, ipActions);
    EXPECT_EQ(proxy->infos.size(), 2u);

    // The river card: OOP to act again with fresh tables.
    EXPECT_TRUE(waitForTask(proxy->dealCard(CardItem::fromStr("7c"))));
    ASSERT_TRUE(proxy->currentActions.has_value());
    EXPECT_EQ(proxy->currentActions->first(), "Check:0");
    EXPECT_EQ(proxy->potSize, 200);  // 20 big blinds in tenths
    const CurrentSolverInfo riverInfo = *proxy->getSolverInfo(TablePosition::BB);
    for (const auto& entry : riverInfo.currentPosDetails) {
        for (const CardPairActionDetail& item : entry.second.cardItems) {
            EXPECT_FALSE(item.cardFreq.cardPair.toString().contains("7c"));
        }
    }

    // Check, check on the river ends the hand.
    waitForTask(proxy->playAction(0));
    waitForTask(proxy->playAction(0));
    EXPECT_FALSE(proxy->currentActions.has_value());
    EXPECT_EQ(proxy->potSize, 0);
    proxy->dispose();
}

TEST_F(SolverProxyTest, DisposeDuringTheBuildReleasesTheSolverAndSkipsTheRun) {
    auto proxy = proxyFor(riverSpot());
    QCoro::Task<double> run = proxy->buildAndRun();
    EXPECT_TRUE(proxy->isRunning);
    proxy->dispose();
    EXPECT_TRUE(proxy->isDisposed);
    EXPECT_EQ(waitForTask(std::move(run)), 0);
    EXPECT_EQ(proxy->solver, nullptr);
    EXPECT_FALSE(proxy->isRunning);
    EXPECT_FALSE(proxy->isSolved());
}

TEST_F(SolverProxyTest, DisposeDuringTheRunCancelsItThenReleasesTheSolver) {
    storeExactSolveSettings();  // all 1000 iterations: the run lasts long enough to be caught running
    auto proxy = proxyFor(turnSpot());
    bool disposedWhileRunning = false;
    auto task = [](std::shared_ptr<SolverProxy> p, bool& disposedWhileRunning) -> QCoro::Task<double> {
        QCoro::Task<double> run = p->buildAndRun();
        // Wait until the build has returned and the run is under way.
        while (!p->solver) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(0);
            co_await timer;
        }
        disposedWhileRunning = p->isRunning && !p->solver->solved();
        std::shared_ptr<Solver> solver = p->solver;
        p->dispose();
        const double result = co_await run;
        EXPECT_TRUE(solver->disposed());  // the solver went away once the run returned
        co_return result;
    }(proxy, disposedWhileRunning);
    waitForTask(std::move(task));
    EXPECT_TRUE(disposedWhileRunning);
    // The run was cancelled long before its 1000 iterations.
    ASSERT_TRUE(proxy->finalStatus.has_value());
    EXPECT_LT(proxy->finalStatus->iterations, 1000);
    EXPECT_FALSE(proxy->finalStatus->running);
    EXPECT_EQ(proxy->solver, nullptr);
    EXPECT_FALSE(proxy->isSolved());
}

TEST_F(SolverProxyTest, TheProgressPollRunsOnceASecondUntilStopped) {
    auto proxy = proxyFor(riverSpot());
    proxy->solver = waitForTask(proxy->builder->build());  // built, not yet run: progress 0

    EXPECT_EQ(proxy->getCurrentSolverProgress(), std::nullopt);
    QTimer* timer = proxy->progressTimer.get();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    proxy->getCurrentSolverProgress();
    EXPECT_EQ(proxy->progressTimer.get(), timer);  // one timer only

    runEventLoopFor(std::chrono::milliseconds(1300));
    EXPECT_GE(changes_, 1);
    EXPECT_EQ(proxy->lastProgress, std::nullopt);  // a reply of 0 reads as absent

    waitForTask(proxy->solver->runSolver());
    const int changesBefore = changes_;
    runEventLoopFor(std::chrono::milliseconds(1100));
    EXPECT_GT(changes_, changesBefore);
    EXPECT_EQ(proxy->getCurrentSolverProgress(), 1.0);

    proxy->stopSolverProgressTimer();
    EXPECT_EQ(proxy->progressTimer, nullptr);
    EXPECT_EQ(proxy->lastProgress, std::nullopt);
    proxy->dispose();
}

}  // namespace
