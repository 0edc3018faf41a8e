// The tab state with the real libnatives: solving the flop of a heads-up hand, what is sent to the solver
// (the calling seat's range filter, the tournament rake), the missing-range message, dealing and playing,
// the runner replacement rule and the similar presolved flop.
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <csignal>

#include "model/PresolveQueue.h"
#include "model/PresolvedFlop.h"
#include "model/enum_text.h"
#include "tab_test_support.h"

namespace {

QString classesOf(const QList<RangeCardFrequency>* records) {
    QStringList texts;
    for (const RangeCardFrequency& record : records ? *records : QList<RangeCardFrequency>()) {
        texts.append(record.cardPair.toString());
    }
    return texts.join(u',');
}

const QList<CardItem> kFlop = CardItem::parseCardItems("Ts7c2d");

TEST_F(TabSolveTest, AHeadsUpFlopIsSolvedAndItsRootBecomesTheTabsDecision) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    auto screen = std::make_shared<RecordingScreen>();
    LogCapture log;

    ASSERT_TRUE(waitForTask(tab->setFlopCards(kFlop, screen)));
    EXPECT_TRUE(screen->messages.isEmpty());
    const std::shared_ptr<SolverProxy> runner = tab->directSolverProxy();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(tab->isSolved());
    EXPECT_TRUE(tab->isDirectSolved());
    EXPECT_EQ(tab->getSolver(), runner->solver);
    EXPECT_EQ(runner->builder->flopCards, kFlop);
    // The line's figures: the opener's 2.5 called on a 10 BB table leaves 5.5 in the pot and 7.5 behind.
    EXPECT_EQ(runner->builder->effectStack, 7.5);
    EXPECT_EQ(runner->flopCards, kFlop);
    EXPECT_EQ(tab->stage, TableStage::Flop);
    ASSERT_TRUE(tab->currentActions().has_value());
    EXPECT_EQ(*tab->currentActions(), waitForTask(runner->solver->getCurrentActions()));
    EXPECT_EQ(tab->potSize(), 55);
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "create solver:"),
              std::vector<std::string>{
                  ("create solver:" + tab->currentActions()->join(",") + ",potsize:55").toStdString()});

    // Check, check: the turn is next; dealing it moves the tab to the turn's first decision.
    EXPECT_TRUE(waitForTask(tab->playAction(0)));
    ASSERT_TRUE(tab->currentActions().has_value());
    EXPECT_TRUE(waitForTask(tab->playAction(0)));
    EXPECT_FALSE(tab->currentActions().has_value());
    EXPECT_EQ(tab->potSize(), 0);
    EXPECT_TRUE(waitForTask(tab->setTurnCards(CardItem::fromStr("5h"))));
    EXPECT_EQ(tab->stage, TableStage::Turn);
    EXPECT_EQ(tab->turnCard(), CardItem::fromStr("5h"));
    ASSERT_TRUE(tab->currentActions().has_value());
    EXPECT_TRUE(tab->currentActions()->first().startsWith("Check"));
    EXPECT_EQ(tab->potSize(), 55);
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "setTurnCards currentactions:").size(), 1u);
    // The same card on the same street is not dealt again.
    EXPECT_TRUE(waitForTask(tab->setTurnCards(CardItem::fromStr("5h"))));
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "setTurnCards currentactions:").size(), 1u);
}

