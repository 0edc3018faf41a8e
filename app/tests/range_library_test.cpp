// Range folder and file names, the range file layout, and loading the library from user and shipped files.

#include <gtest/gtest.h>

#include "captured_log.h"
#include "model/RangeFiles.h"
#include "range_library_fixture.h"

namespace {

// Matches at the start of a message only, because rfind with position 0 cannot find anything
// further in. Callers pass the fixed part and the name or path, and whatever text follows is
// ignored.
bool loggedErrorStartingWith(const CapturedLog& log, const std::string& prefix) {
    const std::vector<std::string> errors = log.errors();
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& message) { return message.rfind(prefix, 0) == 0; });
}

// ---- names ------------------------------------------------------------------------------------------------

struct RangeDirCase {
    const char* name;
    // Empty when the name has to be refused. The test derives from it whether an error must be
    // logged.
    std::optional<MatchTypeAndMaxBBAndMaxPlayer> setting;
};

TEST(RangeDirNames, ReadsTheThreePartGrammar) {
    using Setting = MatchTypeAndMaxBBAndMaxPlayer;
    // A name needs exactly three parts between underscores. The last two characters of the second
    // part and the last three of the third are cut off unread: "100xx" gives 100 and "6abc" gives
    // 6. What is left must be a number, so "BB" and "1x0BB" fail.
    const RangeDirCase cases[] = {
        {"Cash_100BB_6Max", Setting{MatchType::Cash, 100, 6}},
        {"MTT_40BB_9Max", Setting{MatchType::MTT, 40, 9}},
        {"Cash_100xx_6abc", Setting{MatchType::Cash, 100, 6}},  // suffixes are not compared
        {"cash_100BB_6Max", std::nullopt},                      // match type is case-sensitive
        {"Cash_100BB", std::nullopt},
        {"Cash_100BB_6Max_x", std::nullopt},
        {"Cash_BB_6Max", std::nullopt},  // no digits before "BB"
        {"Cash_1x0BB_6Max", std::nullopt},
        {"Cash_1_6Max", std::nullopt},  // shorter than its suffix
        {"Cash_100BB_Max", std::nullopt},
        {"preflopranges", std::nullopt},
    };
    for (const RangeDirCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each name, so an error logged for an earlier one cannot satisfy the
        // check of this turn.
        CapturedLog log;
        EXPECT_EQ(parseRangeDir(QString::fromLatin1(c.name)), c.setting);
        // Works in both directions: a refused name must be logged together with its text, and an
        // accepted name must not be.
        EXPECT_EQ(loggedErrorStartingWith(log, std::string("invalid range dir:") + c.name), !c.setting);
    }
    EXPECT_EQ(getRangeDir(MatchType::MTT, 40, 9), "MTT_40BB_9Max");
    EXPECT_EQ(parseRangeDir(getRangeDir(MatchType::Cash, 250, 6)),
              (MatchTypeAndMaxBBAndMaxPlayer{MatchType::Cash, 250, 6}));
}

struct FileNameCase {
    const char* name;
    // Hero, stage, villain and tag, in this order. No value at all means that the name is refused,
    // which differs from a key whose villain and tag are empty.
    std::optional<HeroPosAndStageAndVillainPos> key;
};

