// The tab state without a solve: naming, the setup setters with what they reset and announce, button
// labels of action texts, the hero's side on the flop, and the refusal to solve a hand that is not heads-up.
#include <gtest/gtest.h>

#include <functional>

#include "PostflopActionNode.h"
#include "model/enum_text.h"
#include "solver/SolverError.h"
#include "tab_test_support.h"

namespace {

// Counts the changes of one tab's postflop notifier while it lives.
class ChangeCounter {
  public:
    // The callback captures this, so a counter has to stay where it was built: a copy or a move
    // would leave the callback counting into the old object. Only changes announced under this
    // tab's id are watched.
    explicit ChangeCounter(const TabData& tab)
        : watch_(postflopNotifier().watch(tab.id, [this] { ++count; })) {}
    int count = 0;

  private:
    // Declared after count, so it is destroyed first and no callback can reach a counter that is
    // already gone.
    Watch<PostFlopNotify> watch_;
};

QList<CardItem> flop() {
    return {card("Ah"), card("Kd"), card("2c")};
}

TEST(TabDataTest, ANewTabHasTheInitialSetup) {
    auto tab = TabData::fromNum();
    EXPECT_EQ(tab->getName(), "Cash 6Max 100BB No.1");
    EXPECT_EQ(tab->randomNumber(), 0);
    // The first seat to act, with its own strategy object: the tab opens on an opening range.
    EXPECT_EQ(tab->heroPos(), TablePosition::UTG);
    EXPECT_EQ(tab->heroStrategy()->hero(), TablePosition::UTG);
    EXPECT_EQ(tab->stage, TableStage::Preflop);
    // toLongLong sets the flag to true only when the whole id reads as a number, so an empty id or
    // one with letters fails here.
    bool digits = false;
    tab->id.toLongLong(&digits);
    EXPECT_TRUE(digits) << tab->id.toStdString();

    tab->tabNo = 3;
    tab->setMatchType(MatchType::MTT);
    tab->setMaxPlayerCount(9);
    tab->setMaxBB(40);
    // The name follows the fields as they are now: the seat count, the stack and the tab number
    // changed above all show up in it.
    EXPECT_EQ(tab->getName(), "MTT 9Max 40BB No.3");
}

// One setter call together with the outcome expected of it. The tab it runs on has been filled
// beforehand, so that a reset has something to clear.
struct SetupCase {
    const char* title;
    std::function<void(TabData&)> change;
    bool rebuilds;
    // May be nullptr. An empty std::function converts to false, and the test then skips the extra
    // check.
    std::function<void(const TabData&)> check;
};

// GoogleTest finds this overload through the argument's namespace and prints the title when a case
// fails, since the struct holds functions that have no readable form.
void PrintTo(const SetupCase& c, std::ostream* out) {
    *out << c.title;
}

class TabSetupTest : public testing::TestWithParam<SetupCase> {};

TEST_P(TabSetupTest, ASetupChangeRebuildsThePreflopStateAndDropsTheBoard) {
    const SetupCase& c = GetParam();
    auto tab = TabData::fromNum();
    // Fixes the starting value of the switch, so that the last two cases differ in one thing:
    // setting false again changes nothing, setting true rebuilds.
    tab->setDuringBuildRange(false);
    // A tab with a preflop decision, seats that reached the flop, a flop and postflop tables.
    auto line = playPreflop(tab, {"BU:R", "SB:C", "BB:C"});
    ASSERT_EQ(tab->preflopActiveNodes()->size(), 3);
    // The tail is the big blind's call, the last action played. The static cast checks nothing at
    // run time, so the line must end in a preflop action.
    const auto bigBlind = std::static_pointer_cast<PrelopActionNode>(line->tail());
    tab->setPreflopStageAndVallianPos(bigBlind, PreflopStage::FaceRFI, TablePosition::BU);
    // Three players see this flop, so the call returns false without a solver, yet the cards and
    // the flop stage stay on the tab. That gives the test a board to lose without the time of a
    // solve.
    ASSERT_FALSE(waitForTask(tab->setFlopCards(flop(), nullptr)));
    // An empty list inside the optional still counts as a value, so has_value() below can tell a
    // reset from an untouched field.
    tab->flopFinishNodes = PostflopNodeList{};
    tab->setActivePostflopActionNode(nullptr, std::nullopt, std::nullopt, QStringList{"Check:0", "Bet:7"},
                                     20);
    // The row is empty, but its key makes the map non-empty, which is enough to notice that it was
    // cleared.
    tab->detailRows[TablePosition::BB] = {};
    tab->rangeToCopy = RangeListEntry{"Default Cash_100BB_6Max/BB_RFI", "assets/ranges/x.yaml"};
    const auto strategyBefore = tab->heroStrategy();

    // Created after the preparation, because steps such as setting the postflop actions announce
    // changes too and would spoil the expected count of zero.
    ChangeCounter changes(*tab);
    c.change(*tab);

    EXPECT_EQ(tab->heroStrategy() != strategyBefore, c.rebuilds);
    if (c.rebuilds) {
        // At least one announcement is required; the exact number is left open, as a setter may
        // pass through several steps that notify.
        EXPECT_GT(changes.count, 0);
        // A new tab has 0 here, and a rebuild draws a number from 1 to 99, so 0 means that none
        // has been drawn.
        EXPECT_GE(tab->randomNumber(), 1);
        EXPECT_LE(tab->randomNumber(), 99);
        EXPECT_EQ(tab->heroStrategy()->matchType(), tab->matchType());
        EXPECT_EQ(tab->heroStrategy()->maxBB(), tab->maxBB());
        EXPECT_EQ(tab->heroStrategy()->maxPlayer(), tab->maxPlayerCount());
        EXPECT_EQ(tab->heroStrategy()->hero(), tab->heroPos());
        EXPECT_EQ(tab->heroStrategy()->tag(), tab->tag());
        // The stage was FaceRFI before the change; the new strategy starts again from the opening
        // range.
        EXPECT_EQ(tab->heroStrategy()->stage(), PreflopStage::RFI);
        EXPECT_EQ(tab->currentPreflopNode(), nullptr);
        EXPECT_FALSE(tab->preflopStage().has_value());
        EXPECT_FALSE(tab->villainPos().has_value());
        EXPECT_FALSE(tab->preflopActiveNodes().has_value());
        EXPECT_TRUE(tab->flopCards().isEmpty());
        EXPECT_FALSE(tab->flopFinishNodes.has_value());
        EXPECT_FALSE(tab->currentActions().has_value());
        EXPECT_EQ(tab->potSize(), 0);
        EXPECT_TRUE(tab->detailRows.empty());
    } else {
        EXPECT_EQ(changes.count, 0);
        // Still the value of a new tab, which also shows that no preparation step above caused a
        // rebuild.
        EXPECT_EQ(tab->randomNumber(), 0);
        EXPECT_EQ(tab->flopCards().size(), 3);
        EXPECT_EQ(tab->preflopStage(), PreflopStage::FaceRFI);
        EXPECT_EQ(tab->potSize(), 20);
    }
    if (c.check) {
        c.check(*tab);
    }
}

// The tab starts as Cash, 6 seats and 100 BB, so passing those values again must leave everything
// alone. The tag " a " ends as no tag, like std::nullopt, but it does rebuild. Changing the stack
// drops the flop cards and keeps the Flop stage, while setHero also moves the stage back to
// Preflop.
INSTANTIATE_TEST_SUITE_P(
    Setters, TabSetupTest,
    testing::Values(
        SetupCase{"the same stack depth", [](TabData& t) { t.setMaxBB(100); }, false, nullptr},
        SetupCase{"another stack depth", [](TabData& t) { t.setMaxBB(40); }, true, nullptr},
        SetupCase{"the same match type", [](TabData& t) { t.setMatchType(MatchType::Cash); }, false, nullptr},
        SetupCase{"another match type", [](TabData& t) { t.setMatchType(MatchType::MTT); }, true, nullptr},
        SetupCase{"the same seat count", [](TabData& t) { t.setMaxPlayerCount(6); }, false, nullptr},
        SetupCase{"another seat count", [](TabData& t) { t.setMaxPlayerCount(9); }, true, nullptr},
        SetupCase{"the same hero still rebuilds and goes back to preflop",
                  [](TabData& t) { t.setHero(TablePosition::BB); }, true,
                  [](const TabData& t) { EXPECT_EQ(t.stage, TableStage::Preflop); }},
        SetupCase{"another setting keeps the street", [](TabData& t) { t.setMaxBB(40); }, true,
                  [](const TabData& t) { EXPECT_EQ(t.stage, TableStage::Flop); }},
        SetupCase{"no tag when there is none", [](TabData& t) { t.setTag(std::nullopt); }, false, nullptr},
        SetupCase{"a one-letter tag counts as none", [](TabData& t) { t.setTag(QString(" a ")); }, true,
                  [](const TabData& t) { EXPECT_FALSE(t.tag().has_value()); }},
        SetupCase{"a tag is trimmed", [](TabData& t) { t.setTag(QString("  wide ")); }, true,
                  [](const TabData& t) { EXPECT_EQ(t.tag(), QString("wide")); }},
        SetupCase{"the same building switch", [](TabData& t) { t.setDuringBuildRange(false); }, false,
                  [](const TabData& t) { EXPECT_TRUE(t.rangeToCopy.has_value()); }},
        SetupCase{"switching range building on forgets the range to copy",
                  [](TabData& t) { t.setDuringBuildRange(true); }, true,
                  [](const TabData& t) { EXPECT_FALSE(t.rangeToCopy.has_value()); }}));

TEST(TabDataTest, ResetsClearTheirStreetAndEverythingAfterIt) {
    auto tab = TabData::fromNum();
    playPreflop(tab, {"BU:R", "SB:C", "BB:C"});
    ASSERT_FALSE(waitForTask(tab->setFlopCards(flop(), nullptr)));
    // Cards can be dealt only through a solver; the finishing nodes are enough to see each reset's reach.
    tab->flopFinishNodes = PostflopNodeList{};
    tab->turnFinishNodes = PostflopNodeList{};
    // The turn's finishing nodes are what the river is dealt from, so resetting the river drops
    // them and leaves the flop's nodes in place.
    tab->resetRiver();
    EXPECT_FALSE(tab->turnFinishNodes.has_value());
    EXPECT_TRUE(tab->flopFinishNodes.has_value());
    // Goes one street further back: the flop's finishing nodes go, the three flop cards stay.
    tab->resetTurn();
    EXPECT_FALSE(tab->flopFinishNodes.has_value());
    EXPECT_EQ(tab->flopCards().size(), 3);
    // Reaches past the board, since the list of seats that got to the flop is dropped as well.
    tab->resetFlop();
    EXPECT_TRUE(tab->flopCards().isEmpty());
    EXPECT_FALSE(tab->preflopActiveNodes().has_value());
    EXPECT_FALSE(tab->usePresolvedFlop());
}

struct LabelCase {
    const char* action;
    int pot;
    const char* label;
};

void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.action << " pot " << c.pot;
}

class ActionLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(ActionLabelTest, ActionTextsBecomeButtonLabels) {
    // The size is the amount as a share of the pot, rounded to a whole percent: 7 into 20 gives
    // 35%, 13 into 40 is 32.5 and becomes 33%, 30 into 20 gives 150%.
    EXPECT_EQ(TabData::beatufyActionStr(GetParam().action, GetParam().pot).toStdString(), GetParam().label);
}

// Check, Call, Allin and Fold lose their amount. Spaces around a number are accepted. With a pot
// of 0 no share can be worked out, so the plain amount is shown: "Bet 7".
INSTANTIATE_TEST_SUITE_P(Labels, ActionLabelTest,
                         testing::Values(LabelCase{"Check:0", 20, "Check"}, LabelCase{"Call:7", 27, "Call"},
                                         LabelCase{"Bet:7", 20, "Bet 35%"},
                                         LabelCase{"Bet: 13 ", 40, "Bet 33%"},
                                         LabelCase{"Raise:30", 20, "Raise 150%"},
                                         LabelCase{"Allin:95", 20, "Allin"}, LabelCase{"Fold:0", 20, "Fold"},
                                         LabelCase{"Bet:7", 0, "Bet 7"}));

// The texts cover an unknown word, a text without an amount, an amount that is no number, one that
// is not whole, and a lower-case kind, as the match is case-sensitive.
TEST(ActionLabelErrors, UnknownTextsAndBrokenAmountsAreRefused) {
    for (const char* text : {"Donk:5", "chance", "Bet:x", "Raise:2.5", "bet:7"}) {
        try {
            TabData::beatufyActionStr(text, 20);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining texts are
            // still tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("invalid action:") + text);
        }
    }
}