// A working folder that cannot keep solved spots (a file where the cache's folder belongs, which holds
// as root too): the flop is solved all the same and the player is told that and why it is not kept.
TEST_F(TabSolveTest, AWorkingFolderThatCannotKeepTheSolveStillSolvesAndSaysWhy) {
    TempWorkingDir cwd;
    ASSERT_TRUE(QDir(cwd.path()).mkpath("flopcache"));
    {
        QFile blocker(cwd.filePath("flopcache/solved"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    auto screen = std::make_shared<RecordingScreen>();
    LogCapture log;
    ASSERT_TRUE(waitForTask(tab->setFlopCards(kFlop, screen)));
    EXPECT_TRUE(tab->isDirectSolved());
    ASSERT_TRUE(tab->currentActions().has_value());
    const QString message = "The solved spot is not kept: cannot write to the folder " +
                            cwd.filePath("flopcache/solved") + ": Not a directory";
    EXPECT_EQ(screen->messages, QStringList{message});
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::err, "the solved spot cannot be kept").size(), 1u);
    EXPECT_EQ(QDir(cwd.filePath("flopcache")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"solved"});
}

// The disk refuses the solved spot's file once the solve is done (a file-size limit on this process,
// SIGXFSZ ignored, so that the write fails with "File too large" as a full disk fails): the strategy reached
// stays on the tab to be walked, and the message names the file and the cause. Nothing is left behind.
TEST_F(TabSolveTest, ASolvedSpotWhoseFileCannotBeWrittenIsStillShownAndSaysWhy) {
    TempWorkingDir cwd;
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    auto screen = std::make_shared<RecordingScreen>();
    LogCapture log;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    rlimit limited = unlimited;
    limited.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool solved = waitForTask(tab->setFlopCards(kFlop, screen));
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(solved);
    EXPECT_TRUE(tab->isDirectSolved());
    ASSERT_TRUE(tab->currentActions().has_value());
    ASSERT_EQ(screen->messages.size(), 1) << screen->messages.join(u'\n').toStdString();
    const QString message = screen->messages.first();
    const QString solvedFolder = QFileInfo(cwd.filePath("flopcache/solved")).absoluteFilePath();
    EXPECT_TRUE(message.startsWith("The spot is solved, but its solution could not be kept: "
                                   "cannot write solution file: " + solvedFolder + "/"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("File too large")) << message.toStdString();
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::err, "the solved spot could not be kept").size(), 1u);
    EXPECT_TRUE(log.messagesStartingWith(spdlog::level::err, "failed to solve the flop").empty());
    EXPECT_TRUE(QDir(solvedFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The strategy reached is walked as any solve's: the first decision plays to the next.
    EXPECT_TRUE(waitForTask(tab->playAction(0)));
    ASSERT_TRUE(tab->currentActions().has_value());
    EXPECT_EQ(tab->getSolver(), tab->directSolverProxy()->solver);
}

TEST_F(TabSolveTest, ATabSolveAndAPresolveBuildRunTogetherEachWritingOnlyItsOwnFiles) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    QTemporaryDir cacheRoot;
    waitForTask(PresolvedFlop::setFlopCacheRootDir(cacheRoot.path()));

    // A build of the same situation (BB against BU, 10 BB) starts first and is still running when the tab
    // solves its flop.
    const auto queue = PresolveQueue::create(builtApis());
    const QStringList flops = {"AsKd2c", "7c6c5d", "Kh7d2c"};
    const auto build = waitForTask(PresolveQueue::createSnapshot(
        PresolvedFlop(true, 6, MatchType::Cash, 10, TablePosition::BU, 0), flops));
    queue->_addSnapshot(build);
    ASSERT_EQ(build->isBuilding, true);
    auto screen = std::make_shared<RecordingScreen>();
    ASSERT_TRUE(waitForTask(tab->setFlopCards(kFlop, screen)));
    EXPECT_TRUE(screen->messages.isEmpty());
    EXPECT_TRUE(tab->isDirectSolved());
    spinUntil([&] { return build->isSuccess.has_value(); });
    ASSERT_EQ(build->isSuccess, true);

    // The build wrote its flops' files and nothing else; the tab wrote nothing into the cache.
    QStringList expected;
    for (const QString& flop : flops) {
        expected << flop + ".bin" << flop + ".bin.range";
    }
    expected.sort();
    QStringList written;
    QDirIterator files(cacheRoot.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        EXPECT_EQ(file.absolutePath(), QFileInfo(build->cacheDir).absoluteFilePath());
        written << file.fileName();
    }
    written.sort();
    EXPECT_EQ(written, expected);
    // The tab still reads its own solve.
    EXPECT_EQ(tab->getSolver(), tab->directSolverProxy()->solver);
    EXPECT_EQ(tab->directSolverProxy()->flopCards, kFlop);
}

struct FilterCase {
    bool removeNeverCalling;
    const char* bbClasses;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << (c.removeNeverCalling ? "filter on" : "filter off");
}

class CallRangeFilterTest : public TabSolveTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(CallRangeFilterTest, TheCallersRangeLosesTheClassesItNeverCalls) {
    waitForTask(Setting::instance().setRemoveFullRaiseCardOnCallingPosition(GetParam().removeNeverCalling));
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    ASSERT_TRUE(waitForTask(tab->setFlopCards(kFlop, nullptr)));

    const auto& sent = tab->directSolverProxy()->builder->ranges;
    EXPECT_EQ(classesOf(sent.find(TablePosition::BB)), GetParam().bbClasses);
    EXPECT_EQ(classesOf(sent.find(TablePosition::BU)), "AA,KK");  // the raiser's range as it is
    // The library keeps the full range.
    const auto stored =
        tab->heroStrategy()->getRanges(PreflopStage::FaceRFI, TablePosition::BB, TablePosition::BU);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(classesOf(&*stored), "QQ,JJ,TT,99");
}

INSTANTIATE_TEST_SUITE_P(Filter, CallRangeFilterTest,
                         testing::Values(FilterCase{true, "QQ,JJ"}, FilterCase{false, "QQ,JJ,TT,99"}));

TEST_F(TabSolveTest, ATournamentTabSolvesWithoutRake) {
    writeHeadsUpRanges("MTT_10BB_6Max");
    auto tab = headsUpTab(10, MatchType::MTT);
    ASSERT_TRUE(waitForTask(tab->setFlopCards(kFlop, nullptr)));
    const auto& builder = *tab->directSolverProxy()->builder;
    EXPECT_TRUE(builder.rakeRate.setByCaller());
    EXPECT_EQ(builder.rakeRate.value(), 0);
    EXPECT_EQ(builder.rakeCap.value(), 0);

    writeHeadsUpRanges("Cash_10BB_6Max");
    auto cashTab = headsUpTab(10, MatchType::Cash);
    ASSERT_TRUE(waitForTask(cashTab->setFlopCards(kFlop, nullptr)));
    EXPECT_FALSE(cashTab->directSolverProxy()->builder->rakeRate.setByCaller());  // the settings' rake
}

TEST_F(TabSolveTest, AMissingRangeIsReportedWithTheSeatAndStageWhileTheScreenIsShown) {
    writeRange("Cash_10BB_6Max/BU_RFI.yaml", RangeCardFrequency::createCardPairsFromStr("AA,KK"));
    auto tab = headsUpTab();
    auto screen = std::make_shared<RecordingScreen>();

    EXPECT_FALSE(waitForTask(tab->setFlopCards(kFlop, screen)));
    EXPECT_EQ(screen->messages, QStringList{"Failed to get range for BB on stage:FaceRFI"});
    EXPECT_EQ(tab->directSolverProxy(), nullptr);

    screen->shown = false;
    EXPECT_FALSE(waitForTask(tab->setFlopCards(CardItem::parseCardItems("Ts7c3d"), screen)));
    EXPECT_EQ(screen->messages.size(), 1);
}

TEST_F(TabSolveTest, ASolveThatDoesNotFitIntoMemoryIsReportedWithTheLibrarysReason) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    auto screen = std::make_shared<RecordingScreen>();
    qputenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB", "0");
    const bool solved = waitForTask(tab->setFlopCards(kFlop, screen));
    qunsetenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB");

    EXPECT_FALSE(solved);
    EXPECT_FALSE(tab->isSolved());
    ASSERT_EQ(screen->messages.size(), 1);
    EXPECT_TRUE(screen->messages[0].startsWith("Solver failed: not enough memory for this solve: it needs "))
        << screen->messages[0].toStdString();
    EXPECT_TRUE(screen->messages[0].contains("the machine has 0.0 MB available"))
        << screen->messages[0].toStdString();

    // With the machine's memory the same flop solves.
    EXPECT_TRUE(waitForTask(tab->setFlopCards(kFlop, screen)));
    EXPECT_TRUE(tab->isSolved());
    EXPECT_EQ(screen->messages.size(), 1);
}

