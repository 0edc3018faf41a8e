// The preflop action line: buttons, answer nodes, folds, limps, all-ins, the raise cap, the stage and villain
// of each node and what the line reports when it is finished, on 6-seat and 9-seat tables.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "ActionNodeCollection.h"
#include "PreflopActionNode.h"
#include "model/HeroPreflopStrategy.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "model_test_support.h"

namespace {

// Joins the seats in the order reported. A missing list and an empty one both give an empty
// string, so a test cannot tell them apart through this text.
QString seatsOf(const std::optional<ActionNodeList>& nodes) {
    QStringList seats;
    for (const auto& node : nodes.value_or(ActionNodeList())) {
        seats.append(name(node->pos));
    }
    return seats.join(u',');
}

// A preflop line on a fresh tab, with the callbacks recorded.
class PreflopLine {
  public:
    // The callbacks capture this, so the object has to stay where it was built for as long as the
    // line can call them. The line is made in the constructor body, after the members below are
    // ready, so a callback fired while it is being built would already have somewhere to write.
    PreflopLine(int seats, TablePosition hero) : tab(TabData::fromNum()) {
        auto onNew = [this](const std::shared_ptr<ActionNode>& node) {
            events.append("new:" + name(node->pos));
        };
        auto onRemove = [this](const std::shared_ptr<ActionNode>& node) {
            events.append("remove:" + name(node->pos));
        };
        auto onClick = [this](const std::shared_ptr<ActionNode>& node) {
            events.append("tap:" + name(node->pos));
        };
        // This report also comes while the hand is still open, with finished false. lastFinish
        // keeps just the latest report, while events records that one came and where it falls
        // among the other callbacks.
        auto onFinish = [this](bool finished, const std::optional<ActionNodeList>& nodes) {
            lastFinish = (finished ? "done:" : "open:") + seatsOf(nodes);
            events.append("finish");
        };
        auto onNotify = [this] { events.append("change"); };
        // Any seat count other than 6 gives the 9-seat line.
        line = seats == 6
                   ? ActionNodeCollection::max6(tab, onNew, onRemove, hero, onClick, onFinish, onNotify)
                   : ActionNodeCollection::max9(tab, onNew, onRemove, hero, onClick, onFinish, onNotify);
    }

    // The latest node of a seat.
    std::shared_ptr<PrelopActionNode> latest(TablePosition seat) const {
        // Once a seat has an answer node, that node is returned instead of its first one: after
        // UTG:R and BU:R, UTG means the "+UTG" node at the end. A seat that is not on the line
        // makes the lookup throw.
        return std::static_pointer_cast<PrelopActionNode>(line->head())->_getLastNodeByPos(seat);
    }

    // "BU:R" clicks Raise on BU's latest node; F, C, R, A are fold, call, raise and all-in.
    void click(const std::string& step) const {
        // Takes the text before the colon, so "UTG1:R" gives UTG1. It must be an exact
        // TablePosition name, because the optional is dereferenced without a check.
        const auto seat = enumFromName<TablePosition>(QString::fromStdString(step.substr(0, step.find(':'))));
        const auto node = latest(*seat);
        // The last character picks the action, and a letter outside these four clicks nothing.
        switch (step.back()) {
            case 'F':
                node->doFold();
                break;
            case 'C':
                node->doCall();
                break;
            case 'R':
                node->doRaise();
                break;
            case 'A':
                node->doAllin();
                break;
        }
    }

    // "UTG:R HJ:F ... +UTG:-": every node in list order, answer nodes marked with "+", "-" for no action.
    QString describe() const {
        QStringList parts;
        for (const auto& node : ActionNodeCollection::nodesAs<PrelopActionNode>(line->nodes())) {
            // One letter is enough because Fold, Call, Raise and Allin start differently.
            const QString action = node->action() ? name(*node->action()).left(1) : QStringLiteral("-");
            // A parent marks an answer node: it links back to the same seat's earlier decision.
            parts.append((node->parent() ? "+" : "") + name(node->pos) + ":" + action);
        }
        return parts.join(u' ');
    }