TEST(TabDataTest, ActionTextKindsAreTestedByTheirBeginning) {
    EXPECT_TRUE(TabData::isFold("Fold:0"));
    EXPECT_TRUE(TabData::isCheck("Check:0"));
    EXPECT_TRUE(TabData::isCall("Call:7"));
    EXPECT_TRUE(TabData::isAllin("Allin:95"));
    EXPECT_FALSE(TabData::isCall("Check:0"));
    // The kind comes from the leading word; the amount 95, the same as in the all-in above, plays
    // no part.
    EXPECT_FALSE(TabData::isAllin("Bet:95"));
    EXPECT_TRUE(TabData::isChanceOrTerminal({"chance"}));
    // The marker counts at any place in the list, here after an ordinary action.
    EXPECT_TRUE(TabData::isChanceOrTerminal({"Check:0", "terminal"}));
    EXPECT_FALSE(TabData::isChanceOrTerminal({"Check:0", "Bet:7"}));

    QList<TablePosition> seats{TablePosition::BU, TablePosition::UTG, TablePosition::BB, TablePosition::SB};
    // Sorts the list in place into the order of acting after the flop: the blinds first and the
    // button last.
    TabData::sortPoitionForPostFlop(seats);
    EXPECT_EQ(seats, (QList<TablePosition>{TablePosition::SB, TablePosition::BB, TablePosition::UTG,
                                           TablePosition::BU}));
}