TEST_F(TabSolveTest, ASecondFlopReplacesTheFirstSolveWhichNeverWritesTheTab) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    LogCapture log;

    QCoro::Task<bool> first = tab->setFlopCards(kFlop, nullptr);
    spinUntil([&] { return tab->directSolverProxy() != nullptr; });
    const std::shared_ptr<SolverProxy> firstRunner = tab->directSolverProxy();
    ASSERT_NE(firstRunner, nullptr);
    ASSERT_TRUE(firstRunner->isRunning);  // still building or solving

    const QList<CardItem> secondFlop = CardItem::parseCardItems("9h8h3s");
    QCoro::Task<bool> second = tab->setFlopCards(secondFlop, nullptr);
    EXPECT_TRUE(firstRunner->isDisposed);
    EXPECT_NE(tab->directSolverProxy(), firstRunner);
    // The second solve starts only once the first one's cancelled run has returned.
    spinUntil([&] { return tab->directSolverProxy() != nullptr; });
    EXPECT_FALSE(firstRunner->isRunning);
    const std::shared_ptr<SolverProxy> secondRunner = tab->directSolverProxy();
    ASSERT_NE(secondRunner, firstRunner);

    EXPECT_TRUE(waitForTask(std::move(first)));
    // The first solve has returned: its runner let its solver go and the tab shows no decision of it.
    EXPECT_EQ(firstRunner->solver, nullptr);
    EXPECT_FALSE(firstRunner->isSolved());
    EXPECT_FALSE(firstRunner->currentActions.has_value());
    EXPECT_TRUE(waitForTask(std::move(second)));

    EXPECT_EQ(tab->directSolverProxy(), secondRunner);
    EXPECT_EQ(tab->flopCards(), secondFlop);
    EXPECT_EQ(secondRunner->builder->flopCards, secondFlop);
    ASSERT_TRUE(secondRunner->currentActions.has_value());
    EXPECT_EQ(tab->currentActions(), secondRunner->currentActions);
    // Only the second solve wrote the tab.
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "create solver:").size(), 1u);
}

