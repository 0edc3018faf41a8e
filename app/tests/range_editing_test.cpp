// Editing the current range, saving user range files, the shipped default for a key, and copying ranges.

#include <gtest/gtest.h>

#include "model/RangeLibraryError.h"
#include "range_library_fixture.h"
#include "test_support.h"

namespace {

using P = TablePosition;
using S = PreflopStage;

// Gives what() of the exception the action throws. Without a throw it gives "<no error>", so a
// comparison with an expected message fails instead of passing unnoticed. Something thrown that
// does not derive from std::exception passes through to the caller.
QString errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("<no error>");
}

// Most tests here edit a private copy, made with strategy(true). Its range edits reach the shared
// library through save(), which is why tests look at other views or the folder after saving.
class RangeEditingTest : public RangeLibraryTest {
  protected:
    // The range currently shown for the object's own decision point.
    static QString current(const HeroPreflopStrategy& view) {
        return classesOf(view.getRanges(view.stage(), view.hero(), view.vallian()));
    }

    static bool save(HeroPreflopStrategy& view, std::optional<QString> fileTag = std::nullopt) {
        // Blocks until the save has ended and hands on its outcome: true when a range file was
        // written, false when the range had nothing to play and its file was deleted. A failed
        // write comes out as the exception of the task.
        return waitForTask(view.saveCurrentPreflopStrategyToDocumentDir(std::move(fileTag)));
    }

    QString folder100() const { return userPath("Cash_100BB_6Max"); }
};

TEST_F(RangeEditingTest, RangeTextReplacesTheWholeRange) {
    HeroPreflopStrategy view = strategy(true);
    view.setRangeStr("AA,KK,QQ");
    view.setRangeStr("AA,KK");
    EXPECT_EQ(current(view), "AA,KK");
    // A class without a weight is stored as raise 100. QQ came from the first text and is gone,
    // because the second text replaces the list and does not merge into it.
    EXPECT_EQ(view.getCardFreq(handClass("KK"), P::UTG, S::RFI, std::nullopt),
              (RangeCardFrequency{handClass("KK"), 100.0, 0.0, 0.0, 0.0}));

    // The same class twice: the later mix wins and keeps the first place.
    view.setRangeStr("AA,KK,AA:0.5");
    EXPECT_EQ(current(view), "AA,KK");
    // The weight 0.5 becomes raise 50, and the rest of the 100 goes to fold, so fold reads 50.
    EXPECT_DOUBLE_EQ(view.getCardFreq(handClass("AA"), P::UTG, S::RFI, std::nullopt)->fold, 50.0);
}

TEST_F(RangeEditingTest, BadRangeTextChangesNothing) {
    HeroPreflopStrategy view = strategy(true);
    view.setRangeStr("AA,KK");
    for (const char* text : {"", "  ,  ", "AKsx"}) {
        SCOPED_TRACE(text);
        // Empty text, text of separators alone and a class with a stray character all end in the
        // same message. The trace names the text, since the three turns share this line.
        EXPECT_EQ(errorText([&] { view.setRangeStr(text); }), "invalid range string");
    }
    EXPECT_THROW(view.setRangeStr("AA,XK"), RangeTextError);   // not a rank
    EXPECT_THROW(view.setRangeStr("A2-A5s"), RangeTextError);  // right side names fewer classes
    // Five texts have been refused by now. In "AA,XK" the first class is valid, yet nothing of it
    // was taken over: the whole text has to parse before the stored range is touched.
    EXPECT_EQ(current(view), "AA,KK");
}

