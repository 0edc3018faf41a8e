// The presolved-flop cache: folder names, the cache root, choosing a cached situation and the most similar
// cached flop, over cache folders in a temporary working directory. Solution files come from real tiny
// solves written by the solver itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/HeroPreflopStrategy.h"
#include "model/PresolvedFlop.h"
#include "model/RangePaths.h"
#include "model/Setting.h"
#include "model_test_support.h"
#include "presolve_test_support.h"

namespace {

class PresolvedFlopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shipped ranges, with an empty documents folder: the games of the situations are the defaults'.
        ASSERT_TRUE(documents_.isValid());
        RangePaths::setDocumentsDir(documents_.path());
        RangePaths::setAssetRoot(std::nullopt);
        HeroPreflopStrategy::resetLibrary();
        waitForTask(HeroPreflopStrategy::initPreflopRanges(true));
        PresolvedFlop::clearCachePresovledFlops();
    }
    void TearDown() override {
        PresolvedFlop::clearCachePresovledFlops();
        HeroPreflopStrategy::resetLibrary();
        RangePaths::setDocumentsDir(std::nullopt);
    }

    // The folder of a situation's current game: its name with the tag of the game its line makes now.
    void makeCurrentGameFolder(const QString& tree, const QString& name) const {
        const std::optional<PresolvedFlop> situation = PresolvedFlop::fromDirName(name, tree == u"subsets");
        ASSERT_TRUE(situation.has_value()) << name.toStdString();
        const PresolvedFlop tagged = waitForTask(PresolvedFlop::withCurrentGame(*situation));
        ASSERT_FALSE(tagged.gameTag.isEmpty()) << "no game for " << name.toStdString();
        makeSituationFolder(tree, tagged.dirName());
    }

    // A situation folder of the tree below the default root, made non-empty with a range file (enough for
    // the situation search, which never opens the flops).
    void makeSituationFolder(const QString& tree, const QString& name, bool empty = false) const {
        const QDir folder(settings_.filePath(QStringLiteral("flopcache/") + tree + u'/' + name));
        ASSERT_TRUE(folder.mkpath("."));
        if (!empty) {
            writeTextFileAtomically(folder.filePath("AsKd2c.bin.range"),
                                    PresolvedFlop::formatPresolvedRangeText({}, {}));
        }
    }

    static QString findSituation(int maxPlayer, MatchType matchType, int maxBB, bool is3bet,
                                 HeadUpMatch match) {
        const std::shared_ptr<PresolvedFlop> found =
            waitForTask(PresolvedFlop::findSimilarFlop(maxPlayer, matchType, maxBB, is3bet, match));
        if (!found) {
            return QStringLiteral("<none>");
        }
        PresolvedFlop untagged = *found;
        untagged.gameTag.clear();
        return QLatin1String(found->isSubset ? "subsets/" : "all/") + untagged.dirName();
    }

    TempSettings settings_;
    QTemporaryDir documents_;
};

TEST_F(PresolvedFlopTest, FolderNamesReadBackAsTheirSituations) {
    const struct {
        QString name;
        int maxPlayer;
        int maxBB;
        MatchType matchType;
        TablePosition ipPos;
        int is3bet;
    } cases[] = {
        {"max6_100bb_cash_ip_bu", 6, 100, MatchType::Cash, TablePosition::BU, 0},
        {"max9_25bb_mtt_ip_utg_3bet", 9, 25, MatchType::MTT, TablePosition::UTG, 1},
        {" max6_40bb_mtt_ip_bu_3bet ", 6, 40, MatchType::MTT, TablePosition::BU, 1},
    };
    for (const auto& c : cases) {
        const std::optional<PresolvedFlop> parsed = PresolvedFlop::fromDirName(c.name, true);
        ASSERT_TRUE(parsed.has_value()) << c.name.toStdString();
        EXPECT_EQ(*parsed, PresolvedFlop(true, c.maxPlayer, c.matchType, c.maxBB, c.ipPos, c.is3bet));
        EXPECT_EQ(parsed->oopPos, TablePosition::BB);
        EXPECT_EQ(parsed->dirName(), c.name.trimmed());
    }
    EXPECT_FALSE(PresolvedFlop::fromDirName("max6_100bb_cash_ip_bu", false) ==
                 PresolvedFlop::fromDirName("max6_100bb_cash_ip_bu", true));
    // The tag of the game the folder was solved in.
    const std::optional<PresolvedFlop> tagged = PresolvedFlop::fromDirName("max6_100bb_cash_ip_bu_3bet_g0123abcd", false);
    ASSERT_TRUE(tagged.has_value());
    EXPECT_EQ(tagged->gameTag, "g0123abcd");
    EXPECT_EQ(tagged->is3bet, 1);
    EXPECT_EQ(tagged->dirName(), "max6_100bb_cash_ip_bu_3bet_g0123abcd");
}

