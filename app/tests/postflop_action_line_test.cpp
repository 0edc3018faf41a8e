// The postflop action line over a tab solved by the real libnatives: when a street ends, how a changed
// decision cuts the line, what a node shows before and after the solve, and how a node recovers when the
// solver fails to move back or to play.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PostflopActionNode.h"
#include "model/enum_text.h"
#include "tab_test_support.h"

namespace {

// Deep enough for a bet that is not all-in, small enough for a quick solve.
constexpr int kStack = 20;

// A flop line of a solved heads-up tab (BB out of position against BU), with its reports recorded.
class PostflopLineTest : public TabSolveTest {
  protected:
    void SetUp() override {
        TabSolveTest::SetUp();
        writeHeadsUpRanges("Cash_20BB_6Max");
    }

    void solveFlop() {
        tab_ = headsUpTab(kStack);
        ASSERT_TRUE(waitForTask(tab_->setFlopCards(CardItem::parseCardItems("Ts7c2d"), screen_)));
        ASSERT_TRUE(tab_->isSolved());
    }

    std::shared_ptr<ActionNodeCollection> makeLine() {
        line_ = ActionNodeCollection::postflop(
            {TablePosition::BB, TablePosition::BU}, tab_,
            [this](const std::shared_ptr<PostFlopActionNode>& node) { pending_.append(name(node->pos)); },
            [this](std::shared_ptr<PostFlopActionNode> node) -> QCoro::Task<void> {
                movedBackWithNodes_.append(line_->size());
                if (failMoveBack_) {
                    failMoveBack_ = false;
                    throw std::runtime_error("replay refused");
                }
                // The node is the line's first one: its decision is the root.
                Q_UNUSED(node);
                QCoro::Task<void> toRoot = tab_->getSolver()->moveToRoot();
                co_await toRoot;
            },
            [this](const std::shared_ptr<ActionNode>& node) { events_.append("new:" + name(node->pos)); },
            [this](const std::shared_ptr<ActionNode>& node) { events_.append("remove:" + name(node->pos)); },
            tab_->getCurrentHeroPos(), nullptr,
            [this](bool finished, const std::optional<ActionNodeList>& nodes) {
                QStringList seats;
                for (const auto& node : nodes.value_or(ActionNodeList())) {
                    seats.append(name(node->pos));
                }
                finishes_.append((finished ? "done:" : "open:") + (nodes ? seats.join(u',') : QString("-")));
            },
            nullptr);
        return line_;
    }

    std::shared_ptr<PostFlopActionNode> tail() const {
        return std::static_pointer_cast<PostFlopActionNode>(line_->tail());
    }

    // The node's first action of a kind ("Check", "Bet", "Call", "Fold", "Allin"); the node is filled from
    // the tab as its block would be.
    static QString actionOf(PostFlopActionNode& node, const QString& kind) {
        node.fillFromTab();
        for (const QString& action : node.actions) {
            if (action.startsWith(kind)) {
                return action;
            }
        }
        ADD_FAILURE() << "no " << kind.toStdString() << " in " << node.actions.join(",").toStdString();
        return QString();
    }

    // The line's last node plays the first action of the kind and the play is waited for.
    void play(const QString& kind) {
        const auto node = tail();
        waitForTask(node->_onClickAt(actionOf(*node, kind)));
    }

    QString describe() const {
        QStringList parts;
        for (const auto& node : ActionNodeCollection::nodesAs<PostFlopActionNode>(line_->nodes())) {
            parts.append(name(node->pos) + ":" + node->selectedAction.value_or("-").section(u':', 0, 0));
        }
        return parts.join(u' ');
    }