struct SideCase {
    TablePosition hero;
    QStringList preflop;
    bool heroOutOfPosition;
};

void PrintTo(const SideCase& c, std::ostream* out) {
    *out << "hero " << name(c.hero).toStdString() << ": " << c.preflop.join(' ').toStdString();
}

class HeroSideTest : public testing::TestWithParam<SideCase> {};

TEST_P(HeroSideTest, TheHeroIsOutOfPositionWhenItActsFirstAfterTheFlop) {
    auto tab = TabData::fromNum();
    // The hero has to be set before the line is played, because setHero rebuilds the preflop state
    // and would drop the seats that reached the flop.
    tab->setHero(GetParam().hero);
    playPreflop(tab, GetParam().preflop);
    EXPECT_EQ(tab->isCurrentHeroOOPOnFlop(), GetParam().heroOutOfPosition);
    EXPECT_EQ(tab->getCurrentHeroPos(), GetParam().hero);
}

// With two players left, the seat that acts later is in position: BB against SB, or BU against BB.
// The answer is true for a small blind that folded, for BU in a four-way pot although it acts
// last, and when no line was played at all.
INSTANTIATE_TEST_SUITE_P(
    Sides, HeroSideTest,
    testing::Values(SideCase{TablePosition::BB, {"BU:R", "BB:C"}, true},
                    SideCase{TablePosition::BB, {"SB:R", "BB:C"}, false},
                    SideCase{TablePosition::BU, {"BU:R", "BB:C"}, false},
                    SideCase{TablePosition::CO, {"CO:R", "BU:C", "SB:F", "BB:F"}, true},
                    SideCase{TablePosition::SB, {"BU:R", "SB:F", "BB:C"}, true},  // the small blind: always
                    SideCase{TablePosition::BU, {"CO:R", "BU:C", "SB:C", "BB:C"}, true},  // not heads-up
                    SideCase{TablePosition::BU, {}, true}));

