// The presolve build queue over the real libnatives and a range library of small user ranges: one row per
// situation, resuming, cancelling the running build, failures. Solves are tiny unless a test needs one
// that runs long enough to be cancelled.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/HeroPreflopStrategy.h"
#include "model/PresolveQueue.h"
#include "model/RangePaths.h"
#include "model_test_support.h"
#include "presolve_test_support.h"
#include "temp_range_library.h"

namespace {

// Each test gets its own settings, range library and queue. Finished flops arrive through the
// queue's callback and are collected in reports_, while the state of a whole build is read from
// its snapshot.
class PresolveQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(library_.isValid());
        // A short-stacked table, so that the game trees are small.
        for (const QString seat : {"UTG", "BU"}) {
            // Each opener needs a pair of files: for BU these are BB_FaceRFI_from_BU.yaml and
            // BU_RFI.yaml.
            writeUserRange("Cash_10BB_6Max", "BB_FaceRFI_from_" + seat + ".yaml", kTinyBBRange);
            writeUserRange("Cash_10BB_6Max", seat + "_RFI.yaml", kTinyIpRange);
        }
        // Loading has to come after the files are written, or the library would not contain them.
        waitForTask(HeroPreflopStrategy::initPreflopRanges());
        storeTinySolveSettings();
        // The listings are static and outlive a test, so one left by an earlier test would hide
        // the folders built here.
        PresolvedFlop::clearCachePresovledFlops();
        queue_ = PresolveQueue::create(builtApis());
        // All builds report into one list, so the cache folder is stored with each report to tell
        // them apart.
        queue_->onFlopFinished = [this](const BuildSnapshot& snapshot, const FlopBuildReport& report) {
            reports_.append({snapshot.cacheDir, report});
        };
    }

    void TearDown() override { PresolvedFlop::clearCachePresovledFlops(); }

    // The big blind calls the open with its tiny range; the other seats raise theirs.
    static void writeUserRange(const QString& folder, const QString& file, const QString& rangeText) {
        const QList<RangeCardFrequency> records = RangeCardFrequency::createCardPairsFromStr(rangeText);
        // The big blind faces an open, so its records are stored as calls; this is why the first
        // test compares with asCalls.
        TempRangeLibrary::writeUserRange(folder + "/" + file,
                                         file.startsWith(QLatin1String("BB_FaceRFI")) ? asCalls(records) : records);
    }

    // The defaults match the Cash_10BB_6Max folder written in SetUp; another stack or table size
    // has no ranges unless the test writes them.
    static std::shared_ptr<BuildSnapshot> snapshot(TablePosition ipPos, const QStringList& flops,
                                                   int maxBB = kTinyStack, int is3bet = 0,
                                                   bool isSubset = true, int maxPlayer = 6) {
        return waitForTask(PresolveQueue::createSnapshot(
            PresolvedFlop(isSubset, maxPlayer, MatchType::Cash, maxBB, ipPos, is3bet), flops));
    }

    // isSuccess stays empty until a build ends, whether well or badly. False means the guard time
    // ran out, so callers assert on the result.
    static bool waitUntilEnded(const std::shared_ptr<BuildSnapshot>& build) {
        return processEventsUntil([&] { return build->isSuccess.has_value(); });
    }

    // A folder of that name does not count, which matters where a test puts a folder in the
    // solution's place.
    static bool isFile(const std::shared_ptr<BuildSnapshot>& build, const QString& name) {
        return QFileInfo(QDir(build->cacheDir).filePath(name)).isFile();
    }

    // The outcomes reported for a build's flops, as "flop:outcome".
    QStringList outcomesOf(const std::shared_ptr<BuildSnapshot>& build) const {
        // Indexed by the numeric value of the outcome, so the order must follow the enum: value 0
        // reads "solved".
        static const char* names[] = {"solved", "cached", "cancelled", "failed"};
        QStringList outcomes;
        for (const auto& [cacheDir, report] : reports_) {
            // Builds of the same situation share a folder, so their reports cannot be told apart
            // here; clear reports_ between them.
            if (cacheDir == build->cacheDir) {
                outcomes.append(report.flop + u':' + names[static_cast<int>(report.outcome)]);
            }
        }
        return outcomes;
    }

    TempSettings settings_;
    TempRangeLibrary library_;
    std::shared_ptr<PresolveQueue> queue_;
    QList<std::pair<QString, FlopBuildReport>> reports_;
};