TEST_F(PresolvedFlopTest, OtherFolderNamesAreRefusedWithTheReason) {
    // The failures of the later segments are logged as "parse presolveflop:" + name with the reason.
    const struct {
        QString name;
        std::string message;
        std::string reason;
    } cases[] = {
        {"max6_100bb_cash_oop_bu", "parse presolveflop:max6_100bb_cash_oop_bu", "invalid ip segment:oop"},
        {"max6_100_cash_ip_bu", "parse presolveflop:max6_100_cash_ip_bu", "invalid bb segment:100"},
        {"max6_xbb_cash_ip_bu", "parse presolveflop:max6_xbb_cash_ip_bu", "invalid bb segment:xbb"},
        {"max6_100bb_Cash_ip_bu", "parse presolveflop:max6_100bb_Cash_ip_bu",
         "invalid match type segment:Cash "},
        {"max6_100bb_cash_ip_co", "parse presolveflop:max6_100bb_cash_ip_co", "invalid ip pos:co"},
        {"max6_100bb_cash_ip_bu_4bet", "parse presolveflop:max6_100bb_cash_ip_bu_4bet",
         "invalid preflop stage segment:4bet"},
        {"Max6_100bb_cash_ip_bu", "invalid max players:Max6", ""},
        {"max6_100bb_cash_ip", "invalid dir name:max6_100bb_cash_ip", ""},
    };
    for (const auto& c : cases) {
        const ErrorLogCapture errors;
        EXPECT_FALSE(PresolvedFlop::fromDirName(c.name, false).has_value()) << c.name.toStdString();
        EXPECT_EQ(errors.errorTextOf(c.message), c.reason) << c.name.toStdString();
    }
}