    std::shared_ptr<TabData> tab;
    std::shared_ptr<ActionNodeCollection> line;
    // Stays empty until the line makes its first report.
    QString lastFinish;
    QStringList events;
};

// "F,C,R,A" for the buttons a node offers.
QString buttonsOf(const PrelopActionNode& node) {
    // Keeps the order of availableActions(), so the tests check the order of the buttons as well
    // as which ones are there. The position matters, since clickButton() takes an index.
    QStringList letters;
    for (const PreflopActionType action : node.availableActions()) {
        letters.append(name(action).left(1));
    }
    return letters.join(u',');
}

// One hand: the clicks run in order on a new line and the checks come after the last click. The
// line and finish texts must match in full, while stages and buttons cover just the seats listed,
// so an empty list there checks nothing.
struct LineCase {
    const char* title;
    int seats;
    TablePosition hero;
    std::vector<std::string> clicks;
    const char* line;
    const char* finish;
    // "SEAT=Stage/Villain" of the seats' latest nodes ("-" for no villain).
    std::vector<std::string> stages;
    // "SEAT=F,C,R,A" for the buttons of the seats' latest nodes.
    std::vector<std::string> buttons;
};

// GoogleTest finds this overload through the namespace of LineCase, so it must stay beside the
// type. Without it a failing case would be printed as raw bytes instead of its title.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.title;
}

class PreflopLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(PreflopLineTest, ClicksShapeTheLine) {
    const LineCase& c = GetParam();
    PreflopLine preflop(c.seats, c.hero);
    for (const std::string& step : c.clicks) {
        preflop.click(step);
    }
    // The full text also catches effects on seats nobody clicked. With BU:R alone, UTG, HJ and CO
    // must turn to F, while SB and BB must stay undecided.
    EXPECT_EQ(preflop.describe(), c.line);
    // The seat that raised last comes before the seats that still have to answer it: UTG:R then
    // BU:R gives "open:BU,UTG". After a called all-in the list holds the caller without the all-in
    // seat, so UTG:A then BB:C gives "done:BB".
    EXPECT_EQ(preflop.lastFinish, c.finish);
    for (const std::string& expected : c.stages) {
        const auto seat =
            *enumFromName<TablePosition>(QString::fromStdString(expected.substr(0, expected.find('='))));
        const auto node = preflop.latest(seat);
        const auto villain = node->getCurrentVallian();
        // Puts the actual values into the same form as the expected text, so that a failure shows
        // seat, stage and villain side by side.
        const QString actual = name(seat) + "=" + name(node->getCurrentStage()) + "/" +
                               (villain ? name(*villain) : QString("-"));
        EXPECT_EQ(actual.toStdString(), expected);
    }
    // Buttons depend on what the seat faces. UTG opening has F,R,A, but the small blind may also
    // call, which is a limp. After an all-in just F,C remain.
    for (const std::string& expected : c.buttons) {
        const auto seat =
            *enumFromName<TablePosition>(QString::fromStdString(expected.substr(0, expected.find('='))));
        EXPECT_EQ((name(seat) + "=" + buttonsOf(*preflop.latest(seat))).toStdString(), expected);
    }
}

using P = TablePosition;