TEST(TabDataTest, AHandThatIsNotHeadsUpIsNotSolved) {
    auto tab = TabData::fromNum();
    playPreflop(tab, {"CO:R", "BU:C", "BB:C"});
    auto screen = std::make_shared<RecordingScreen>();
    const QList<CardItem> cards = flop();

    // False reports that nothing was solved. The checks below show that the stage and the cards
    // are set all the same.
    EXPECT_FALSE(waitForTask(tab->setFlopCards(cards, screen)));
    EXPECT_EQ(screen->messages, QStringList{"Solver only support head-up match"});
    EXPECT_EQ(tab->directSolverProxy(), nullptr);
    EXPECT_EQ(tab->stage, TableStage::Flop);
    EXPECT_EQ(tab->flopCards(), cards);
    EXPECT_EQ(tab->getFlopReadableStr(),
              cards[0].getReadableStr() + "," + cards[1].getReadableStr() + "," + cards[2].getReadableStr());

    // The tab's own flop object again: nothing to do.
    EXPECT_TRUE(waitForTask(tab->setFlopCards(tab->flopCards(), screen)));
    // Still the one message from the first call, so the repeated call returned before the heads-up
    // check.
    EXPECT_EQ(screen->messages.size(), 1);
}

TEST(TabDataTest, NotificationsFollowTheirOwnRules) {
    auto tab = TabData::fromNum();
    ChangeCounter changes(*tab);

    // A list holding "chance" offers no decision to the player, so no actions are stored and
    // nothing is announced.
    tab->setActivePostflopActionNode(nullptr, std::nullopt, std::nullopt, QStringList{"chance"}, 20);
    EXPECT_EQ(changes.count, 0);
    EXPECT_FALSE(tab->currentActions().has_value());
    tab->setActivePostflopActionNode(nullptr, std::nullopt, std::nullopt, QStringList{"Check:0", "Bet:7"},
                                     20);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(tab->currentActions(), (QStringList{"Check:0", "Bet:7"}));

    tab->setPreflopActiveNodes(std::nullopt);  // already absent
    EXPECT_EQ(changes.count, 1);
    tab->setCompareRanges(TablePosition::BU, PreflopStage::RFI, std::nullopt);
    EXPECT_EQ(changes.count, 2);

    tab->notifyUINeedChange();
    EXPECT_EQ(changes.count, 3);
    // After dispose, notifyUINeedChange stays silent, whereas onPostUIChange below still reaches
    // the watcher.
    tab->dispose();
    tab->notifyUINeedChange();
    EXPECT_EQ(changes.count, 3);
    tab->onPostUIChange();
    EXPECT_EQ(changes.count, 4);
}

TEST(TabDataTest, PlayingWithoutASolverFails) {
    auto tab = TabData::fromNum();
    // The wait belongs inside the macro, since an error raised in the coroutine surfaces when its
    // task is waited for.
    EXPECT_THROW(waitForTask(tab->playAction(0)), SolverError);
    EXPECT_THROW(waitForTask(tab->setTurnCards(card("5s"))), SolverError);
}

}  // namespace