TEST_F(RangeEditingTest, SingleClassUpdatesKeepTheOtherClasses) {
    HeroPreflopStrategy view = strategy(true);
    view.updatCardFreq({});
    EXPECT_FALSE(view.getRanges(S::RFI, P::UTG, std::nullopt));  // an empty update creates nothing

    // With no range under the key yet, a non-empty update creates one. The setRangeStr that
    // follows drops AKs again, so it must not show up in the final list.
    view.updatCardFreq({{handClass("AKs"), 0.0, 100.0, 0.0, 0.0}});
    view.setRangeStr("AA,KK");
    // KK is in the range, so its mix is replaced where it stands; QQ is not, so it is appended. AA
    // is not named in the update and stays, which gives "AA,KK,QQ".
    view.updatCardFreq({{handClass("KK"), 0.0, 100.0, 0.0, 0.0}, {handClass("QQ"), 30.0, 0.0, 70.0, 0.0}});
    EXPECT_EQ(current(view), "AA,KK,QQ");
    EXPECT_DOUBLE_EQ(view.getCardFreq(handClass("KK"), P::UTG, S::RFI, std::nullopt)->call, 100.0);
}

TEST_F(RangeEditingTest, SavingAFoldOnlyRangeDeletesTheFileAndAPlayedOneWritesIt) {
    const QString path = writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    loadLibrary();
    HeroPreflopStrategy view = strategy(true);
    // AA was loaded as raise 100 and now folds 100, so no class of the range raises, calls or goes
    // all-in any more.
    view.setCurrentRanges({{handClass("AA"), 0.0, 0.0, 100.0, 0.0}});

    EXPECT_FALSE(save(view));
    EXPECT_FALSE(QFileInfo::exists(path));

    // One class with call 100 is enough to make the range worth a file again. The file then holds
    // the complete range, with the fold-only AA in front of 72o.
    view.updatCardFreq({{handClass("72o"), 0.0, 100.0, 0.0, 0.0}});
    EXPECT_TRUE(save(view));
    EXPECT_EQ(readFile(path), formatRangeFileText({{handClass("AA"), 0.0, 0.0, 100.0, 0.0},
                                                   {handClass("72o"), 0.0, 100.0, 0.0, 0.0}}));
    // Only the range file is left in the folder: no temporary file stays behind.
    EXPECT_EQ(filesIn(folder100()), QStringList{"UTG_RFI.yaml"});
}

TEST_F(RangeEditingTest, ClearingDeletesTheUntaggedFile) {
    const QString path = writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    loadLibrary();
    HeroPreflopStrategy view = strategy(true);
    // Clearing reports false, just as a save that deletes the file does, because no range file is
    // written.
    EXPECT_FALSE(waitForTask(view.clearCurrentRange()));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(current(view), "");  // cleared, not removed
}

TEST_F(RangeEditingTest, SavedRangesAndSizesLoadBackInAFreshLibrary) {
    writeAssetFile("Cash_100BB_6Max/betsize.yaml",
                   "{hero: TablePosition.CO, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.4\n");
    loadLibrary();
    HeroPreflopStrategy view = strategy(true, 100, P::BB);
    // From here the key is BB against a raise from BU. Both the range and the size set below are
    // stored under this hero, stage and villain.
    view.setPrelopStage(S::FaceRFI, P::BU);
    view.setRangeStr("QQ+,AKs,76s:0.25");
    view.updateBetSize(12.5);
    ASSERT_TRUE(save(view));

    // Sizes from the default file are written along with the user's own.
    EXPECT_EQ(readFile(QDir(folder100()).filePath("betsize.yaml")),
              "{hero: TablePosition.CO, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.4\n"
              "{hero: TablePosition.BB, stage: PreflopStage.FaceRFI, vallian: TablePosition.BU, tag: null}: "
              "12.5\n");

    // Taken by value before the reset, so the comparison below has something to hold against after
    // the library in memory is gone.
    const QList<RangeCardFrequency> saved = *view.getRanges(S::FaceRFI, P::BB, P::BU);
    // Drops what is in memory. Without it the following load, which is not forced, would do
    // nothing and the checks would read the old data instead of the files.
    HeroPreflopStrategy::resetLibrary();
    loadLibrary();
    const HeroPreflopStrategy reloaded = strategy(false, 100, P::BB);
    EXPECT_EQ(reloaded.getRanges(S::FaceRFI, P::BB, P::BU), saved);
    EXPECT_DOUBLE_EQ(reloaded.getRaiseSize(P::BB, S::FaceRFI, P::BU), 12.5);
    EXPECT_DOUBLE_EQ(reloaded.getRaiseSize(P::CO, S::RFI, std::nullopt), 2.4);
}