// The stage follows the number of raises a node faces: one is FaceRFI, two Face3Bet, three
// Face4Bet, four Face5Bet. In the case with four raises BU faces three of them, so it shows
// Face4Bet and keeps its raise button, while SB behind it faces four and has F,C,A. Changing an
// earlier decision resets what follows: when BU folds its 3-bet, "+UTG" is removed, and SB and BB
// go back to undecided although BB had already called.
INSTANTIATE_TEST_SUITE_P(
    Lines, PreflopLineTest,
    testing::Values(LineCase{"a raise folds the seats before it and leaves the blinds open",
                             6,
                             P::BU,
                             {"BU:R"},
                             "UTG:F HJ:F CO:F BU:R SB:- BB:-",
                             "open:BU",
                             {"BU=RFI/-", "SB=FaceRFI/BU", "BB=FaceRFI/BU"},
                             {"UTG=F,R,A", "SB=F,C,R,A", "BB=F,C,R,A"}},
                    LineCase{"a call behind the raise folds the small blind and finishes heads-up",
                             6,
                             P::BU,
                             {"BU:R", "BB:C"},
                             "UTG:F HJ:F CO:F BU:R SB:F BB:C",
                             "done:BU,BB",
                             {"BB=FaceRFI/BU"},
                             {}},
                    LineCase{"a 3-bet appends an answer node for the first raiser",
                             6,
                             P::UTG,
                             {"UTG:R", "BU:R"},
                             "UTG:R HJ:F CO:F BU:R SB:- BB:- +UTG:-",
                             "open:BU,UTG",
                             {"UTG=Face3Bet/BU", "SB=Face3Bet/BU", "BU=FaceRFI/UTG"},
                             {"UTG=F,C,R,A"}},
                    LineCase{"folding the 3-bettor removes the answer node and clears the later seats",
                             6,
                             P::UTG,
                             {"UTG:R", "BU:R", "BB:C", "BU:F"},
                             "UTG:R HJ:F CO:F BU:F SB:- BB:-",
                             "open:UTG",
                             {"BB=FaceRFI/UTG"},
                             {}},
                    LineCase{"a seat that folded never answers a later raise",
                             6,
                             P::CO,
                             {"UTG:R", "HJ:F", "CO:R"},
                             "UTG:R HJ:F CO:R BU:- SB:- BB:- +UTG:-",
                             "open:CO,UTG",
                             {"UTG=Face3Bet/CO"},
                             {}},
                    LineCase{"a small blind limp leaves the big blind facing a limp without a call button",
                             6,
                             P::BB,
                             {"SB:C"},
                             "UTG:F HJ:F CO:F BU:F SB:C BB:-",
                             "open:SB",
                             {"SB=RFI/-", "BB=FaceLimp/SB"},
                             {"SB=F,C,R,A", "BB=F,R,A"}},
                    LineCase{"a raise over the limp makes the small blind answer",
                             6,
                             P::BB,
                             {"SB:C", "BB:R"},
                             "UTG:F HJ:F CO:F BU:F SB:C BB:R +SB:-",
                             "open:BB,SB",
                             {"SB=FaceRFI/BB"},
                             {"SB=F,C,R,A"}},
                    LineCase{"after an all-in the later seats only fold or call",
                             6,
                             P::BB,
                             {"UTG:A"},
                             "UTG:A HJ:- CO:- BU:- SB:- BB:-",
                             "open:UTG",
                             {"HJ=FaceAllin/UTG", "BB=FaceAllin/UTG"},
                             {"HJ=F,C", "BB=F,C"}},
                    LineCase{"a called all-in hands on only the caller",
                             6,
                             P::BB,
                             {"UTG:A", "BB:C"},
                             "UTG:A HJ:F CO:F BU:F SB:F BB:C",
                             "done:BB",
                             {"BB=FaceAllin/UTG"},
                             {}},
                    LineCase{"an all-in over a raise makes the raiser answer, and its call finishes the line",
                             6,
                             P::CO,
                             {"CO:R", "BU:A", "CO:C"},
                             "UTG:F HJ:F CO:R BU:A SB:F BB:F +CO:C",
                             "done:CO",
                             {"CO=FaceAllin/BU"},
                             {"CO=F,C"}},
                    LineCase{"four raises leave no raise button but the all-in",
                             6,
                             P::UTG,
                             {"UTG:R", "HJ:R", "CO:R", "BU:R"},
                             "UTG:R HJ:R CO:R BU:R SB:- BB:- +UTG:- +HJ:- +CO:-",
                             "open:BU,UTG,HJ,CO",
                             {"SB=Face5Bet/BU", "UTG=Face5Bet/BU", "CO=Face5Bet/BU", "BU=Face4Bet/CO"},
                             {"SB=F,C,A", "UTG=F,C,A", "BU=F,C,R,A"}},
                    LineCase{"a 9-seat raise and big blind call go heads-up",
                             9,
                             P::UTG1,
                             {"UTG1:R", "BB:C"},
                             "UTG:F UTG1:R UTG2:F LJ:F HJ:F CO:F BU:F SB:F BB:C",
                             "done:UTG1,BB",
                             {"BB=FaceRFI/UTG1", "UTG1=RFI/-"},
                             {}},
                    LineCase{"a 9-seat multiway pot keeps every caller and needs no answer",
                             9,
                             P::BU,
                             {"LJ:R", "BU:C", "BB:C"},
                             "UTG:F UTG1:F UTG2:F LJ:R HJ:F CO:F BU:C SB:F BB:C",
                             "done:LJ,BU,BB",
                             {"BU=FaceRFI/LJ", "BB=FaceRFI/LJ"},
                             {}}));

TEST(PreflopLineCallbacks, AClickReportsChangesInOrderAndARepeatedClickDoesNothing) {
    PreflopLine preflop(6, TablePosition::UTG);
    preflop.click("UTG:R");
    preflop.click("BU:R");
    // The raise first folds (no callback), then appends the answer node (change, new), then reports the
    // line, then the node's own change.
    EXPECT_EQ(preflop.events.join(u' ').toStdString(), "finish change change new:UTG finish change");

    // Emptied so that the next check sees the repeated click alone.
    preflop.events.clear();
    preflop.click("BU:R");
    EXPECT_TRUE(preflop.events.isEmpty());

    preflop.click("BU:C");  // no longer a raise: the answer node goes away, then the line reports
    // Removing reports the node before the change, the reverse of appending, where the change
    // comes first.
    EXPECT_EQ(preflop.events.join(u' ').toStdString(), "remove:UTG change finish change");
    // Still open because SB and BB have not decided; BU is now listed as a caller behind UTG's
    // raise.
    EXPECT_EQ(preflop.lastFinish, "open:UTG,BU");
}