TEST_F(PresolvedFlopTest, CacheRootIsFlopcacheInTheWorkingDirectoryUnlessSet) {
    EXPECT_EQ(waitForTask(PresolvedFlop::getPresolvedFlopRootDir(true)),
              QDir::current().filePath("flopcache/subsets"));
    EXPECT_EQ(waitForTask(PresolvedFlop::getPresolvedFlopRootDir(false)),
              QDir::current().filePath("flopcache/all"));

    const QString root = settings_.filePath("elsewhere");
    waitForTask(PresolvedFlop::setFlopCacheRootDir(root));
    EXPECT_EQ(waitForTask(PresolvedFlop::getPresolvedFlopRootDir(false)), QDir(root).filePath("all"));

    const PresolvedFlop situation(true, 9, MatchType::MTT, 40, TablePosition::UTG, 1);
    const QString folder = waitForTask(situation.getCacheDir());
    EXPECT_EQ(folder, QDir(root).filePath("subsets/max9_40bb_mtt_ip_utg_3bet"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(PresolvedFlopTest, ListingTakesTheNonEmptySituationFoldersInNameOrder) {
    makeSituationFolder("all", "max9_100bb_cash_ip_utg");
    makeSituationFolder("all", "max6_100bb_cash_ip_bu_3bet");
    makeSituationFolder("all", "max6_50bb_cash_ip_utg", true);
    makeSituationFolder("all", "notes");
    const ErrorLogCapture errors;
    const auto situations = waitForTask(PresolvedFlop::enumAllAvailablePresolvedFlops(false));
    QStringList names;
    for (const auto& situation : situations) {
        EXPECT_FALSE(situation->isSubset);
        names.append(situation->dirName());
    }
    EXPECT_EQ(names, QStringList({"max6_100bb_cash_ip_bu_3bet", "max9_100bb_cash_ip_utg"}));
    const QString root = QDir::current().filePath("flopcache/all");
    EXPECT_EQ(errors.errorTextOf("failed to parse dir " + (root + "/notes").toStdString() +
                                 ",dirname:" + root.toStdString()),
              "");
    EXPECT_TRUE(waitForTask(PresolvedFlop::enumAllAvailablePresolvedFlops(true)).isEmpty());
}

TEST_F(PresolvedFlopTest, SituationSearchPrefersMatchTypeThenStackThenSeats) {
    // Folders of the shipped range library's situations, each in its current game.
    struct Case {
        QStringList folders;  // below "all"
        int maxPlayer;
        MatchType matchType;
        int maxBB;
        bool is3bet;
        HeadUpMatch match;
        QString expected;
    };
    const Case cases[] = {
        {{"max6_100bb_cash_ip_utg", "max9_100bb_cash_ip_utg"}, 9, MatchType::Cash, 100, false,
         HeadUpMatch::BBvsUtg, "all/max9_100bb_cash_ip_utg"},
        {{"max6_40bb_mtt_ip_utg", "max9_100bb_cash_ip_utg"}, 6, MatchType::Cash, 100, false, HeadUpMatch::BBvsUtg,
         "all/max9_100bb_cash_ip_utg"},
        {{"max6_100bb_cash_ip_utg", "max9_40bb_mtt_ip_utg"}, 6, MatchType::MTT, 100, false, HeadUpMatch::BBvsUtg,
         "all/max9_40bb_mtt_ip_utg"},
        {{"max6_40bb_mtt_ip_utg", "max9_20bb_mtt_ip_utg"}, 6, MatchType::MTT, 20, false, HeadUpMatch::BBvsUtg,
         "all/max9_20bb_mtt_ip_utg"},
        {{"max9_40bb_mtt_ip_utg", "max6_100bb_cash_ip_utg"}, 9, MatchType::Cash, 40, false, HeadUpMatch::BBvsUtg,
         "all/max6_100bb_cash_ip_utg"},
        {{"max9_40bb_mtt_ip_utg", "max9_20bb_mtt_ip_utg"}, 6, MatchType::Cash, 20, false, HeadUpMatch::BBvsUtg,
         "all/max9_20bb_mtt_ip_utg"},
        {{"max6_100bb_cash_ip_utg", "max6_100bb_cash_ip_bu_3bet"}, 6, MatchType::Cash, 100, true,
         HeadUpMatch::BBvsBu, "all/max6_100bb_cash_ip_bu_3bet"},
        {{"max6_100bb_cash_ip_utg"}, 6, MatchType::Cash, 100, true, HeadUpMatch::BBvsUtg, "<none>"},
        {{"max6_100bb_cash_ip_utg"}, 6, MatchType::Cash, 100, false, HeadUpMatch::BBvsBu, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folders.join(' ').toStdString());
        ASSERT_TRUE(QDir(settings_.filePath("flopcache")).removeRecursively());
        PresolvedFlop::clearCachePresovledFlops();
        for (const QString& folder : c.folders) {
            makeCurrentGameFolder("all", folder);
        }
        EXPECT_EQ(findSituation(c.maxPlayer, c.matchType, c.maxBB, c.is3bet, c.match), c.expected);
    }
}

TEST_F(PresolvedFlopTest, OnlyAFolderOfTheSituationsCurrentGameIsOffered) {
    const PresolvedFlop situation(false, 6, MatchType::Cash, 100, TablePosition::BU, 0);
    const PresolvedFlop current = waitForTask(PresolvedFlop::withCurrentGame(situation));
    ASSERT_EQ(current.gameTag.size(), 9);
    // A folder of an older build (no tag) and one of another game are never offered, nor touched.
    makeSituationFolder("all", "max6_100bb_cash_ip_bu");
    makeSituationFolder("all", "max6_100bb_cash_ip_bu_g00000000");
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsBu), "<none>");
    makeSituationFolder("all", current.dirName());
    PresolvedFlop::clearCachePresovledFlops();
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsBu), "all/max6_100bb_cash_ip_bu");
    // Another size makes another game: the folder solved before is no longer that situation's.
    waitForTask(Setting::instance().setBetSize(kIpFlopBetSizeKey, 0.5));
    PresolvedFlop::clearCachePresovledFlops();
    EXPECT_NE(waitForTask(PresolvedFlop::withCurrentGame(situation)).gameTag, current.gameTag);
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsBu), "<none>");
    for (const QString name : {"max6_100bb_cash_ip_bu", "max6_100bb_cash_ip_bu_g00000000"}) {
        EXPECT_TRUE(QFileInfo::exists(settings_.filePath("flopcache/all/" + name + "/AsKd2c.bin.range")));
    }
}