    std::shared_ptr<RecordingScreen> screen_ = std::make_shared<RecordingScreen>();
    std::shared_ptr<TabData> tab_;
    std::shared_ptr<ActionNodeCollection> line_;
    QStringList pending_;
    QStringList finishes_;
    QStringList events_;
    QList<qsizetype> movedBackWithNodes_;
    bool failMoveBack_ = false;
};

struct StreetCase {
    const char* title;
    QStringList kinds;
    const char* line;
    QStringList finishes;
};

void PrintTo(const StreetCase& c, std::ostream* out) {
    *out << c.title;
}

class StreetEndTest : public PostflopLineTest, public testing::WithParamInterface<StreetCase> {};

TEST_P(StreetEndTest, TheStreetEndsOnACallACheckBehindOrAFold) {
    const StreetCase& c = GetParam();
    solveFlop();
    makeLine();
    for (const QString& kind : c.kinds) {
        play(kind);
    }
    EXPECT_EQ(describe().toStdString(), c.line);
    EXPECT_EQ(finishes_, c.finishes);
    // Every node that asked the opponent to act was reported as pending, and nothing is pending now.
    EXPECT_EQ(pending_.size(), line_->size() - 1);
    for (const auto& node : ActionNodeCollection::nodesAs<PostFlopActionNode>(line_->nodes())) {
        EXPECT_FALSE(node->isPending);
        EXPECT_EQ(node->pendingIndex, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streets, StreetEndTest,
    testing::Values(
        StreetCase{"check, check", {"Check", "Check"}, "BB:Check BU:Check", {"open:-", "done:BB,BU"}},
        StreetCase{"bet, call", {"Bet", "Call"}, "BB:Bet BU:Call", {"open:-", "done:BB,BU"}},
        StreetCase{"bet, fold", {"Bet", "Fold"}, "BB:Bet BU:Fold", {"open:-", "open:BB"}},
        StreetCase{"check, bet, call",
                   {"Check", "Bet", "Call"},
                   "BB:Check BU:Bet BB:Call",
                   {"open:-", "open:-", "done:BU,BB"}},
        StreetCase{"all-in, call", {"Allin", "Call"}, "BB:Allin BU:Call", {"open:-", "done:BB,BU"}}),
    [](const testing::TestParamInfo<StreetCase>& info) {
        return QString(info.param.title).remove(u',').replace(u' ', u'_').replace(u'-', u'_').toStdString();
    });

TEST_F(PostflopLineTest, ChangingAnEarlierDecisionCutsTheLineBeforeTheSolverMovesBack) {
    solveFlop();
    makeLine();
    play("Check");
    play("Bet");
    play("Call");
    ASSERT_EQ(line_->size(), 3);
    const auto first = std::static_pointer_cast<PostFlopActionNode>(line_->head());
    events_.clear();
    finishes_.clear();

    waitForTask(first->_onClickAt(actionOf(*first, "Bet")));

    EXPECT_EQ(movedBackWithNodes_, QList<qsizetype>{1});  // later nodes were gone before the move back
    EXPECT_EQ(events_.join(u' ').toStdString(), "remove:BB remove:BU new:BU");
    EXPECT_EQ(describe(), "BB:Bet BU:-");
    EXPECT_EQ(finishes_, QStringList{"open:-"});
    // The solver played the bet from the root: the tab now shows the answers to it.
    ASSERT_TRUE(tab_->currentActions().has_value());
    EXPECT_TRUE(tab_->currentActions()->first().startsWith("Fold"))
        << tab_->currentActions()->join(",").toStdString();
    EXPECT_FALSE(actionOf(*tail(), "Call").isEmpty());
}

TEST_F(PostflopLineTest, TheSelectedActionIsNotPlayedAgainAndButtonsRestWhilePending) {
    solveFlop();
    makeLine();
    const auto first = tail();
    first->fillFromTab();
    const int checkIndex = static_cast<int>(first->actions.indexOf(actionOf(*first, "Check")));
    const int betIndex = static_cast<int>(first->actions.indexOf(actionOf(*first, "Bet")));

    QCoro::Task<void> click = first->_onClickAt(first->actions[checkIndex]);
    ASSERT_TRUE(first->isPending);  // the solver is playing
    const ActionNodeBlockView pendingView = first->blockView();
    EXPECT_EQ(pendingView.pendingIndex, checkIndex);
    EXPECT_FALSE(pendingView.buttonsEnabled);
    first->clickButton(betIndex);  // ignored while pending
    EXPECT_EQ(first->selectedAction, first->actions[checkIndex]);
    waitForTask(std::move(click));
    ASSERT_EQ(line_->size(), 2);

    events_.clear();
    first->clickButton(checkIndex);  // the chosen action again
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_TRUE(movedBackWithNodes_.isEmpty());
    EXPECT_EQ(line_->size(), 2);
    EXPECT_TRUE(first->blockView().buttons[checkIndex].selected);
}

TEST_F(PostflopLineTest, ANodeWaitsForTheSolverThenShowsTheRootActions) {
    tab_ = headsUpTab(kStack);
    QCoro::Task<bool> solve = tab_->setFlopCards(CardItem::parseCardItems("Ts7c2d"), screen_);
    makeLine();
    const auto first = tail();
    EXPECT_EQ(first->pos, TablePosition::BB);
    EXPECT_EQ(first->opponentPos, TablePosition::BU);

    const ActionNodeBlockView waiting = first->blockView();
    EXPECT_EQ(waiting.header, "BB (Hero)");
    EXPECT_EQ(waiting.waitingText, "Waiting solver...");
    EXPECT_EQ(waiting.width, 200);
    EXPECT_TRUE(waiting.buttons.isEmpty());
    EXPECT_TRUE(first->actions.isEmpty());

    ASSERT_TRUE(waitForTask(std::move(solve)));
    tab_->setActivePostflopActionNode(first, std::nullopt, std::nullopt, tab_->currentActions(),
                                      tab_->potSize());
    const ActionNodeBlockView ready = first->blockView();
    EXPECT_EQ(first->actions, *tab_->currentActions());
    EXPECT_EQ(first->potSize, tab_->potSize());
    EXPECT_TRUE(ready.waitingText.isEmpty());
    ASSERT_EQ(ready.buttons.size(), first->actions.size());
    for (qsizetype i = 0; i < ready.buttons.size(); ++i) {
        EXPECT_EQ(ready.buttons[i].label, TabData::beatufyActionStr(first->actions[i], tab_->potSize()));
    }
    EXPECT_EQ(ready.width, first->actions.size() < 3 ? 100 : 160);
    EXPECT_EQ(ready.layout,
              first->actions.size() < 3 ? ActionButtonLayout::Column : ActionButtonLayout::TwoRows);
    EXPECT_TRUE(ready.activeBorder);
}

TEST_F(PostflopLineTest, AFailedMoveBackLeavesTheNodeUndecidedAndTheNextClickRecovers) {
    solveFlop();
    makeLine();
    play("Check");
    ASSERT_EQ(line_->size(), 2);
    const auto first = std::static_pointer_cast<PostFlopActionNode>(line_->head());
    finishes_.clear();
    LogCapture log;

    failMoveBack_ = true;
    waitForTask(first->_onClickAt(actionOf(*first, "Bet")));
    EXPECT_FALSE(first->isPending);
    EXPECT_EQ(first->pendingIndex, -1);
    EXPECT_FALSE(first->selectedAction.has_value());
    EXPECT_EQ(line_->size(), 1);
    EXPECT_EQ(finishes_, QStringList{"open:-"});
    EXPECT_EQ(
        log.messagesStartingWith(spdlog::level::err, "failed to move the solver back at act:Bet").size(), 1u);

    // Undecided, but the solver may stand anywhere: the next click moves it back first, then plays.
    waitForTask(first->_onClickAt(actionOf(*first, "Bet")));
    EXPECT_EQ(movedBackWithNodes_, (QList<qsizetype>{1, 1}));
    EXPECT_EQ(describe(), "BB:Bet BU:-");
    ASSERT_TRUE(tab_->currentActions().has_value());
    EXPECT_TRUE(tab_->currentActions()->first().startsWith("Fold"));
}

TEST_F(PostflopLineTest, AFailedPlayClearsThePendingStateAndKeepsTheLineUsable) {
    tab_ = headsUpTab(kStack);  // no flop chosen: the tab has no solver to play in
    makeLine();
    const auto first = tail();
    first->actions = {"Check:0", "Bet:7"};
    first->potSize = 20;
    LogCapture log;

    waitForTask(first->_onClickAt("Bet:7"));
    EXPECT_FALSE(first->isPending);
    EXPECT_EQ(first->pendingIndex, -1);
    EXPECT_FALSE(first->selectedAction.has_value());
    EXPECT_TRUE(first->blockView().buttonsEnabled);
    EXPECT_EQ(line_->size(), 1);
    EXPECT_EQ(finishes_, QStringList{"open:-"});
    const auto errors =
        log.messagesStartingWith(spdlog::level::err, "failed to play the action at act:Bet:7");
    EXPECT_EQ(errors.size(), 1u);

    // Once the flop is solved the same node plays, after moving the solver to its decision.
    ASSERT_TRUE(waitForTask(tab_->setFlopCards(CardItem::parseCardItems("Ts7c2d"), screen_)));
    first->actions.clear();
    waitForTask(first->_onClickAt(actionOf(*first, "Check")));
    EXPECT_EQ(movedBackWithNodes_, QList<qsizetype>{1});
    EXPECT_EQ(describe(), "BB:Check BU:-");
}

}  // namespace