TEST(PreflopLineNodes, TheHeroNodeAndItsPreviousDecisionAreFoundOnTheLine) {
    PreflopLine preflop(6, TablePosition::UTG);
    preflop.click("UTG:R");
    preflop.click("CO:R");
    // CO's raise over UTG's appended an answer node for UTG, so the tail is the hero's second
    // decision and its parent is the first.
    const auto hero = preflop.line->tail();
    const auto lastHero = std::static_pointer_cast<PrelopActionNode>(hero)->getLastHeroNode();
    ASSERT_NE(lastHero, nullptr);
    EXPECT_EQ(lastHero, preflop.latest(TablePosition::UTG));
    // Stops the test here on null, because the next lines read through the parent.
    ASSERT_NE(lastHero->parent(), nullptr);
    EXPECT_EQ(lastHero->parent()->action(), PreflopActionType::Raise);
    // The link runs both ways: the earlier decision must point to the very node that names it as
    // parent.
    EXPECT_EQ(lastHero->parent()->child(), lastHero);
    EXPECT_EQ(lastHero->getPrevActionVallian(), TablePosition::CO);

    // The hero here is BB and nobody has clicked. The search starts at the head, which is UTG's
    // node, and must still reach BB at the far end, so it cannot stop at the nodes before its
    // starting point.
    PreflopLine noHero(6, TablePosition::BB);
    EXPECT_EQ(std::static_pointer_cast<PrelopActionNode>(noHero.line->head())->getLastHeroNode(),
              noHero.latest(TablePosition::BB));
}

TEST(PreflopLineNodes, BlockViewShowsTheStageTheRaiseSizeAndTheChoice) {
    PreflopLine preflop(6, TablePosition::BU);
    // With one raise in front, BU has the four buttons fold, call, raise and all-in, which puts
    // Raise at index 2.
    preflop.click("UTG:R");
    const auto hero = preflop.latest(TablePosition::BU);
    ActionNodeBlockView view = hero->blockView();
    EXPECT_EQ(view.header, "BU (Hero) FaceRFI");
    EXPECT_TRUE(view.headerEmphasised);
    EXPECT_EQ(view.width, 130);
    // An assertion rather than an expectation, since buttons[2] is read below.
    ASSERT_EQ(view.buttons.size(), 4);
    // The expected size is asked from the strategy for the same seat, stage and raiser, so the
    // label check still holds if the default sizes change.
    const double size = HeroPreflopStrategy::getDefaultRaiseSize(TablePosition::BU, PreflopStage::FaceRFI,
                                                                 TablePosition::UTG);
    ASSERT_GT(size, 0);
    EXPECT_EQ(view.buttons[2].label, "Raise " + QString::number(size, 'f', 1));
    // Emphasis and selection are separate: Raise stands out before anything has been chosen, and
    // becomes selected only by the click below.
    EXPECT_TRUE(view.buttons[2].emphasised);
    EXPECT_FALSE(view.buttons[2].selected);

    hero->clickButton(2);
    EXPECT_EQ(hero->action(), PreflopActionType::Raise);
    // A new view is requested because the one above was taken before the click.
    EXPECT_TRUE(hero->blockView().buttons[2].selected);

    // BU's raise gave UTG an answer node, so the latest UTG node now faces a 3-bet. UTG is not the
    // hero, so its header and its raise button are plain.
    const ActionNodeBlockView other = preflop.latest(TablePosition::UTG)->blockView();
    EXPECT_EQ(other.header, "UTG Face3Bet");
    EXPECT_FALSE(other.headerEmphasised);
    EXPECT_FALSE(other.buttons[2].emphasised);

    preflop.events.clear();
    // Clicking the block itself just reports the tap: no change or finish event follows, unlike a
    // click on a button.
    preflop.latest(TablePosition::UTG)->clickBlock();
    EXPECT_EQ(preflop.events.join(u' ').toStdString(), "tap:UTG");
}

TEST(PreflopLineNodes, AMissingSeatFailsWithItsName) {
    PreflopLine preflop(6, TablePosition::BB);
    const auto head = std::static_pointer_cast<PrelopActionNode>(preflop.line->head());
    EXPECT_THROW(
        {
            try {
                // UTG1 exists at the 9-seat table but not on this 6-seat line.
                head->_getLastNodeByPos(TablePosition::UTG1);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "failed to find last node for pos:TablePosition.UTG1");
                // EXPECT_THROW checks the type but not the message, so the message is compared in
                // this handler and the exception is passed on. Without the rethrow the outer check
                // would see no exception and fail.
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