TEST(RangeFileNames, ReadsTheFileNameGrammar) {
    using P = TablePosition;
    using S = PreflopStage;
    // The text from the first dot on is dropped, which is how "UTG_RFI.bin.range" still gives UTG
    // and RFI. The number of parts between underscores then decides: two are hero and stage, a
    // third is a tag, four need "from" before the villain, and a fifth is the tag after it. In
    // "BB_FaceRFI_BU" the BU is thus a tag, although it would also be a valid seat.
    const FileNameCase cases[] = {
        {"UTG_RFI", HeroPosAndStageAndVillainPos{P::UTG, S::RFI, {}, {}}},
        {"UTG_RFI.yaml", HeroPosAndStageAndVillainPos{P::UTG, S::RFI, {}, {}}},
        {"UTG_RFI.bin.range", HeroPosAndStageAndVillainPos{P::UTG, S::RFI, {}, {}}},
        {"UTG_RFI_3x", HeroPosAndStageAndVillainPos{P::UTG, S::RFI, {}, QStringLiteral("3x")}},
        {"BB_FaceRFI_from_BU", HeroPosAndStageAndVillainPos{P::BB, S::FaceRFI, P::BU, {}}},
        {"BB_FaceRFI_from_BU_wide",
         HeroPosAndStageAndVillainPos{P::BB, S::FaceRFI, P::BU, QStringLiteral("wide")}},
        {"BB_FaceRFI_BU", HeroPosAndStageAndVillainPos{P::BB, S::FaceRFI, {}, QStringLiteral("BU")}},
        {"BB_FaceRFI_to_BU", std::nullopt},
        {"BB_FaceRFI_from_XX", std::nullopt},
        {"bb_FaceRFI", std::nullopt},
        {"BB_facerfi", std::nullopt},
        {"TablePosition.BB_FaceRFI", std::nullopt},
        {"UTG", std::nullopt},
        {"BB_FaceRFI_from_BU_wide_x", std::nullopt},
    };
    for (const FileNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFilename(QString::fromLatin1(c.name)), c.key);
    }
}

TEST(RangeFileNames, FormatsEveryVillainAndTagCombination) {
    using P = TablePosition;
    EXPECT_EQ(formatRangeFileName(P::UTG, PreflopStage::RFI, std::nullopt, std::nullopt), "UTG_RFI.yaml");
    // An empty tag counts as no tag. Otherwise the name would end in a bare underscore.
    EXPECT_EQ(formatRangeFileName(P::UTG, PreflopStage::RFI, std::nullopt, QString()), "UTG_RFI.yaml");
    EXPECT_EQ(formatRangeFileName(P::UTG, PreflopStage::RFI, std::nullopt, QStringLiteral("3x")),
              "UTG_RFI_3x.yaml");
    EXPECT_EQ(formatRangeFileName(P::BB, PreflopStage::FaceRFI, P::BU, std::nullopt),
              "BB_FaceRFI_from_BU.yaml");
    EXPECT_EQ(formatRangeFileName(P::BB, PreflopStage::FaceRFI, P::BU, QStringLiteral("wide")),
              "BB_FaceRFI_from_BU_wide.yaml");
}

// ---- file contents
// -----------------------------------------------------------------------------------------

TEST(RangeFileText, WritesTheRangeBuilderLayoutAndReadsItBack) {
    // One suited and one offsuit class, one with a whole and one with a fractional mix, so the
    // text below shows both forms of the suit flag and the decimal point that whole numbers keep.
    const QList<RangeCardFrequency> records = {
        {handClass("AKs"), 100.0, 0.0, 0.0, 0.0},
        {handClass("72o"), 12.5, 0.0, 87.5, 0.0},
    };
    const QString text = formatRangeFileText(records);
    EXPECT_EQ(text,
              "AKs: \n"
              "  cardPair: \n"
              "    strong: 'A'\n"
              "    weak: 'king'\n"
              "    suit: true\n"
              "  raise: 100.0\n"
              "  call: 0.0\n"
              "  fold: 0.0\n"
              "  allin: 0.0\n"
              "72o: \n"
              "  cardPair: \n"
              "    strong: 'seven'\n"
              "    weak: 'two'\n"
              "    suit: false\n"
              "  raise: 12.5\n"
              "  call: 0.0\n"
              "  fold: 87.5\n"
              "  allin: 0.0\n");
    // Reading returns the records in the order of the text, so the order of classes in a range
    // survives a save and a load.
    EXPECT_EQ(parseRangeFileText(text), records);
}

TEST(RangeFileText, KeepsEveryValueReadableAndExact) {
    // Tiny and huge values must keep a decimal point (the reader rejects "1e-07") and read back exactly.
    const QList<RangeCardFrequency> records = {{handClass("22"), 1e-7, 1.0 / 3.0, 1e22, 99.99999999999}};
    EXPECT_EQ(parseRangeFileText(formatRangeFileText(records)), records);
}