TEST_F(RangeEditingTest, SavingWithAFileTagWritesTheTaggedFileAndRecordsTheTag) {
    loadLibrary();
    HeroPreflopStrategy view = strategy(true, 100, P::BB);
    view.setPrelopStage(S::FaceRFI, P::BU);
    view.setRangeStr("22+");
    // The file tag is given for this save alone; the view itself was made without a tag. The range
    // goes to the tagged file name, and no untagged file appears beside it.
    ASSERT_TRUE(save(view, QStringLiteral("wide")));

    EXPECT_TRUE(QFileInfo::exists(QDir(folder100()).filePath("BB_FaceRFI_from_BU_wide.yaml")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder100()).filePath("BB_FaceRFI_from_BU.yaml")));
    EXPECT_EQ(view.queryCurrentTags(), QStringList{"wide"});
    const HeroPreflopStrategy wide = strategy(false, 100, P::BB, QStringLiteral("wide"));
    EXPECT_EQ(wide.getRanges(S::FaceRFI, P::BB, P::BU), view.getRanges(S::FaceRFI, P::BB, P::BU));

    // The tagged key holds a copy: later edits of the untagged range leave it alone.
    view.setRangeStr("AA");
    // "22+" stands for the 13 pairs from 22 to AA. A list shared between the two keys would have
    // shrunk to the single class AA here.
    EXPECT_EQ(wide.getRanges(S::FaceRFI, P::BB, P::BU)->size(), 13);
}

TEST_F(RangeEditingTest, SaveUpdatesTheListsAndPutsTheFileFirstInTheRangeList) {
    writeAssetFile("MTT_40BB_9Max/UTG_RFI.yaml", rangeFile("AA"));
    const QString path = writeUserFile("Cash_100BB_6Max/HJ_RFI.yaml", rangeFile("AA"));
    loadLibrary();
    // User files are loaded before the shipped defaults, so 100 from the user folder comes before
    // 40 from the asset folder.
    EXPECT_EQ(HeroPreflopStrategy::allBBSets(), (QList<qint64>{100, 40}));

    HeroPreflopStrategy view = strategy(true, 100, P::HJ);
    view.setRangeStr("KK");
    ASSERT_TRUE(save(view));
    // Uses a stack depth that has no folder yet, so the save has to create Cash_150BB_6Max and add
    // 150 to the known depths.
    HeroPreflopStrategy deeper(true, MatchType::Cash, 150, 6, P::UTG);
    deeper.setRangeStr("AA");
    ASSERT_TRUE(save(deeper));

    // A new depth is appended, not sorted in: 150 ends up behind 40. The range list below works
    // the other way round and puts the latest save on top.
    EXPECT_EQ(HeroPreflopStrategy::allBBSets(), (QList<qint64>{100, 40, 150}));
    const QList<RangeListEntry> list = waitForTask(HeroPreflopStrategy::queryCurrentRangeList(false));
    ASSERT_EQ(list.size(), 3);
    // Name order would put Cash_100BB before Cash_150BB, so this entry comes first because it was
    // saved last. HJ_RFI was on disk before its save and is still listed once, which keeps the
    // count at three with the shipped MTT file.
    EXPECT_EQ(list[0], (RangeListEntry{"User Define Cash_150BB_6Max/UTG_RFI",
                                       userPath("Cash_150BB_6Max/UTG_RFI.yaml")}));
    EXPECT_EQ(list[1], (RangeListEntry{"User Define Cash_100BB_6Max/HJ_RFI", path}));
}