TEST_F(PresolveQueueTest, ABuildSolvesEveryFlopIntoItsSituationFolder) {
    const auto build = snapshot(TablePosition::UTG, {"AsKd2c", "7c6c5d"});
    // The folder of the situation's game: its name and the game's tag.
    EXPECT_TRUE(build->cacheDir.startsWith(QDir::current().filePath("flopcache/subsets/max6_10bb_cash_ip_utg_g")))
        << build->cacheDir.toStdString();
    queue_->_addSnapshot(build);
    ASSERT_TRUE(waitUntilEnded(build));

    EXPECT_EQ(build->isSuccess, true);
    EXPECT_EQ(build->isBuilding, false);
    EXPECT_EQ(build->progress, 1.0);
    EXPECT_TRUE(build->errorMessage.isEmpty());
    // Reports come in the order in which the flops were requested.
    EXPECT_EQ(outcomesOf(build), QStringList({"AsKd2c:solved", "7c6c5d:solved"}));
    EXPECT_EQ(queue_->currentSolver, nullptr);

    // What the build wrote is what the similar-flop search reads.
    const auto found = waitForTask(
        PresolvedFlop::findSimilarFlop(6, MatchType::Cash, kTinyStack, false, HeadUpMatch::BBvsUtg));
    ASSERT_NE(found, nullptr);
    // No eight-high flop was built, so the search falls back to flops of the same family and picks
    // 7c6c5d over AsKd2c.
    const auto similar = waitForTask(found->findSimilaryCard(CardItem::parseCardItems("8c7d5h")));
    ASSERT_TRUE(similar.has_value());
    EXPECT_EQ(similar->path, QDir(build->cacheDir).filePath("7c6c5d.bin"));
    EXPECT_EQ(similar->bbRange, asCalls(RangeCardFrequency::createCardPairsFromStr(kTinyBBRange)));
    EXPECT_EQ(similar->ipRange, RangeCardFrequency::createCardPairsFromStr(kTinyIpRange));
}

TEST_F(PresolveQueueTest, TheSameSituationGivesOneRowAndTheOtherTreeAnother) {
    // A table without ranges: each build ends at once, so only the rows matter here.
    const auto first = snapshot(TablePosition::UTG, {"AsKd2c"}, 37);
    queue_->_addSnapshot(first);
    // The flop list differs but the situation is the same, so this snapshot is dropped and its
    // extra flop is not merged into the first row.
    queue_->_addSnapshot(snapshot(TablePosition::UTG, {"7c6c5d", "AsKd2c"}, 37));
    ASSERT_EQ(queue_->buildList.size(), 1);
    // Compares pointers: the row is still the first snapshot, not an equal replacement.
    EXPECT_EQ(queue_->buildList.first(), first);

    const auto fullSet = snapshot(TablePosition::UTG, {"AsKd2c"}, 37, 0, false);
    queue_->_addSnapshot(fullSet);
    ASSERT_EQ(queue_->buildList.size(), 2);
    EXPECT_EQ(queue_->buildList.last(), fullSet);
    // Without ranges there is no game to tag, so the name ends at the seat, unlike the "_g" folder
    // of the first test.
    EXPECT_TRUE(fullSet->cacheDir.endsWith("flopcache/all/max6_37bb_cash_ip_utg"));
}