TEST_F(TabSolveTest, APreflopChangeDuringTheSolveDropsIt) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    QCoro::Task<bool> solve = tab->setFlopCards(kFlop, nullptr);
    spinUntil([&] { return tab->directSolverProxy() != nullptr; });
    const std::shared_ptr<SolverProxy> runner = tab->directSolverProxy();
    ASSERT_NE(runner, nullptr);

    tab->onPrevFlopChange();
    EXPECT_EQ(tab->directSolverProxy(), nullptr);
    EXPECT_TRUE(waitForTask(std::move(solve)));
    EXPECT_TRUE(runner->isDisposed);
    EXPECT_EQ(runner->solver, nullptr);
    EXPECT_FALSE(tab->currentActions().has_value());
    EXPECT_FALSE(tab->isSolved());
}

TEST_F(TabSolveTest, TheHerosPreviousRangeIsTheRangeOfItsEarlierDecision) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    loadLibrary();
    auto tab = TabData::fromNum();
    tab->setMaxBB(10);
    tab->setHero(TablePosition::BU);
    auto line = playPreflop(tab, {"BU:R", "BB:R"});
    const auto answer = std::static_pointer_cast<PrelopActionNode>(line->tail());
    ASSERT_EQ(answer->pos, TablePosition::BU);
    tab->setPreflopStageAndVallianPos(answer, answer->getCurrentStage(), answer->getCurrentVallian());
    EXPECT_EQ(tab->preflopStage(), PreflopStage::Face3Bet);
    EXPECT_EQ(tab->villainPos(), TablePosition::BB);
    EXPECT_EQ(tab->heroStrategy()->stage(), PreflopStage::Face3Bet);
    const auto previous = tab->findCurrentHeroPreflopPrevRange();
    ASSERT_TRUE(previous.has_value());
    EXPECT_EQ(classesOf(&*previous), "AA,KK");

    tab->setPreflopStageAndVallianPos(answer->parent(), PreflopStage::RFI, std::nullopt);
    EXPECT_FALSE(tab->findCurrentHeroPreflopPrevRange().has_value());
}