TEST_F(RangeEditingTest, AFailedWriteRaisesAndLeavesTheLibraryAsItWas) {
    writeUserFile("Cash_100BB_6Max/HJ_RFI.yaml", rangeFile("AA"));
    loadLibrary();
    // A folder where the range file should go makes the final rename fail.
    ASSERT_TRUE(QDir().mkpath(userPath("Cash_100BB_6Max/UTG_RFI.yaml")));
    HeroPreflopStrategy view = strategy(true);
    view.setRangeStr("KK");

    EXPECT_THROW(save(view), RangeLibraryError);
    EXPECT_FALSE(strategy().getRanges(S::RFI, P::UTG, std::nullopt));  // the private copy was not handed over
    // The listing covers files, hidden ones included, but not folders. The blocking folder
    // UTG_RFI.yaml is therefore absent from it, while a temporary file left by the failed write
    // would show.
    EXPECT_EQ(filesIn(folder100()), QStringList{"HJ_RFI.yaml"});
}

// A documents folder that cannot take the table's folder (a file where it belongs, which holds as root
// too): the save names the folder and the cause, and the library still reads.
TEST_F(RangeEditingTest, ASaveIntoAFolderThatCannotBeMadeNamesFolderAndCause) {
    // Puts a range file under another table setting, which also creates the range root. The
    // blocker below needs that parent folder, because QFile::open does not create folders.
    writeUserFile("Cash_100BB_9Max/UTG_RFI.yaml", rangeFile("AA"));
    {
        QFile blocker(folder100());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    loadLibrary();
    HeroPreflopStrategy view = strategy(true);
    view.setRangeStr("KK");
    LogCapture capture;
    const QString expected = "failed to create folder:" + folder100() + ", Not a directory";
    EXPECT_EQ(errorText([&] { save(view); }), expected);
    // The log has the failure once, with the folder and the cause.
    const std::vector<std::string> logged = capture.messagesStartingWith(spdlog::level::err, "cannot save the ranges");
    // An assertion and not an expectation, since front() on an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front(), ("cannot save the ranges: " + expected).toStdString());
    EXPECT_TRUE(QFileInfo(folder100()).isFile());
    EXPECT_NO_THROW(loadLibrary());
}

TEST_F(RangeEditingTest, CopiesAnotherSeatsRangeAndRaiseSize) {
    loadLibrary();
    HeroPreflopStrategy view = strategy(true, 100, P::CO);
    view.setPrelopStage(S::FaceRFI, P::UTG);
    // Copying from a seat without a range raises an error and leaves the target key absent; it
    // does not create an empty range there.
    EXPECT_EQ(errorText([&] { view.copyCurrentStageRangeFromPosition(P::HJ); }),
              "The range of HJ in stage FaceRFI is empty");
    EXPECT_FALSE(view.getRanges(S::FaceRFI, P::CO, P::UTG));

    HeroPreflopStrategy hj = strategy(true, 100, P::HJ);
    hj.setPrelopStage(S::FaceRFI, P::UTG);
    hj.setRangeStr("TT+,AQs+");
    ASSERT_TRUE(save(hj));
    // The size is set after the save, and co, made later, still finds it. It needs no second save
    // to be seen.
    hj.updateBetSize(7.0);

    // Made after the save of hj, so that its private copy starts from a library that already holds
    // the HJ range.
    HeroPreflopStrategy co = strategy(true, 100, P::CO);
    co.setPrelopStage(S::FaceRFI, P::UTG);
    co.copyCurrentStageRangeFromPosition(P::HJ);
    EXPECT_EQ(co.getRanges(S::FaceRFI, P::CO, P::UTG), hj.getRanges(S::FaceRFI, P::HJ, P::UTG));
    EXPECT_DOUBLE_EQ(co.getCurrentPreflopBetSize(), 7.0);
}

TEST_F(RangeEditingTest, DefaultForTheCurrentKeyReplacesOrRemovesTheRange) {
    writeAssetFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("JJ+"));
    writeAssetFile("Cash_100BB_6Max/UTG_RFI_wide.yaml", rangeFile("66+"));
    writeAssetFile("Cash_100BB_6Max/HJ_RFI.yaml", "AA: [broken\n");
    loadLibrary();

    // Counts the callbacks. The expected 4 are UTG, the tagged UTG, HJ and CO, so the callback
    // also runs when there is no usable default.
    int done = 0;
    HeroPreflopStrategy utg = strategy(true);
    utg.setRangeStr("AA");
    waitForTask(utg.useDefaultRangesForCurrent([&] { ++done; }));
    // The default "JJ+" expands upwards from the lowest pair, and this order is kept. The AA set
    // before is replaced, not merged.
    EXPECT_EQ(current(utg), "JJ,QQ,KK,AA");

    HeroPreflopStrategy wide = strategy(true, 100, P::UTG, QStringLiteral("wide"));
    waitForTask(wide.useDefaultRangesForCurrent([&] { ++done; }));
    // The tag of the view selects UTG_RFI_wide.yaml. Its "66+" covers the nine pairs from 66 to
    // AA, against four in the untagged default.
    EXPECT_EQ(wide.getRanges(S::RFI, P::UTG, std::nullopt)->size(), 9);

    for (P seat : {P::HJ, P::CO}) {  // unreadable default, no default
        HeroPreflopStrategy view = strategy(true, 100, seat);
        view.setRangeStr("AA");
        waitForTask(view.useDefaultRangesForCurrent([&] { ++done; }));
        // The key is removed altogether, unlike after clearCurrentRange, which leaves an empty
        // range that reads as "".
        EXPECT_EQ(current(view), "<none>");
    }
    EXPECT_EQ(done, 4);
}