TEST_F(PresolvedFlopTest, SituationSearchFoundOrNotIsNoWarning) {
    makeCurrentGameFolder("all", "max6_100bb_cash_ip_utg");
    const ErrorLogCapture errors;
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsUtg),
              "all/max6_100bb_cash_ip_utg");
    // No situation of the kind asked for is an answer, not a failure.
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, true, HeadUpMatch::BBvsUtg), "<none>");
    EXPECT_TRUE(errors.entries().empty());
}

TEST_F(PresolvedFlopTest, SubsetsAreSearchedOnlyWithoutFullFlopSituations) {
    makeCurrentGameFolder("subsets", "max6_100bb_cash_ip_utg");
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsUtg),
              "subsets/max6_100bb_cash_ip_utg");

    // The full-flop tree is listed again while it has given nothing; once it has, it wins even with a worse
    // fit.
    makeCurrentGameFolder("all", "max9_40bb_mtt_ip_utg");
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsUtg),
              "all/max9_40bb_mtt_ip_utg");

    // A listing is kept until the lists are cleared.
    makeCurrentGameFolder("all", "max6_100bb_cash_ip_utg");
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsUtg),
              "all/max9_40bb_mtt_ip_utg");
    PresolvedFlop::clearCachePresovledFlops();
    EXPECT_EQ(findSituation(6, MatchType::Cash, 100, false, HeadUpMatch::BBvsUtg),
              "all/max6_100bb_cash_ip_utg");
}

// A cache folder of real solves: AsKd2c and AsKd3c (rainbow ace-king-low), AhKh3c (the same two-tone),
// 7c6c5d, KhQc2d and Qh9c2d.
class SimilarCachedFlopTest : public PresolvedFlopTest {
  protected:
    void SetUp() override {
        PresolvedFlopTest::SetUp();
        storeTinySolveSettings();
        folder_ = waitForTask(situation_->getCacheDir());
        for (const QString flop : {"AsKd2c", "AsKd3c", "AhKh3c", "7c6c5d", "KhQc2d", "Qh9c2d"}) {
            solveFlopInto(QDir(folder_).filePath(flop + ".bin"), flop);
        }
    }

    // The file name of the similar flop found, or "<none>".
    QString similarTo(const QString& flop) {
        const auto result = waitForTask(situation_->findSimilaryCard(CardItem::parseCardItems(flop)));
        return result ? QFileInfo(result->path).fileName() : QStringLiteral("<none>");
    }

    std::shared_ptr<PresolvedFlop> situation_ =
        std::make_shared<PresolvedFlop>(true, 6, MatchType::Cash, 100, TablePosition::UTG, 0);
    QString folder_;
};