TEST_F(TabSolveTest, TheSimilarCachedFlopIsFoundUsedAndLeftAgain) {
    writeHeadsUpRanges("Cash_10BB_6Max");
    auto tab = headsUpTab();
    ASSERT_TRUE(waitForTask(tab->setFlopCards(kFlop, nullptr)));
    const QStringList directActions = *tab->currentActions();
    EXPECT_TRUE(waitForTask(tab->querySimilarFlopboard()).path.isEmpty());  // nothing cached yet

    // Fill the cache as the presolve batch does: a solution file and its range file in a situation folder.
    // One class each keeps the 100-BB solve of the cached flop short.
    const QList<RangeCardFrequency> bbRange = RangeCardFrequency::createCardPairsFromStr("QQ");
    const QList<RangeCardFrequency> buRange = RangeCardFrequency::createCardPairsFromStr("AA");
    // The situation's folder is the one of the game its line makes now.
    const PresolvedFlop situation =
        waitForTask(PresolvedFlop::withCurrentGame(PresolvedFlop(false, 6, MatchType::Cash, 10, TablePosition::BU, 0)));
    ASSERT_FALSE(situation.gameTag.isEmpty());
    const QString folder = waitForTask(PresolvedFlop::getPresolvedFlopCacheDir(situation, false));
    const QString path = QDir(folder).filePath("Ts8c2d.bin");
    {
        auto builder = std::make_shared<SolverBuilder>(builtApis());
        builder->setRange(TablePosition::BB, bbRange).setRange(TablePosition::BU, buRange);
        builder->flopCards = CardItem::parseCardItems("Ts8c2d");
        builder->destPath = path;
        const auto solver = waitForTask(builder->build());
        waitForTask(solver->runSolver());
        waitForTask(solver->dispose());
        QFile rangeFile(path + ".range");
        ASSERT_TRUE(rangeFile.open(QIODevice::WriteOnly));
        rangeFile.write(PresolvedFlop::formatPresolvedRangeText(buRange, bbRange).toUtf8());
    }
    ASSERT_TRUE(QFile::exists(path));
    PresolvedFlop::clearCachePresovledFlops();

    tab->bbVsUtg = false;
    const SimilarFlopboard similar = waitForTask(tab->querySimilarFlopboard());
    ASSERT_EQ(similar.path, path);
    ASSERT_TRUE(similar.bbRanges.has_value());
    EXPECT_EQ(classesOf(&*similar.bbRanges), "QQ");
    EXPECT_EQ(classesOf(&*similar.ipRanges), "AA");

    EXPECT_TRUE(waitForTask(tab->setUsePresolvedFlop(true, CardItem::parseCardItems("Ts8c2d"), similar.path,
                                                     similar.bbRanges, similar.ipRanges)));
    EXPECT_TRUE(tab->usePresolvedFlop());
    EXPECT_TRUE(tab->isSolved());
    EXPECT_EQ(tab->getSolver(), tab->presolvedSolverProxy()->solver);
    EXPECT_EQ(tab->getCurrentHeroPos(), TablePosition::BB);
    EXPECT_TRUE(tab->getFlopReadableStr().startsWith(CardItem::fromStr("Ts").getReadableStr() + "," +
                                                     CardItem::fromStr("8c").getReadableStr()));
    ASSERT_TRUE(tab->currentActions().has_value());
    EXPECT_EQ(tab->currentActions(), tab->presolvedSolverProxy()->currentActions);

    EXPECT_TRUE(waitForTask(tab->setUsePresolvedFlop(false, {}, QString(), std::nullopt, std::nullopt)));
    EXPECT_FALSE(tab->usePresolvedFlop());
    EXPECT_EQ(tab->presolvedSolverProxy(), nullptr);
    EXPECT_EQ(tab->currentActions(), directActions);
    EXPECT_EQ(tab->getSolver(), tab->directSolverProxy()->solver);
}

}  // namespace