TEST_F(RangeEditingTest, CopiesAStackDepthsUserFolderAndLoadsIt) {
    const HeroPreflopStrategy view = strategy();
    // With no user folder for 100BB the task fails, and the message names the source folder rather
    // than the destination.
    EXPECT_EQ(errorText([&] { waitForTask(strategy().copyCurrentMaxBBRangesToDestBB(50)); }),
              "Empty src directory:" + folder100());

    writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    writeUserFile("Cash_100BB_6Max/betsize.yaml",
                  "{hero: TablePosition.UTG, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.1\n");
    writeUserFile("Cash_100BB_6Max/old/HJ_RFI.yaml", rangeFile("AA"));  // not copied: not directly inside
    writeUserFile("Cash_50BB_6Max/UTG_RFI.yaml", rangeFile("KK"));      // replaced
    loadLibrary();

    // The view supplies the match type, the source depth 100 and the player count; the argument
    // replaces the depth alone, so the files go to Cash_50BB_6Max.
    waitForTask(view.copyCurrentMaxBBRangesToDestBB(50));
    EXPECT_EQ(filesIn(userPath("Cash_50BB_6Max")), (QStringList{"UTG_RFI.yaml", "betsize.yaml"}));
    EXPECT_EQ(readFile(userPath("Cash_50BB_6Max/UTG_RFI.yaml")), rangeFile("AA"));
    // Keys already in memory keep their ranges until the next start; the bet sizes are merged now.
    const HeroPreflopStrategy fifty = strategy(false, 50);
    EXPECT_EQ(classesOf(fifty.getRanges(S::RFI, P::UTG, std::nullopt)), "KK");
    EXPECT_DOUBLE_EQ(fifty.getRaiseSize(P::UTG, S::RFI, std::nullopt), 2.1);
}

TEST_F(RangeEditingTest, CopyToANewStackDepthMakesItAvailable) {
    writeUserFile("MTT_40BB_9Max/UTG_RFI.yaml", rangeFile("AA"));
    loadLibrary();
    // Constructed directly because strategy() is fixed to Cash and six players.
    const HeroPreflopStrategy view(false, MatchType::MTT, 40, 9, P::UTG);
    waitForTask(view.copyCurrentMaxBBRangesToDestBB(25));
    EXPECT_EQ(HeroPreflopStrategy::allBBSets(), (QList<qint64>{40, 25}));
    const HeroPreflopStrategy shallow(false, MatchType::MTT, 25, 9, P::UTG);
    // Nothing was in memory for 25BB, so the copied file is loaded at once. In the test above the
    // 50BB key was already taken and kept its old range.
    EXPECT_EQ(classesOf(shallow.getRanges(S::RFI, P::UTG, std::nullopt)), "AA");
}

}  // namespace
