// Looking ranges and raise sizes up through a strategy object, tags, and the shared versus private ranges.

#include <gtest/gtest.h>

#include "range_library_fixture.h"

namespace {

using P = TablePosition;
using S = PreflopStage;

TEST(DefaultRaiseSizes, HoldSeventyEntries) {
    // Guards the size of the whole table, since the cases below sample only some of its entries.
    EXPECT_EQ(HeroPreflopStrategy::posAndStage2RaiseSize().size(), 70u);

    struct Case {
        P hero;
        S stage;
        std::optional<P> villain;
        double size;
    };
    const Case cases[] = {
        {P::BU, S::RFI, std::nullopt, 2.5},
        {P::CO, S::RFI, std::nullopt, 2.3},
        {P::BB, S::FaceLimp, P::SB, 3.0},
        {P::HJ, S::FaceRFI, P::UTG, 6.5},
        {P::SB, S::FaceRFI, P::HJ, 12.3},
        {P::UTG, S::Face3Bet, P::BB, 22.0},
        {P::HJ, S::Face4Bet, P::UTG, 32.0},
        {P::CO, S::Face4Bet, P::HJ, 34.4},
        {P::BU, S::Face4Bet, P::SB, 100.0},
        {P::BB, S::Face4Bet, P::SB, 34.0},
        // No entry: seats only a 9-seat table has, stages without defaults, an RFI with a villain.
        {P::LJ, S::RFI, std::nullopt, 0.0},
        {P::UTG1, S::Face3Bet, P::BB, 0.0},
        {P::BB, S::Face5Bet, P::SB, 0.0},
        {P::BB, S::FaceAllin, P::SB, 0.0},
        {P::SB, S::FaceLimp, P::BU, 0.0},
        {P::BU, S::RFI, P::CO, 0.0},
        {P::UTG, S::FaceRFI, P::HJ, 0.0},
    };
    // A missing entry gives 0.0 instead of an error, so callers have to read 0.0 as "no default".
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.hero).toStdString() + " " + name(c.stage).toStdString());
        EXPECT_DOUBLE_EQ(HeroPreflopStrategy::getDefaultRaiseSize(c.hero, c.stage, c.villain), c.size);
    }
}

TEST_F(RangeLibraryTest, ANewObjectStartsAtRfiAndRfiNeverHasAVillain) {
    // The arguments are whether the object gets a private copy of the ranges, the stack, the
    // hero's seat and the tag.
    HeroPreflopStrategy view = strategy(false, 100, P::CO, QStringLiteral("wide"));
    EXPECT_EQ(view.getCurrentKey(),
              (HeroPosAndStageAndVillainPos{P::CO, S::RFI, {}, QStringLiteral("wide")}));

    view.setPrelopStage(S::FaceRFI, P::UTG);
    EXPECT_EQ(view.getCurrentKey(),
              (HeroPosAndStageAndVillainPos{P::CO, S::FaceRFI, P::UTG, QStringLiteral("wide")}));
    // The villain passed along with RFI is dropped rather than stored; otherwise the key would
    // match no RFI entry, as those are kept without a villain.
    view.setPrelopStage(S::RFI, P::BU);
    EXPECT_EQ(view.vallian(), std::nullopt);
}

TEST_F(RangeLibraryTest, RaiseSizeComesFromStoredSizesThenUntaggedThenDefaults) {
    // The file has to be written before loadLibrary() for its sizes to be found. Each entry is
    // keyed by the full decision point and the tag, so the two sizes differ in hero as well as in
    // tag.
    writeUserFile("Cash_100BB_6Max/betsize.yaml",
                  "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.2\n"
                  "{hero: TablePosition.CO, stage: PreflopStage.RFI, vallian: null, tag: wide}: 2.8\n");
    loadLibrary();

    const HeroPreflopStrategy untagged = strategy();
    // The seat of the object plays no part in the lookups below, which name their hero themselves;
    // its tag and its table setting do.
    const HeroPreflopStrategy wide = strategy(false, 100, P::UTG, QStringLiteral("wide"));
    EXPECT_DOUBLE_EQ(untagged.getRaiseSize(P::BU, S::RFI, std::nullopt), 2.2);  // stored
    EXPECT_DOUBLE_EQ(untagged.getRaiseSize(P::CO, S::RFI, std::nullopt), 2.3);  // tagged size is not its own
    EXPECT_DOUBLE_EQ(wide.getRaiseSize(P::CO, S::RFI, std::nullopt), 2.8);      // own tag
    EXPECT_DOUBLE_EQ(wide.getRaiseSize(P::BU, S::RFI, std::nullopt), 2.2);  // untagged, not the default 2.5
    EXPECT_DOUBLE_EQ(wide.getRaiseSize(P::SB, S::RFI, std::nullopt), 3.0);  // default
    EXPECT_DOUBLE_EQ(wide.getRaiseSize(P::LJ, S::RFI, std::nullopt), 0.0);  // nothing at all
    // Stored sizes belong to their table setting.
    EXPECT_DOUBLE_EQ(strategy(false, 40).getRaiseSize(P::BU, S::RFI, std::nullopt), 2.5);
}