TEST(RangeFileText, LaterEntryForAClassReplacesTheMixAndKeepsThePlace) {
    // Joins two file texts so that the key AA occurs twice in one mapping. The three entries AA,
    // KK, AA must come back as two records, with AA still first but now on call 100.
    const QString text = formatRangeFileText(RangeCardFrequency::createCardPairsFromStr("AA,KK")) +
                         formatRangeFileText({{handClass("AA"), 0.0, 100.0, 0.0, 0.0}});
    const QList<RangeCardFrequency> records = parseRangeFileText(text);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], (RangeCardFrequency{handClass("AA"), 0.0, 100.0, 0.0, 0.0}));
    EXPECT_EQ(records[1].cardPair, handClass("KK"));
}

TEST(BetSizeFileText, WritesOneLinePerKeyAndReadsItBack) {
    using P = TablePosition;
    const QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes = {
        {{P::BU, PreflopStage::RFI, {}, {}}, 2.5},
        {{P::BB, PreflopStage::FaceRFI, P::BU, QStringLiteral("wide")}, 13.0},
        // Tags that plain YAML would read differently are quoted.
        {{P::SB, PreflopStage::RFI, {}, QStringLiteral("null")}, 3.0},
        {{P::SB, PreflopStage::RFI, {}, QStringLiteral("a, b: 'c'")}, 3.5},
        // Quoted so that line breaks and other control characters, quotes and backslashes survive too.
        {{P::SB, PreflopStage::RFI, P::BB,
          QStringLiteral("line\nbreak\r\t") + QChar(0) + QChar(0x85) + QChar(0x2028)},
         4.0},
        {{P::SB, PreflopStage::RFI, P::BU, QStringLiteral("\"quoted\" \\ '\u4e2d'")}, 4.5},
        // Too long for a "key: value" key: written as an explicit key.
        {{P::SB, PreflopStage::RFI, P::CO, QString(1100, u'x')}, 5.0},
    };
    // The sizes are written in list order, one entry after the other.
    const QString text = formatBetSizeFileText(sizes);
    // Compares the two plain entries letter by letter. The quoted and over-long tags after them
    // are covered by the round trip below, which leaves their exact spelling open.
    EXPECT_TRUE(
        text.startsWith("{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.5\n"
                        "{hero: TablePosition.BB, stage: PreflopStage.FaceRFI, vallian: TablePosition.BU, "
                        "tag: wide}: 13.0\n"))
        << text.toStdString();
    EXPECT_EQ(parseBetSizeFileText(text), sizes);
}

TEST(BetSizeFileText, AcceptsLooseKeysAndWholeNumbersAndSkipsBadEntries) {
    CapturedLog log;
    // The first two entries are loose but readable: seats without their prefix, stages in another
    // letter case, a whole number, an absent tag and a number in quotes. The last two have an
    // unknown seat and a size that is no number.
    const QString text =
        "{hero: BU, stage: rfi, vallian: null, tag: null}: 3\n"
        "{hero: TablePosition.CO, stage: PreflopStage.FACE3BET, vallian: BU}: '21.5'\n"
        "{hero: XX, stage: RFI, vallian: null, tag: null}: 2.0\n"
        "{hero: HJ, stage: RFI, vallian: null, tag: null}: big\n";
    const auto sizes = parseBetSizeFileText(text);
    using P = TablePosition;
    const QList<std::pair<HeroPosAndStageAndVillainPos, double>> expected = {
        {{P::BU, PreflopStage::RFI, {}, {}}, 3.0},
        {{P::CO, PreflopStage::Face3Bet, P::BU, {}}, 21.5},
    };
    EXPECT_EQ(sizes, expected);
    // One error for each of the two skipped entries. The loose ones are accepted silently, and a
    // bad entry does not cost the others in the file.
    EXPECT_EQ(log.errors().size(), 2u);
}

// ---- loading
// ---------------------------------------------------------------------------------------------------

TEST_F(RangeLibraryTest, UserFileWinsOverTheDefaultOfTheSameKey) {
    writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    writeAssetFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("KK,QQ"));
    writeAssetFile("Cash_100BB_6Max/HJ_RFI.yaml", rangeFile("JJ"));
    loadLibrary();

    const HeroPreflopStrategy view = strategy();
    // The user's AA stands alone. The shipped KK,QQ is not merged into it, since a key that is
    // already filled is left as it is. HJ has no user file, so its default is used.
    EXPECT_EQ(classesOf(view.getRanges(PreflopStage::RFI, TablePosition::UTG, std::nullopt)), "AA");
    EXPECT_EQ(classesOf(view.getRanges(PreflopStage::RFI, TablePosition::HJ, std::nullopt)), "JJ");
    EXPECT_TRUE(HeroPreflopStrategy::isLoaded());
}