TEST_F(SimilarCachedFlopTest, FindsTheSameFlopOrTheBestScoringFlopOfItsRankAndFamily) {
    const struct {
        QString flop;
        QString expected;
    } cases[] = {
        {"AsKd3c", "AsKd3c.bin"},  // cached: itself
        {"AcKc4d", "AhKh3c.bin"},  // same structure, texture and draws beat a rainbow flop
        {"KdAs3c",
         "AsKd2c.bin"},  // the cached cards in another order are no exact hit; a tie goes to the first
        {"8c7d5h", "7c6c5d.bin"},  // no eight-high flop cached: the family's flops
        {"Kc9d2h",
         "<none>"},  // king-high flops are cached, none of its family (Qh9c2d is, with another rank)
        {"9c8d7h", "<none>"},  // neither its rank nor its family is cached
    };
    for (const auto& c : cases) {
        EXPECT_EQ(similarTo(c.flop), c.expected) << c.flop.toStdString();
    }
    EXPECT_EQ(situation_->boards.size(), 6);
}

TEST_F(SimilarCachedFlopTest, AnswersTheCachedRangesWithThePath) {
    const auto result = waitForTask(situation_->findSimilaryCard(CardItem::parseCardItems("AsKd2c")));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->path, QDir(folder_).filePath("AsKd2c.bin"));
    EXPECT_EQ(result->bbRange, RangeCardFrequency::createCardPairsFromStr(kTinyBBRange));
    EXPECT_EQ(result->ipRange, RangeCardFrequency::createCardPairsFromStr(kTinyIpRange));

    const auto ranges = waitForTask(PresolvedFlop::loadPresolvedRange(result->path));
    ASSERT_TRUE(ranges.has_value());
    EXPECT_EQ(ranges->bbRange, result->bbRange);
    EXPECT_EQ(ranges->ipRange, result->ipRange);
}

TEST_F(SimilarCachedFlopTest, AWinnerWithoutItsRangeFileGivesNoResult) {
    ASSERT_TRUE(QFile::remove(QDir(folder_).filePath("AhKh3c.bin.range")));
    const ErrorLogCapture errors;
    EXPECT_EQ(similarTo("AcKc4d"), "<none>");
    EXPECT_EQ(
        errors.errorTextOf("failed to find range for " + QDir(folder_).filePath("AhKh3c.bin").toStdString()),
        "");
    EXPECT_FALSE(
        waitForTask(PresolvedFlop::loadPresolvedRange(QDir(folder_).filePath("AhKh3c.bin"))).has_value());
}

TEST_F(SimilarCachedFlopTest, AnUnreadableRangeFileFailsTheQuery) {
    const QString rangePath = QDir(folder_).filePath("AsKd2c.bin.range");
    for (const QString text : {"[]", "[]\n\r{not json"}) {
        writeTextFileAtomically(rangePath, text);
        EXPECT_THROW(waitForTask(situation_->findSimilaryCard(CardItem::parseCardItems("AsKd2c"))),
                     PresolvedFlopError)
            << text.toStdString();
    }
    writeTextFileAtomically(rangePath, "");
    EXPECT_FALSE(
        waitForTask(PresolvedFlop::loadPresolvedRange(QDir(folder_).filePath("AsKd2c.bin"))).has_value());
}

TEST_F(SimilarCachedFlopTest, FilesThatAreNoFlopAreLoggedAndSkipped) {
    // A solution file under a name that is no flop (a copy of a real one).
    const QString odd = QDir(folder_).filePath("AsKd.bin");
    ASSERT_TRUE(QFile::copy(QDir(folder_).filePath("AsKd2c.bin"), odd));
    const ErrorLogCapture errors;
    EXPECT_EQ(similarTo("AsKd2c"), "AsKd2c.bin");
    EXPECT_EQ(situation_->boards.size(), 6);
    EXPECT_EQ(errors.errorTextOf("exception filepath:" + odd.toStdString()), "invalid flop cards count,AsKd");
}

TEST_F(PresolvedFlopTest, ASituationWithoutFlopsGivesNoResult) {
    const auto elsewhere = std::make_shared<PresolvedFlop>(true, 9, MatchType::MTT, 20, TablePosition::BU, 1);
    const ErrorLogCapture errors;
    EXPECT_FALSE(waitForTask(elsewhere->findSimilaryCard(CardItem::parseCardItems("AsKd2c"))).has_value());
    // No similar flop is an answer, not a failure.
    EXPECT_TRUE(errors.entries().empty());
}

}  // namespace
