#pragma once

// Shared by the action-line bar tests: a 6-seat tab of small user ranges (BU opens four classes, BB calls
// four) at 30 big blinds, so that the real libnatives solves its flop in a second or two, a bar over it
// with a scripted card picker and a recording screen, and small helpers to click through its lines.

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "PreflopActionNode.h"
#include "scripted_card_picker.h"
#include "tab_test_support.h"

class ActionBarTest : public TabSolveTest {
  protected:
    static constexpr int kStack = 30;
    static inline const QString kRangeFolder = QStringLiteral("Cash_30BB_6Max");

    void SetUp() override {
        TabSolveTest::SetUp();
        // A loose target: the solves stop after a few iterations; the strategies only need to exist.
        waitForTask(Setting::instance().setTargetExploitability(0.25));
        writeRange(kRangeFolder + "/BU_RFI.yaml", buOpeningRange());
        writeRange(kRangeFolder + "/BB_FaceRFI_from_BU.yaml", bbCallingRange());
        loadLibrary();
    }

    static QList<RangeCardFrequency> buOpeningRange() {
        return RangeCardFrequency::createCardPairsFromStr("AA,KK,AKs,T9s");
    }
    static QList<RangeCardFrequency> bbCallingRange() {
        QList<RangeCardFrequency> range;
        for (const char* cls : {"QQ", "JJ", "AQs", "98s"}) {
            range.append(RangeCardFrequency(handClass(cls), 0, 100, 0, 0));
        }
        return range;
    }

    // A 6-seat cash tab at the test stack with the hero in the big blind, and its bar after the first
    // redraw.
    void makeTab() {
        tab_ = TabData::fromNum();
        tab_->setMaxBB(kStack);
        tab_->setHero(TablePosition::BB);
        bar_ = Max6PreflopActionNodeCollectionLogic::create(tab_, false, picker_, screen_);
        bar_->content();
    }

    // The seat's latest node on the preflop line.
    std::shared_ptr<PrelopActionNode> seat(TablePosition pos) const {
        const auto head = std::static_pointer_cast<PrelopActionNode>(bar_->preflopCollection()->head());
        return head->_getLastNodeByPos(pos);
    }

    // BU raises, BB calls: the line is finished with two seats, and the flop picker opens by itself.
    void raiseAndCall() {
        seat(TablePosition::BU)->doRaise();
        seat(TablePosition::BB)->doCall();
    }

    // The node at the index of a street line (none when the line is shorter or absent).
    static std::shared_ptr<PostFlopActionNode> nodeAt(const std::shared_ptr<ActionNodeCollection>& line,
                                                      qsizetype index) {
        if (!line || index >= line->size()) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<PostFlopActionNode>(line->nodes().at(index));
    }

    // The first of the node's actions that begins with the kind ("Bet:", "Allin:"), after a redraw has
    // filled the node's buttons.
    QString actionOfKind(PostFlopActionNode& node, const QString& kind) {
        bar_->content();
        for (const QString& action : node.actions) {
            if (action.startsWith(kind)) {
                return action;
            }
        }
        ADD_FAILURE() << "no " << kind.toStdString() << " among " << node.actions.join(",").toStdString();
        return {};
    }

    // A redraw (which fills the node's buttons from the tab), then the click, waited for.
    void play(const std::shared_ptr<PostFlopActionNode>& node, const QString& action) {
        ASSERT_NE(node, nullptr);
        bar_->content();
        ASSERT_TRUE(node->actions.contains(action)) << node->actions.join(",").toStdString();
        waitForTask(node->_onClickAt(action));
    }

    // The pot after a bet or call text ("Bet:7" puts 7 into the pot).
    static int amountOf(const QString& action) { return action.section(u':', 1).toInt(); }

    std::shared_ptr<ScriptedCardPicker> picker_ = std::make_shared<ScriptedCardPicker>();
    std::shared_ptr<RecordingScreen> screen_ = std::make_shared<RecordingScreen>();
    std::shared_ptr<TabData> tab_;
    std::shared_ptr<BaseActionNodeCollectionLogic> bar_;
};

// The classes of a table with the given hands' first card for one class ("98s" → the cards of its hands).
inline QStringList handsOfClass(const RangeDetails& details, const std::string& cls) {
    QStringList hands;
    if (const RangeActionDetail* detail = details.find(handClass(cls))) {
        for (const CardPairActionDetail& item : detail->cardItems) {
            hands.append(item.cardFreq.cardPair.toString());
        }
    }
    return hands;
}

// The messages of the "start to apply action:" lines, in order.
inline std::vector<std::string> appliedHistories(const LogCapture& log) {
    return log.messagesStartingWith(spdlog::level::info, "start to apply action:");
}