TEST_F(PresolveQueueTest, MissingRangesEndTheBuildWithTheirMessage) {
    // The first row has no ranges at 37 big blinds. The 3-bet rows fail although SetUp wrote an
    // RFI file for both seats at this stack. Messages are compared exactly, including the trailing
    // space.
    const struct {
        TablePosition ipPos;
        int maxBB;
        int is3bet;
        QString message;
    } cases[] = {
        {TablePosition::UTG, 37, 0, "Failed to find range for bb on facing rfi from UTG"},
        {TablePosition::BU, kTinyStack, 1, "Failed to find range for BU on RFI "},
        {TablePosition::UTG, kTinyStack, 1, "Failed to find range for UTG on RFI "},
    };
    for (const auto& c : cases) {
        const auto build = snapshot(c.ipPos, {"AsKd2c"}, c.maxBB, c.is3bet);
        queue_->_addSnapshot(build);
        // Read without waiting: a build with missing ranges has already ended when _addSnapshot
        // returns.
        EXPECT_EQ(build->isSuccess, false) << c.message.toStdString();
        EXPECT_EQ(build->errorMessage, c.message);
        // Still empty rather than false, because the build never started.
        EXPECT_FALSE(build->isBuilding.has_value());
        EXPECT_FALSE(isFile(build, "AsKd2c.bin"));
    }
}

TEST_F(PresolveQueueTest, AResumedBuildOnlySolvesMissingFlopsAndWritesMissingRangeFiles) {
    const auto first = snapshot(TablePosition::UTG, {"AsKd2c"});
    queue_->_addSnapshot(first);
    ASSERT_TRUE(waitUntilEnded(first));
    ASSERT_EQ(first->isSuccess, true);
    const QString solution = QDir(first->cacheDir).filePath("AsKd2c.bin");
    const QDateTime solvedAt = QFileInfo(solution).lastModified();
    // Leaves a solution without its range file, so the resumed build has to write the range
    // without solving again.
    ASSERT_TRUE(QFile::remove(solution + ".range"));

    // The ended row goes first: an equal row would keep the new build out.
    waitForTask(queue_->removeSnapshot(first));
    // Both builds use the same folder, so the old reports would show up in the outcomes of the new
    // one.
    reports_.clear();
    const auto resumed = snapshot(TablePosition::UTG, {"AsKd2c", "7c6c5d"});
    queue_->_addSnapshot(resumed);
    ASSERT_TRUE(waitUntilEnded(resumed));

    EXPECT_EQ(resumed->isSuccess, true);
    EXPECT_EQ(outcomesOf(resumed), QStringList({"AsKd2c:cached", "7c6c5d:solved"}));
    // An unchanged time shows that the solution was left alone and not solved to the same result
    // again.
    EXPECT_EQ(QFileInfo(solution).lastModified(), solvedAt);
    EXPECT_TRUE(isFile(resumed, "AsKd2c.bin.range"));
    EXPECT_TRUE(isFile(resumed, "7c6c5d.bin"));
    EXPECT_TRUE(isFile(resumed, "7c6c5d.bin.range"));
}

