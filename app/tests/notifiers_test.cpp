/*
 * Tests the process-wide change notifiers and the redraw coalescing that is used with them.
 * Watching or reading a notifier yields a member that counts changes from zero and goes away with
 * its last holder, so a test leaves no count behind once its watches are gone. CoalescedRefresh
 * sits between a watch and a redraw: its requester serves as the watch callback, and the redraw
 * itself runs in the next turn of the event loop with the value current at that time.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>
#include <sstream>
#include <vector>

#include "CoalescedRefresh.h"
#include "StateNotifys.h"
#include "utils/log.h"

namespace {

// Runs what the event loop has queued so far: one turn of the loop for the refreshes scheduled before.
void runOneLoopTurn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Records the info-level messages of the process-wide logger while it lives.
class InfoLog {
  public:
    // Members are initialised in the order of their declaration, so logger_ is set before the
    // sinks and level are saved from it.
    InfoLog() : logger_(getLogger()), savedSinks_(logger_->sinks()), savedLevel_(logger_->level()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        // Prints the bare message, so text() holds no stamps or levels.
        sink->set_pattern("%v");
        logger_->sinks() = {sink};
        logger_->set_level(spdlog::level::info);
    }
    // The logger outlives this object, and the temporary sink writes into stream_ by reference, so
    // the sink has to be taken out before stream_ is destroyed.
    ~InfoLog() {
        logger_->sinks() = savedSinks_;
        logger_->set_level(savedLevel_);
    }
    std::string text() const { return stream_.str(); }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> logger_;
    std::vector<spdlog::sink_ptr> savedSinks_;
    spdlog::level::level_enum savedLevel_;
};

TEST(NotifiersTest, CounterNotifiersCountEveryChangeAndTellTheirWatchers) {
    int randomCalls = 0;
    int commonCalls = 0;
    Watch<RandomNotify> random = randomNotifier().watch([&] { ++randomCalls; });
    Watch<CommonChangeNotify> common = commonChangeNotifier().watch([&] { ++commonCalls; });

    // The watch keeps the member alive between the reads, so both changes add to the same count.
    randomNotifier().read()->onChange();
    randomNotifier().read()->onChange();
    commonChangeNotifier().read()->onChange();

    EXPECT_EQ(random->value(), 2);
    EXPECT_EQ(randomCalls, 2);
    EXPECT_EQ(common->value(), 1);
    EXPECT_EQ(commonCalls, 1);
}

TEST(NotifiersTest, AreaStateChangesCarryANewChangeCount) {
    Watch<ActionAreaStateNotify> watch = areaStateListener().watch("tab-1", {});
    // A copy, so it keeps the old count for the comparison after the change.
    const ActionAreaState before = watch->value();

    areaStateListener().read("tab-1")->increaseChange();

    EXPECT_EQ(before, ActionAreaState{0});
    EXPECT_EQ(watch->value(), ActionAreaState{1});
    EXPECT_NE(watch->value(), before);
}

TEST(NotifiersTest, KeyedMembersAreIndependentPerTab) {
    int callsA = 0;
    int callsB = 0;
    Watch<PostFlopNotify> a = postflopNotifier().watch("tab-a", [&] { ++callsA; });
    Watch<PostFlopNotify> b = postflopNotifier().watch("tab-b", [&] { ++callsB; });

    postflopNotifier().read("tab-a")->onChange();
    postflopNotifier().read("tab-a")->onChange();

    EXPECT_EQ(a->value(), 2);
    EXPECT_EQ(b->value(), 0);
    EXPECT_EQ(callsA, 2);
    EXPECT_EQ(callsB, 0);
    // Compares addresses: a read gives the very object that the watch holds.
    EXPECT_EQ(postflopNotifier().read("tab-a").get(), &a.holder());
}

TEST(NotifiersTest, MemberIsReleasedWhenTheLastWatcherGoesAndStartsAgainAtZero) {
    {
        Watch<PostFlopNotify> first = postflopNotifier().watch("tab-r", {});
        Watch<PostFlopNotify> second = postflopNotifier().watch("tab-r", {});
        postflopNotifier().read("tab-r")->onChange();
        first.reset();
        EXPECT_TRUE(postflopNotifier().contains("tab-r")) << "one watcher is still there";
        EXPECT_EQ(second->value(), 1);
    }
    EXPECT_FALSE(postflopNotifier().contains("tab-r"));

    Watch<PostFlopNotify> again = postflopNotifier().watch("tab-r", {});
    // The released member stood at 1, so 0 proves that a new one was made.
    EXPECT_EQ(again->value(), 0);
}

TEST(NotifiersTest, GlobalNotifierIsReleasedWithoutWatchersAndStartsAgainAtZero) {
    {
        Watch<RandomNotify> watch = randomNotifier().watch({});
        randomNotifier().read()->onChange();
        EXPECT_EQ(watch->value(), 1);
    }
    EXPECT_FALSE(randomNotifier().exists());
    // A read without a watcher makes a fresh holder that lives only as long as the read.
    EXPECT_EQ(randomNotifier().read()->value(), 0);
    EXPECT_FALSE(randomNotifier().exists());
}

TEST(NotifiersTest, WatcherMayLetGoOfTheLastReferenceWhileBeingTold) {
    // Declared ahead of its callback, which captures it by reference and resets it during its own
    // call.
    Watch<PostFlopNotify> watch;
    int calls = 0;
    watch = postflopNotifier().watch("tab-drop", [&] {
        ++calls;
        watch.reset();
    });

    // Only the watch holds the member: the callback drops the last reference during the notification.
    PostFlopNotify* member = &watch.holder();
    // Called through a plain pointer, because a read() here would hold a reference of its own and
    // the callback's would no longer be the last.
    member->onChange();

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(postflopNotifier().contains("tab-drop"));
}

TEST(NotifiersTest, DisposingATabsAreaStateListenerIsLogged) {
    // Set up outside the block so that it is still recording when the watch goes and the disposal
    // is logged.
    InfoLog log;
    {
        Watch<ActionAreaStateNotify> watch = areaStateListener().watch("1700000000123456", {});
        EXPECT_EQ(log.text().find("dispose areaStateListener"), std::string::npos);
    }
    EXPECT_NE(log.text().find("dispose areaStateListener, tab id:1700000000123456"), std::string::npos)
        << log.text();
}

TEST(NotifiersTest, ChangesInOneLoopTurnRedrawOnceWithTheLatestValueAndOnlyThatTab) {
    std::vector<int> redrawsA;
    std::vector<int> redrawsB;
    // Declared empty because each side needs the other: the redraws read the watches, and the
    // watches are made with the refreshes' requesters.
    Watch<PostFlopNotify> a;
    Watch<PostFlopNotify> b;
    CoalescedRefresh refreshA([&] { redrawsA.push_back(a->value()); });
    CoalescedRefresh refreshB([&] { redrawsB.push_back(b->value()); });
    a = postflopNotifier().watch("tab-c1", refreshA.requester());
    b = postflopNotifier().watch("tab-c2", refreshB.requester());

    postflopNotifier().read("tab-c1")->onChange();
    postflopNotifier().read("tab-c1")->onChange();
    EXPECT_TRUE(redrawsA.empty()) << "the redraw waits for the next turn of the loop";

    runOneLoopTurn();
    // Two changes give one redraw, and it sees 2 because the value is read when the redraw runs,
    // not when it is requested.
    EXPECT_EQ(redrawsA, std::vector<int>{2});
    EXPECT_TRUE(redrawsB.empty());

    postflopNotifier().read("tab-c1")->onChange();
    runOneLoopTurn();
    EXPECT_EQ(redrawsA, (std::vector<int>{2, 3})) << "a later turn redraws again";
}

TEST(NotifiersTest, DestroyedRefreshDropsItsScheduledRedraw) {
    int redraws = 0;
    auto refresh = std::make_unique<CoalescedRefresh>([&] { ++redraws; });
    refresh->request();
    EXPECT_TRUE(refresh->isPending());
    // The redraw is already scheduled at this point; the loop turn that follows is where a
    // leftover call would show up in the count.
    refresh.reset();

    runOneLoopTurn();

    EXPECT_EQ(redraws, 0);
}

}  // namespace
