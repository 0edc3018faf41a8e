/*
 * Pins down how a preflop range editor's state reacts to slider moves, mode changes, card
 * selection, clearing and resetting. Calls go into a PreflopRangeActionNotify, and the outcome is
 * read back from its PreflopRangeMakerData value, as slider percentages and as one record per
 * selected hand class. Sliders and records are separate: a slider move writes into the selected
 * records, while a mode change zeroes the sliders and leaves the records alone. The order of calls
 * therefore matters, because a newly selected class copies whatever the sliders hold at that
 * moment. Later tests cover the value type itself, the mode names and the per-tab lifetime of the
 * state.
 */
#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PreflopRangeActionNotify.h"
#include "model_test_support.h"

namespace {

// Percentages in the argument order of the RangeCardFrequency constructor: raise, call, fold,
// all-in. Braced initialisers below rely on that order, so {60, 40, 0, 0} is raise 60 and call 40.
// The parts need not add up to 100; some tests expect sums such as 160.
struct Mix {
    double raise;
    double call;
    double fold;
    double allin;
};

// Checks the sliders only, not the records of selected classes. The checks are non-fatal, so one
// failing run shows every percentage that is off.
void expectStateMix(const PreflopRangeMakerData& data, const Mix& mix) {
    EXPECT_DOUBLE_EQ(data.raisePercentage(), mix.raise);
    EXPECT_DOUBLE_EQ(data.callPercentage(), mix.call);
    EXPECT_DOUBLE_EQ(data.foldPercentage(), mix.fold);
    EXPECT_DOUBLE_EQ(data.allinPercentage(), mix.allin);
}

// Compares whole records, so the hand class has to match as well as the four percentages.
void expectRecord(const RangeCardFrequency& record, const std::string& handClassText, const Mix& mix) {
    EXPECT_EQ(record, RangeCardFrequency(handClass(handClassText), mix.raise, mix.call, mix.fold, mix.allin));
}

// GoogleTest builds a new fixture object for each test, so every test starts with a fresh notifier
// in mode 0 with fold at 100.
class RangeMakerTest : public ::testing::Test {
  protected:
    std::shared_ptr<PreflopRangeActionNotify> notify = std::make_shared<PreflopRangeActionNotify>();
    const PreflopRangeMakerData& state() const { return notify->value(); }
};

struct SliderMove {
    RangeSlider slider;
    double value;
};

struct SliderCase {
    const char* name;
    int mode;
    // Applied in order, and the order decides the result: a later move is cut to the room that
    // earlier ones left.
    std::vector<SliderMove> moves;
    Mix expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SliderCase& c, std::ostream* out) {
    *out << c.name;
}

class SliderRuleTest : public ::testing::TestWithParam<SliderCase> {};

// Two selected classes follow the sliders: after every move their mixes equal the sliders' mix.
TEST_P(SliderRuleTest, MoveSetsTheSlidersAndTheSelectedClasses) {
    const SliderCase& c = GetParam();
    PreflopRangeActionNotify notify;
    // The mode comes first because changing it zeroes the sliders. The two classes are then
    // selected without append, and start from the sliders' current mix.
    notify.setCardActionsDropDownIndex(c.mode);
    notify.selectCard({handClass("AKs"), handClass("72o")}, false);

    // Holds only the return value of the last move, so the checks below describe the state after
    // the whole sequence.
    QList<RangeCardFrequency> written;
    for (const SliderMove& move : c.moves) {
        written = notify.changeSlider(move.slider, move.value);
    }

    expectStateMix(notify.value(), c.expected);
    ASSERT_EQ(written.size(), 2);
    expectRecord(written[0], "AKs", c.expected);
    expectRecord(written[1], "72o", c.expected);
    // The returned list has to equal the stored selection, so a caller can use either one.
    EXPECT_EQ(written, notify.value().selectedCards());
}

// The moved slider is cut to what the others leave, and fold takes the rest. With call at 40,
// raise 80 becomes 100 - 40 = 60 and fold 0. In mode 2, all-in 20 and call 30 leave 50, so raise
// 70 becomes 50, while raise 40 fits and leaves fold 10. In modes 3 and 4 one slider sets both
// parts: raise 65 gives call 35, and call 45 gives fold 55. The lambda turns case names into test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, SliderRuleTest,
    ::testing::Values(
        SliderCase{"RaiseFoldRaise", 0, {{RangeSlider::Raise, 30}}, {30, 0, 70, 0}},
        SliderCase{"RaiseCallFoldRaiseLimitedByCall",
                   1,
                   {{RangeSlider::Call, 40}, {RangeSlider::Raise, 80}},
                   {60, 40, 0, 0}},
        SliderCase{"RaiseCallFoldCallLimitedByRaise",
                   1,
                   {{RangeSlider::Raise, 70}, {RangeSlider::Call, 50}},
                   {70, 30, 0, 0}},
        SliderCase{
            "RaiseCallFoldRoomLeft", 1, {{RangeSlider::Raise, 20}, {RangeSlider::Call, 50}}, {20, 50, 30, 0}},
        SliderCase{"AllinModeRaiseCutToWhatIsLeft",
                   2,
                   {{RangeSlider::Allin, 20}, {RangeSlider::Call, 30}, {RangeSlider::Raise, 70}},
                   {50, 30, 0, 20}},
        SliderCase{"AllinModeRaiseWithRoom",
                   2,
                   {{RangeSlider::Allin, 20}, {RangeSlider::Call, 30}, {RangeSlider::Raise, 40}},
                   {40, 30, 10, 20}},
        SliderCase{
            "AllinModeNoRoomLeft", 2, {{RangeSlider::Allin, 100}, {RangeSlider::Call, 10}}, {0, 0, 0, 100}},
        SliderCase{"AllinModeLoweringFreesFold",
                   2,
                   {{RangeSlider::Allin, 60}, {RangeSlider::Allin, 25}},
                   {0, 0, 75, 25}},
        SliderCase{"RaiseCallRaise", 3, {{RangeSlider::Raise, 65}}, {65, 35, 0, 0}},
        SliderCase{"CallFoldCall", 4, {{RangeSlider::Call, 45}}, {0, 45, 55, 0}}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

TEST(SliderRuleErrors, SliderThatTheModeDoesNotShowIsRejectedAndChangesNothing) {
    // Pairs of a mode and a slider which that mode does not offer; mode 2 has no entry because it
    // accepts raise, call and all-in.
    const std::vector<std::pair<int, RangeSlider>> hidden = {{0, RangeSlider::Call},
                                                             {0, RangeSlider::Allin},
                                                             {1, RangeSlider::Allin},
                                                             {3, RangeSlider::Call},
                                                             {4, RangeSlider::Raise}};
    for (const auto& [mode, slider] : hidden) {
        PreflopRangeActionNotify notify;
        notify.setCardActionsDropDownIndex(mode);
        // A copy taken before the rejected move, so the comparison afterwards shows that the
        // exception left the state as it was.
        const PreflopRangeMakerData before = notify.value();
        EXPECT_THROW(notify.changeSlider(slider, 50), std::invalid_argument) << "mode " << mode;
        EXPECT_EQ(notify.value(), before);
    }
}

// In mode 2 a move writes the moved slider and the fold into each record but leaves the record's
// other parts alone. AKs keeps its raise of 60 and takes call 30 and fold 70, which adds up to
// 160. Fold comes from the sliders (100 - 30), not from the record's own values.
TEST_F(RangeMakerTest, AllinModeKeepsEachRecordsOwnValuesForTheOtherSliders) {
    notify->selectCard({handClass("AKs")}, false);
    notify->changeSlider(RangeSlider::Raise, 60);  // mode 0: AKs raise 60, fold 40
    notify->setCardActionsDropDownIndex(2);        // sliders back to 0, AKs keeps its mix
    notify->selectCard({handClass("QQ")}, true);   // QQ joins with the zeroed sliders

    notify->changeSlider(RangeSlider::Call, 30);

    expectStateMix(state(), {0, 30, 70, 0});
    ASSERT_EQ(state().selectedCards().size(), 2);
    expectRecord(state().selectedCards()[0], "AKs", {60, 30, 70, 0});
    expectRecord(state().selectedCards()[1], "QQ", {0, 30, 70, 0});
}

// The arguments are all-in, raise and call, and nullopt means the current slider value. With raise
// 50 and call 40 stored, all-in 30 gives 100 - 30 - 50 - 40 = -20. In the second call the stored
// all-in of 0 is used, so 100 - 0 - 10 - 0 = 90.
TEST_F(RangeMakerTest, FoldValueAfterAllinRaiseCallIsNotClamped) {
    notify->setCardActionsDropDownIndex(1);
    notify->changeSlider(RangeSlider::Raise, 50);
    notify->changeSlider(RangeSlider::Call, 40);

    EXPECT_DOUBLE_EQ(notify->getFoldValueAfterSetAllinRaiseCall(30, std::nullopt, std::nullopt), -20);
    EXPECT_DOUBLE_EQ(notify->getFoldValueAfterSetAllinRaiseCall(std::nullopt, 10, 0), 90);

    // Only fold is clamped when the values are set; the others are stored as given, so the sliders
    // here add up to 120.
    notify->setAllinRaiseCallFold(30, std::nullopt, std::nullopt);
    expectStateMix(state(), {50, 40, 0, 30});  // the fold that is set is clamped at 0
}

TEST_F(RangeMakerTest, SelectWithoutAppendReplacesTheSelectionWithTheSliderMix) {
    // Moving a slider with nothing selected still counts: the mix of raise 40 and fold 60 is what
    // later selections copy.
    notify->changeSlider(RangeSlider::Raise, 40);
    notify->selectCard({handClass("AKs"), handClass("QQ")}, false);
    notify->selectCard({handClass("T9s")}, false);

    ASSERT_EQ(state().selectedCards().size(), 1);
    expectRecord(state().selectedCards()[0], "T9s", {40, 0, 60, 0});
    EXPECT_FALSE(state().isCardPairSelected(handClass("AKs")));
    EXPECT_TRUE(state().isCardPairSelected(handClass("T9s")));
}

TEST_F(RangeMakerTest, AppendKeepsSelectedClassesAsTheyAreAndAddsOnlyNewOnes) {
    notify->selectCard({handClass("AKs")}, false);
    notify->changeSlider(RangeSlider::Raise, 40);  // AKs raise 40, fold 60
    notify->setCardActionsDropDownIndex(1);        // sliders to 0, AKs keeps its mix

    // AKs is already selected, so append skips it and keeps raise 40. QQ is new and copies the
    // zeroed sliders, where even fold is 0.
    notify->selectCard({handClass("AKs"), handClass("QQ")}, true);
    notify->selectCard({handClass("AKs")}, true);

    ASSERT_EQ(state().selectedCards().size(), 2);
    expectRecord(state().selectedCards()[0], "AKs", {40, 0, 60, 0});
    expectRecord(state().selectedCards()[1], "QQ", {0, 0, 0, 0});
}

// The third argument makes append work as a toggle: a class that is already selected is removed
// instead of kept.
TEST_F(RangeMakerTest, AppendWithDuplicateRemovalToggles) {
    notify->selectCard({handClass("AKs")}, true, true);
    EXPECT_TRUE(state().isCardPairSelected(handClass("AKs")));
    notify->selectCard({handClass("AKs")}, true, true);
    EXPECT_TRUE(state().selectedCards().isEmpty());

    // Selected classes go, the others come, in one call.
    notify->selectCard({handClass("AKs"), handClass("QQ")}, true, true);
    // QQ is removed and JJ goes to the end, while AKs keeps its place at the front.
    notify->selectCard({handClass("QQ"), handClass("JJ")}, true, true);
    ASSERT_EQ(state().selectedCards().size(), 2);
    EXPECT_EQ(state().selectedCards()[0].cardPair, handClass("AKs"));
    EXPECT_EQ(state().selectedCards()[1].cardPair, handClass("JJ"));
}

TEST_F(RangeMakerTest, ModeChangeZeroesTheSlidersButKeepsTheSelectionAndItsMixes) {
    int changes = 0;
    QObject::connect(notify.get(), &ChangeNotifier::changed, [&] { ++changes; });
    notify->selectCard({handClass("AKs")}, false);
    notify->changeSlider(RangeSlider::Raise, 70);
    // Selecting and sliding also notify, so the count is saved here and only the differences
    // caused by the mode calls are checked.
    const int changesBefore = changes;

    // Setting the mode that is already active must return early; otherwise it would zero the
    // sliders and lose raise 70.
    notify->setCardActionsDropDownIndex(0);
    EXPECT_EQ(changes, changesBefore) << "the current mode changes nothing";
    expectStateMix(state(), {70, 0, 30, 0});

    notify->setCardActionsDropDownIndex(4);
    EXPECT_EQ(changes, changesBefore + 1);
    EXPECT_EQ(state().dropDownCardActionValueIndex(), 4);
    expectStateMix(state(), {0, 0, 0, 0});
    ASSERT_EQ(state().selectedCards().size(), 1);
    expectRecord(state().selectedCards()[0], "AKs", {70, 0, 30, 0});
}

// Clearing empties the selection, sets all four sliders to 0 and keeps the mode. Resetting also
// empties the selection but goes back to the initial mix with fold 100 and to mode 0.
TEST_F(RangeMakerTest, ClearLeavesFoldAtZeroAndResetAtHundred) {
    // Switched on at the start so that the last check can tell whether the reset leaves it alone.
    notify->enableGenerate(true);
    notify->setCardActionsDropDownIndex(3);
    notify->selectCard({handClass("AKs")}, false);
    notify->changeSlider(RangeSlider::Raise, 80);

    notify->clearSelectCards();
    expectStateMix(state(), {0, 0, 0, 0});
    EXPECT_TRUE(state().selectedCards().isEmpty());
    EXPECT_EQ(state().dropDownCardActionValueIndex(), 3);

    notify->selectCard({handClass("AKs")}, false);
    notify->resetAll();
    expectStateMix(state(), {0, 0, 100, 0});
    EXPECT_TRUE(state().selectedCards().isEmpty());
    EXPECT_EQ(state().dropDownCardActionValueIndex(), 0);
    EXPECT_TRUE(state().duringMaking()) << "the building switch is not part of a reset";
}

TEST_F(RangeMakerTest, SwitchesSetTheirFlagsAndNotify) {
    int changes = 0;
    QObject::connect(notify.get(), &ChangeNotifier::changed, [&] { ++changes; });

    notify->enableGenerate(true);
    notify->setSelectMode(true);

    EXPECT_TRUE(state().duringMaking());
    EXPECT_TRUE(state().duringSelectMode());
    // One notification for each switch, with none merged or repeated.
    EXPECT_EQ(changes, 2);
}

TEST(PreflopRangeMakerDataTest, InitialValueAndTextForm) {
    const PreflopRangeMakerData zeros = PreflopRangeMakerData::zeros();
    // Despite its name, the zeros value has fold at 100, unlike the sliders after a mode change or
    // a clear.
    expectStateMix(zeros, {0, 0, 100, 0});
    EXPECT_FALSE(zeros.duringMaking());
    EXPECT_FALSE(zeros.duringSelectMode());
    EXPECT_TRUE(zeros.selectedCards().isEmpty());
    EXPECT_EQ(zeros.dropDownCardActionValueIndex(), 0);
    // The text lists fold before call, unlike the order in Mix, and leaves out mode, flags and
    // selection.
    EXPECT_EQ(zeros.toString(),
              "PreflopRangeMakerData{raisePercentage: 0.0, foldPercentage: 100.0, callPercentage: 0.0, "
              "allinPercentage: 0.0}");
    // Fields left out of the braces keep their old values. Fold is passed along with raise because
    // copyWith does not work it out.
    EXPECT_EQ(zeros.copyWith({.raise = 33.5, .fold = 66.5}).toString(),
              "PreflopRangeMakerData{raisePercentage: 33.5, foldPercentage: 66.5, callPercentage: 0.0, "
              "allinPercentage: 0.0}");
}

TEST(PreflopRangeMakerDataTest, CopyWithReplacesGivenFieldsAndIgnoresTheDropDownIndexes) {
    const PreflopRangeMakerData zeros = PreflopRangeMakerData::zeros();
    const PreflopRangeMakerData copy = zeros.copyWith({.call = 20,
                                                       .dropDownCardActionValueIndex = 2,
                                                       .stageDropDownIndex = 3,
                                                       .valianPosDropDownIndex = 4});

    // Call becomes 20 while fold stays at 100. Of the three indexes passed in, only the card
    // action one is taken over; the stage and position ones stay at 0.
    expectStateMix(copy, {0, 20, 100, 0});
    EXPECT_EQ(copy.dropDownCardActionValueIndex(), 2);
    EXPECT_EQ(copy.stageDropDownIndex(), 0);
    EXPECT_EQ(copy.valianPosDropDownIndex(), 0);
    expectStateMix(zeros, {0, 0, 100, 0});

    // On the data class, enableGenerate returns a changed value and leaves the object it is called
    // on untouched, unlike the notifier's method of the same name.
    EXPECT_EQ(zeros.enableGenerate(false), zeros);
    EXPECT_TRUE(zeros.enableGenerate(true).duringMaking());
}

TEST(RangeActionModeTest, ModesAreNamedByTheirTranslationKeys) {
    EXPECT_EQ(rangeActionModeName(0), "RaiseFold");
    EXPECT_EQ(rangeActionModeName(2), "RaiseAllinCallFold");
    EXPECT_EQ(rangeActionModeName(4), "CallFold");
    // Valid modes run from 0 to 4, so 5 is the first index past the end.
    EXPECT_THROW(rangeActionModeName(5), std::out_of_range);
}

TEST(PrelfopRangePercentageTest, EachTabHasItsOwnStateThatStartsAgainAfterRelease) {
    auto& family = PreflopRangeActionNotify::prelfopRangePercentage();
    {
        // The watches keep both tab states alive until the end of this block. Reading "tab-1" in
        // between reaches the same notifier as tab1, which is why the move shows up there and not
        // in tab2.
        Watch<PreflopRangeActionNotify> tab1 = family.watch("tab-1", {});
        Watch<PreflopRangeActionNotify> tab2 = family.watch("tab-2", {});
        family.read("tab-1")->changeSlider(RangeSlider::Raise, 55);
        EXPECT_DOUBLE_EQ(tab1->value().raisePercentage(), 55);
        EXPECT_EQ(tab2->value(), PreflopRangeMakerData::zeros());
    }
    // The earlier watch was released with its block, so this one gets a new state instead of raise
    // 55.
    Watch<PreflopRangeActionNotify> again = family.watch("tab-1", {});
    EXPECT_EQ(again->value(), PreflopRangeMakerData::zeros());
}

}  // namespace