TEST_F(RangeLibraryTest, SkipsFilesOutsideRangeFoldersAndBadNamesButLoadsTheRest) {
    // Set up before the load, because the messages checked at the end are logged while the files
    // are read.
    CapturedLog log;
    writeUserFile("UTG_RFI.yaml", rangeFile("AA"));                           // no range folder
    writeUserFile("Cash_100BB_6Max/old/HJ_RFI.yaml", rangeFile("AA"));        // sub-folder
    writeUserFile("Cash_100BB_6Max/BB_FaceRFI_to_BU.yaml", rangeFile("AA"));  // bad file name
    writeUserFile("Cash_100BB_6Max/CO_RFI.yaml", rangeFile("76s"));
    loadLibrary();

    const HeroPreflopStrategy view = strategy();
    EXPECT_EQ(classesOf(view.getRanges(PreflopStage::RFI, TablePosition::CO, std::nullopt)), "76s");
    EXPECT_FALSE(view.getRanges(PreflopStage::RFI, TablePosition::UTG, std::nullopt));
    EXPECT_FALSE(view.getRanges(PreflopStage::RFI, TablePosition::HJ, std::nullopt));
    // The folder named in the message is the one directly around the file. A file in the range
    // root therefore reports "preflopranges", and one in a sub-folder reports "old" although
    // Cash_100BB_6Max lies above it.
    EXPECT_TRUE(loggedErrorStartingWith(log, "invalid range dir:preflopranges"));
    EXPECT_TRUE(loggedErrorStartingWith(log, "invalid range dir:old"));
    EXPECT_TRUE(loggedErrorStartingWith(log, "invalid range file name:BB_FaceRFI_to_BU"));
}

TEST_F(RangeLibraryTest, ABadFileFailsAloneAndLeavesItsKeyFreeForTheDefault) {
    CapturedLog log;
    QString wholeNumber = rangeFile("AA");
    // Turns a valid record into one the reader refuses: a frequency has to be written with a
    // decimal point. Bet sizes are looser and accept a whole number.
    wholeNumber.replace("raise: 100.0", "raise: 100");
    const QString badRecord = writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", wholeNumber);
    const QString notYaml = writeUserFile("Cash_100BB_6Max/HJ_RFI.yaml", "AA: [unclosed\n");
    // This is valid YAML, but a list where a mapping from class to record is needed, so it fails
    // at a later step than the unclosed text above.
    const QString notMapping = writeUserFile("Cash_100BB_6Max/CO_RFI.yaml", "- AA\n- KK\n");
    writeUserFile("Cash_100BB_6Max/BU_RFI.yaml", rangeFile("A2s+"));
    writeAssetFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("QQ+"));
    loadLibrary();

    const HeroPreflopStrategy view = strategy();
    // The broken user file did not claim its key, so the shipped "QQ+" could take it. HJ and CO
    // have no default to fall back on and stay without a range.
    EXPECT_EQ(classesOf(view.getRanges(PreflopStage::RFI, TablePosition::UTG, std::nullopt)), "QQ,KK,AA");
    EXPECT_FALSE(view.getRanges(PreflopStage::RFI, TablePosition::HJ, std::nullopt));
    EXPECT_FALSE(view.getRanges(PreflopStage::RFI, TablePosition::CO, std::nullopt));
    // "A2s+" keeps the ace and raises the second card from 2 to K, which makes 12 classes. It
    // shows that a file next to the broken ones still loads.
    EXPECT_EQ(view.getRanges(PreflopStage::RFI, TablePosition::BU, std::nullopt)->size(), 12);
    // The message carries the full path, so each of the three failures can be traced to its own
    // file.
    for (const QString& path : {badRecord, notYaml, notMapping}) {
        EXPECT_TRUE(loggedErrorStartingWith(log, ("failed to load ranges from path:" + path).toStdString()));
    }
}