TEST_F(PresolveQueueTest, RemovingTheRunningBuildCancelsItsSolveAndStartsTheNext) {
    // A deep-stacked 9-seat table: with a target out of reach its solve runs until it is cancelled.
    writeUserRange("Cash_100BB_9Max", "BB_FaceRFI_from_UTG.yaml", kTinyBBRange);
    writeUserRange("Cash_100BB_9Max", "UTG_RFI.yaml", kTinyIpRange);
    // SetUp loaded the library before these files existed, so it is loaded again.
    waitForTask(HeroPreflopStrategy::initPreflopRanges(true));
    waitForTask(Setting::instance().setTargetExploitability(1e-9));

    const auto slow = snapshot(TablePosition::UTG, {"Kh7d2c", "AsKd2c"}, 100, 0, true, 9);
    queue_->_addSnapshot(slow);
    // Removing the row before a solver exists would not test the cancelling of a running solve.
    ASSERT_TRUE(processEventsUntil([&] { return queue_->currentSolver != nullptr; }));
    EXPECT_EQ(slow->isBuilding, true);

    // Flops built from now on stop at their first check again.
    storeTinySolveSettings();
    const LogCapture log;
    const auto next = snapshot(TablePosition::BU, {"AsKd2c"});
    queue_->_addSnapshot(next);
    // One build runs at a time; a waiting row has no building state yet.
    EXPECT_FALSE(next->isBuilding.has_value());
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "1 is building"),
              std::vector<std::string>{"1 is building"});

    waitForTask(queue_->removeSnapshot(slow));
    EXPECT_EQ(queue_->buildList, QList<std::shared_ptr<BuildSnapshot>>{next});
    EXPECT_TRUE(slow->isCancelled);
    // The next build is already running when the removal completes, while the cancelled one may
    // still be winding down and is waited for separately below.
    EXPECT_EQ(next->isBuilding, true);

    ASSERT_TRUE(waitUntilEnded(next));
    ASSERT_TRUE(waitUntilEnded(slow));
    EXPECT_EQ(next->isSuccess, true);
    EXPECT_EQ(slow->isSuccess, false);
    // The second flop has no report at all: cancelling ends the build without visiting the
    // remaining flops.
    EXPECT_EQ(outcomesOf(slow), QStringList({"Kh7d2c:cancelled"}));
    EXPECT_FALSE(isFile(slow, "Kh7d2c.bin"));
    // The range file is written before the solve and so survives the cancellation. Only the .bin
    // file marks a flop as done, which is why the build added again solves this one.
    EXPECT_TRUE(isFile(slow, "Kh7d2c.bin.range"));
    EXPECT_FALSE(isFile(slow, "AsKd2c.bin"));

    // Added again, the cancelled build solves the flop that was cut short.
    const auto again = snapshot(TablePosition::UTG, {"Kh7d2c"}, 100, 0, true, 9);
    queue_->_addSnapshot(again);
    ASSERT_TRUE(waitUntilEnded(again));
    EXPECT_EQ(again->isSuccess, true);
    EXPECT_TRUE(isFile(again, "Kh7d2c.bin"));
}

TEST_F(PresolveQueueTest, AFailingFlopFailsItsBuildButNotTheQueue) {
    // A folder where the solution file of Kh7d2c should go: the solve runs, saving it fails.
    const auto failing = snapshot(TablePosition::UTG, {"Kh7d2c", "AsKd2c"});
    // A folder under that name is not taken for a cached solution, so the flop is still solved and
    // the error comes only when saving.
    ASSERT_TRUE(QDir(failing->cacheDir).mkpath("Kh7d2c.bin"));
    const auto next = snapshot(TablePosition::BU, {"7c6c5d"});
    const ErrorLogCapture errors;
    queue_->_addSnapshot(failing);
    queue_->_addSnapshot(next);
    // Waiting for the second build is enough, since it starts only after the first has ended.
    ASSERT_TRUE(waitUntilEnded(next));

    EXPECT_EQ(failing->isSuccess, false);
    // One failed flop makes the whole build unsuccessful, even though AsKd2c is still solved after
    // it.
    EXPECT_EQ(failing->failedFlops, QStringList{"Kh7d2c"});
    EXPECT_TRUE(failing->errorMessage.contains("cannot write solution file"))
        << failing->errorMessage.toStdString();
    // The log entry and the row carry the same error text.
    EXPECT_EQ(errors.errorTextOf("failed to build presolved flop:Kh7d2c"),
              failing->errorMessage.toStdString());
    EXPECT_EQ(outcomesOf(failing), QStringList({"Kh7d2c:failed", "AsKd2c:solved"}));
    EXPECT_TRUE(isFile(failing, "AsKd2c.bin"));
    EXPECT_EQ(next->isSuccess, true);
    EXPECT_TRUE(isFile(next, "7c6c5d.bin"));
}

}  // namespace