TEST_F(RangeLibraryTest, UpdatedBetSizeIsProcessWideEvenFromAPrivateCopy) {
    HeroPreflopStrategy builder = strategy(true, 100, P::BU, QStringLiteral("wide"));
    // Nothing is stored for this key yet, so the size is the default for a BU open.
    EXPECT_DOUBLE_EQ(builder.getCurrentPreflopBetSize(), 2.5);
    // Stores the size under the current key of the builder: BU, RFI, no villain, tag "wide".
    builder.updateBetSize(2.25);
    EXPECT_DOUBLE_EQ(builder.getCurrentPreflopBetSize(), 2.25);

    // The private copy covers ranges only. This object shares just the tag with the builder, yet
    // it finds the new size when asked about BU.
    const HeroPreflopStrategy other = strategy(false, 100, P::UTG, QStringLiteral("wide"));
    EXPECT_DOUBLE_EQ(other.getRaiseSize(P::BU, S::RFI, std::nullopt), 2.25);
    EXPECT_DOUBLE_EQ(strategy().getRaiseSize(P::BU, S::RFI, std::nullopt), 2.5);  // untagged key untouched
}

TEST_F(RangeLibraryTest, RangesOfAMissingKeyAreAbsentAndSingleClassesAreFound) {
    // The file name carries the key: hero BB, stage FaceRFI, villain BU and no tag.
    writeUserFile("Cash_100BB_6Max/BB_FaceRFI_from_BU.yaml",
                  formatRangeFileText(
                      {{handClass("AKo"), 50.0, 50.0, 0.0, 0.0}, {handClass("T9s"), 0.0, 100.0, 0.0, 0.0}}));
    loadLibrary();
    const HeroPreflopStrategy view = strategy();

    EXPECT_EQ(classesOf(view.getRanges(S::FaceRFI, P::BB, P::BU)), "AKo,T9s");
    EXPECT_FALSE(view.getRanges(S::FaceRFI, P::BB, P::CO));
    // Leaving out the villain is not a wildcard: it makes a key of its own, which has no range
    // here.
    EXPECT_FALSE(view.getRanges(S::FaceRFI, P::BB, std::nullopt));
    EXPECT_EQ(view.getCardFreq(handClass("AKo"), P::BB, S::FaceRFI, P::BU),
              (RangeCardFrequency{handClass("AKo"), 50.0, 50.0, 0.0, 0.0}));
    // A class that the range does not list is absent, not returned with zero frequencies, so
    // callers must check before using the result.
    EXPECT_FALSE(view.getCardFreq(handClass("AKs"), P::BB, S::FaceRFI, P::BU));
    // The object's tag is part of every key it looks up.
    EXPECT_FALSE(strategy(false, 100, P::BB, QStringLiteral("wide")).getRanges(S::FaceRFI, P::BB, P::BU));
}

TEST_F(RangeLibraryTest, SharedObjectsSeeEachOthersEditsAndACopyStaysPrivateUntilSaved) {
    writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    loadLibrary();

    HeroPreflopStrategy first = strategy();
    const HeroPreflopStrategy second = strategy();
    // The copy has to be taken before the edit below, as it keeps the ranges of this moment.
    HeroPreflopStrategy copy = strategy(true);

    // Replaces the range of the current key, which is UTG RFI for a fresh object with default
    // arguments.
    first.setRangeStr("KK");
    EXPECT_EQ(classesOf(second.getRanges(S::RFI, P::UTG, std::nullopt)), "KK");
    EXPECT_EQ(classesOf(copy.getRanges(S::RFI, P::UTG, std::nullopt)), "AA");

    copy.setRangeStr("QQ");
    // The edit of the copy to QQ has not reached the shared ranges, which still hold KK from the
    // first object.
    EXPECT_EQ(classesOf(second.getRanges(S::RFI, P::UTG, std::nullopt)), "KK");

    // Saving runs as a task, so it must finish before the next lookup. It publishes the private
    // range: QQ then replaces KK for shared objects too.
    ASSERT_TRUE(waitForTask(copy.saveCurrentPreflopStrategyToDocumentDir(std::nullopt)));
    EXPECT_EQ(classesOf(strategy().getRanges(S::RFI, P::UTG, std::nullopt)), "QQ");
}

TEST_F(RangeLibraryTest, SharedObjectWithoutLibraryRangesDoesNotEnterTheLibrary) {
    // No ranges are loaded for a stack of 25, so there is nothing to share. The object keeps its
    // edit to itself, and a second object with the same settings finds no range.
    HeroPreflopStrategy lonely = strategy(false, 25);
    lonely.setRangeStr("AA");
    EXPECT_EQ(classesOf(lonely.getRanges(S::RFI, P::UTG, std::nullopt)), "AA");
    EXPECT_FALSE(strategy(false, 25).getRanges(S::RFI, P::UTG, std::nullopt));
}

TEST_F(RangeLibraryTest, TagsGoNewestFirstWithoutDuplicates) {
    const PreflopDecisionPoint point{P::BB, S::FaceRFI, P::BU};
    HeroPreflopStrategy::addTags(point, "tight");
    HeroPreflopStrategy::addTags(point, "wide");
    // Adding a known tag again changes nothing, not even its place: "wide" stays in front of
    // "tight".
    HeroPreflopStrategy::addTags(point, "tight");
    HeroPreflopStrategy::addTags({P::UTG, S::RFI, std::nullopt}, "3x");
    HeroPreflopStrategy::addTags({P::UTG, S::RFI, std::nullopt}, "wide");

    HeroPreflopStrategy view = strategy(false, 100, P::BB);
    // The object starts at RFI, where BB has no tags; they appear only after it moves to the
    // decision point they were added for.
    EXPECT_TRUE(view.queryCurrentTags().isEmpty());
    view.setPrelopStage(S::FaceRFI, P::BU);
    EXPECT_EQ(view.queryCurrentTags(), (QStringList{"wide", "tight"}));
    // Joins the tags of both decision points; "wide" was added to each but is listed once.
    EXPECT_EQ(HeroPreflopStrategy::queryAllTags(), (QStringList{"wide", "tight", "3x"}));
}

}  // namespace