TEST_F(RangeLibraryTest, AnEmptyMappingGivesAnEmptyRangeNotAMissingOne) {
    // A mapping without entries is a readable file and therefore fills the key. A file with no
    // text at all gives no range instead.
    writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", "{}\n");
    loadLibrary();
    const auto ranges = strategy().getRanges(PreflopStage::RFI, TablePosition::UTG, std::nullopt);
    // Has to hold before the next line, which dereferences the optional.
    ASSERT_TRUE(ranges.has_value());
    EXPECT_TRUE(ranges->isEmpty());
}

TEST_F(RangeLibraryTest, ListsTableSettingsInTheOrderFirstMetWithTagsFromFileNames) {
    writeUserFile("MTT_40BB_9Max/UTG_RFI.yaml", rangeFile("AA"));
    writeUserFile("MTT_40BB_9Max/BB_FaceRFI_from_BU_wide.yaml", rangeFile("AA"));
    writeUserFile("MTT_40BB_9Max/BB_FaceRFI_from_BU_tight.yaml", rangeFile("AA"));
    writeAssetFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    writeAssetFile("Cash_40BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    writeAssetFile("MTT_20BB_9Max/bad name.yaml", rangeFile("AA"));  // a folder with no valid range
    loadLibrary();

    // The user folder is read first, so MTT precedes Cash although Cash sorts first by name.
    EXPECT_EQ(HeroPreflopStrategy::allMatchTypes(), (QList<MatchType>{MatchType::MTT, MatchType::Cash}));
    // 40 occurs under both MTT and Cash and is listed once, at its first place. The 20 is absent
    // because the one file in that folder has a name that cannot be read.
    EXPECT_EQ(HeroPreflopStrategy::allBBSets(), (QList<qint64>{40, 100}));
    EXPECT_EQ(HeroPreflopStrategy::allPlayerSets(), (QList<qint64>{9, 6}));
    // Files are met in name order: "tight" is recorded first, then "wide" goes to the front.
    HeroPreflopStrategy view(false, MatchType::MTT, 40, 9, TablePosition::BB);
    // Tags are asked for at the current decision point, so the view must first be moved to the
    // spot the two tagged files belong to.
    view.setPrelopStage(PreflopStage::FaceRFI, TablePosition::BU);
    EXPECT_EQ(view.queryCurrentTags(), (QStringList{"wide", "tight"}));
}

TEST_F(RangeLibraryTest, LaterBetSizeFilesReplaceEarlierEntries) {
    const QString userSizes =
        "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.2\n"
        "{hero: TablePosition.CO, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.1\n";
    // Repeats BU with another size and leaves out CO, so the result shows which file wins for a
    // shared key and what happens to a key found in the user file alone.
    const QString defaultSizes =
        "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.7\n";
    writeUserFile("Cash_100BB_6Max/betsize.yaml", userSizes);
    writeAssetFile("Cash_100BB_6Max/betsize.yaml", defaultSizes);
    loadLibrary();

    const HeroPreflopStrategy view = strategy();
    // Shipped sizes are read after the user's and overwrite them, so 2.7 replaces 2.2. This is the
    // reverse of ranges, where the first file to fill a key keeps it.
    EXPECT_DOUBLE_EQ(view.getRaiseSize(TablePosition::BU, PreflopStage::RFI, std::nullopt), 2.7);
    EXPECT_DOUBLE_EQ(view.getRaiseSize(TablePosition::CO, PreflopStage::RFI, std::nullopt), 2.1);
    // A betsize file alone does not make a table setting appear in the lists.
    EXPECT_TRUE(HeroPreflopStrategy::allBBSets().isEmpty());
}

TEST_F(RangeLibraryTest, RangeListPutsUserFilesFirstAndIsKeptUntilForced) {
    const QString userFile = writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    const QString userSizes = writeUserFile("Cash_100BB_6Max/betsize.yaml", "{}\n");
    const QString asset = writeAssetFile("Cash_100BB_6Max/HJ_RFI.yaml", rangeFile("AA"));

    // No loadLibrary call comes before this: the list is gathered from the files themselves and
    // does not depend on loaded ranges.
    const QList<RangeListEntry> all = waitForTask(HeroPreflopStrategy::queryCurrentRangeList(false));
    const QList<RangeListEntry> expected = {
        {"User Define Cash_100BB_6Max/UTG_RFI", userFile},
        {"User Define Cash_100BB_6Max/betsize", userSizes},
        {"Default Cash_100BB_6Max/HJ_RFI", asset},
    };
    EXPECT_EQ(all, expected);
    // With the first argument true the betsize file is left out, and the two range files keep
    // their order.
    EXPECT_EQ(waitForTask(HeroPreflopStrategy::queryCurrentRangeList(true)),
              (QList<RangeListEntry>{expected[0], expected[2]}));

    writeUserFile("Cash_100BB_6Max/CO_RFI.yaml", rangeFile("AA"));
    // The new file is on disk, but the list gathered earlier is still given out, so the count
    // stays at three. The forced call below gathers it again and finds four entries.
    EXPECT_EQ(waitForTask(HeroPreflopStrategy::queryCurrentRangeList(false)).size(), 3);
    EXPECT_EQ(waitForTask(HeroPreflopStrategy::queryCurrentRangeList(false, true)).size(), 4);
}

TEST_F(RangeLibraryTest, ForcedReloadAddsNewKeysButKeepsThoseInMemory) {
    const QString path = writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    loadLibrary();
    // Changes the file of a key that is already in memory, while the next line adds a file for a
    // key that is not. The forced load treats the two differently.
    writeFile(path, rangeFile("KK"));
    writeUserFile("Cash_100BB_6Max/HJ_RFI.yaml", rangeFile("QQ"));

    loadLibrary();  // not forced: nothing happens
    // Created before the forced load and read again after it. As it was not made as a copy, it
    // shows what the library holds at the time of the call.
    const HeroPreflopStrategy view = strategy();
    EXPECT_FALSE(view.getRanges(PreflopStage::RFI, TablePosition::HJ, std::nullopt));

    loadLibrary(true);
    // Still AA, although the file now says KK. A forced load reads the files again but fills free
    // keys alone, so edits held in memory are not overwritten.
    EXPECT_EQ(classesOf(view.getRanges(PreflopStage::RFI, TablePosition::UTG, std::nullopt)), "AA");
    EXPECT_EQ(classesOf(view.getRanges(PreflopStage::RFI, TablePosition::HJ, std::nullopt)), "QQ");
}

TEST_F(RangeLibraryTest, ReadsTextOfFilesAndAssetsAndNothingForMissingOrEmptyOnes) {
    const QString file = writeUserFile("Cash_100BB_6Max/UTG_RFI.yaml", rangeFile("AA"));
    const QString empty = writeUserFile("Cash_100BB_6Max/HJ_RFI.yaml", "");
    const QString asset = writeAssetFile("Cash_100BB_6Max/CO_RFI.yaml", rangeFile("KK"));

    EXPECT_EQ(waitForTask(HeroPreflopStrategy::loadTextFromPath(file)), rangeFile("AA"));
    // A path as returned by writeAssetFile, starting at the asset prefix, is looked up below the
    // asset root and not in the working folder.
    EXPECT_EQ(waitForTask(HeroPreflopStrategy::loadTextFromPath(asset)), rangeFile("KK"));
    // An empty file gives no value, the same as an absent one, so a caller cannot tell the two
    // apart from the result.
    EXPECT_FALSE(waitForTask(HeroPreflopStrategy::loadTextFromPath(empty)));
    EXPECT_FALSE(waitForTask(HeroPreflopStrategy::loadTextFromPath(userPath("missing.yaml"))));
    EXPECT_FALSE(waitForTask(HeroPreflopStrategy::loadTextFromPath("assets/ranges/missing.yaml")));

    EXPECT_EQ(classesOf(waitForTask(HeroPreflopStrategy::loadRangesFromPath(asset))), "KK");
    // No text means no range here, not an empty range and not an exception.
    EXPECT_FALSE(waitForTask(HeroPreflopStrategy::loadRangesFromPath(empty)));
}

}  // namespace
