#pragma once

// Shared by the tab state and action line tests: a screen context that records its messages, a preflop
// line that reports the seats reaching the flop, and a fixture with a temporary settings store and a range
// library made of a few small user range files, so that the real libnatives solves a tab's flop quickly.

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "ActionNodeCollection.h"
#include "PreflopActionNode.h"
#include "model/HeroPreflopStrategy.h"
#include "model/RangePaths.h"
#include "model/ScreenContext.h"
#include "model/TabData.h"
#include "model_test_support.h"
#include "solver_test_support.h"
#include "temp_range_library.h"

class RecordingScreen : public ScreenContext {
  public:
    bool isShown() const override { return shown; }
    void showMessage(const QString& text) override { messages.append(text); }

    bool shown = true;
    QStringList messages;
};

// Clicks the seats' latest nodes on a fresh preflop line of the tab and hands the nodes that finished the
// line to the tab, as the action-line controller does. Steps are "BU:R", "BB:C" (F, C, R, A).
inline std::shared_ptr<ActionNodeCollection> playPreflop(const std::shared_ptr<TabData>& tab,
                                                         const QStringList& steps) {
    auto line = (tab->maxPlayerCount() == 9 ? ActionNodeCollection::max9 : ActionNodeCollection::max6)(
        tab, nullptr, nullptr, tab->heroPos(), nullptr,
        [tab](bool finished, const std::optional<ActionNodeList>& nodes) {
            if (finished) {
                tab->setPreflopActiveNodes(ActionNodeCollection::nodesAs<PrelopActionNode>(*nodes));
            } else {
                tab->resetFlop();
            }
        },
        nullptr);
    const auto head = std::static_pointer_cast<PrelopActionNode>(line->head());
    for (const QString& step : steps) {
        const auto node = head->_getLastNodeByPos(*enumFromName<TablePosition>(step.section(u':', 0, 0)));
        const QChar action = step.back();
        if (action == u'F') {
            node->doFold();
        } else if (action == u'C') {
            node->doCall();
        } else if (action == u'R') {
            node->doRaise();
        } else {
            node->doAllin();
        }
    }
    return line;
}

// Runs the event loop until the condition holds (or a generous limit passes, which the caller's checks then
// report).
inline void spinUntil(const std::function<bool()>& condition) {
    waitForTask([](std::function<bool()> done) -> QCoro::Task<void> {
        for (int i = 0; i < 6000 && !done(); ++i) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
        }
    }(condition));
}

// A temporary settings store (one solver thread, a loose target) and a range library read from user range
// files in a temporary documents folder. The small stacks keep the flop trees small.
class TabSolveTest : public testing::Test {
  protected:
    void SetUp() override {
        builtApis();
        ASSERT_TRUE(library_.isValid());
        waitForTask(Setting::instance().setMaxSolveThreadNumber(1));
        waitForTask(Setting::instance().setTargetExploitability(0.02));
    }

    // Writes a user range file ("Cash_10BB_6Max/BU_RFI.yaml").
    static void writeRange(const QString& relativePath, const QList<RangeCardFrequency>& records) {
        TempRangeLibrary::writeUserRange(relativePath, records);
    }

    // BU opens AA, KK; BB calls or raises QQ to TT: the ranges of a BU raise, BB call hand.
    void writeHeadsUpRanges(const QString& folder) const {
        writeRange(folder + "/BU_RFI.yaml", RangeCardFrequency::createCardPairsFromStr("AA,KK"));
        writeRange(folder + "/BB_FaceRFI_from_BU.yaml", bbCallingRange());
    }

    // A calling range with two classes that never call (a pure 3-bet and a pure fold).
    static QList<RangeCardFrequency> bbCallingRange() {
        return {RangeCardFrequency(handClass("QQ"), 0, 100, 0, 0),
                RangeCardFrequency(handClass("JJ"), 40, 60, 0, 0),
                RangeCardFrequency(handClass("TT"), 100, 0, 0, 0),
                RangeCardFrequency(handClass("99"), 0, 0, 100, 0)};
    }

    static void loadLibrary() { waitForTask(HeroPreflopStrategy::initPreflopRanges(true)); }

    // A loaded library and a 6-seat tab, hero BB with the given stack, after BU raise, BB call.
    std::shared_ptr<TabData> headsUpTab(int maxBB = 10, MatchType matchType = MatchType::Cash) {
        loadLibrary();
        auto tab = TabData::fromNum();
        tab->setMatchType(matchType);
        tab->setMaxBB(maxBB);
        tab->setHero(TablePosition::BB);
        preflopLine_ = playPreflop(tab, {"BU:R", "BB:C"});
        return tab;
    }

    TempSettings settings_;
    TempRangeLibrary library_;
    std::shared_ptr<ActionNodeCollection> preflopLine_;
};
