// Every shipped default range file loads through the range library's own loader, and the ranges are
// plausible: each class's mix adds up to 100, opening ranges widen from the first seat to the button, and
// the ranges that go on against bigger raises are nested in and narrower than the ones before them.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <set>

#include "captured_log.h"
#include "model/HeroPreflopStrategy.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "model/preflop_ranges.h"
#include "model/table_position.h"
#include "test_support.h"

namespace {

using Range = std::map<QString, RangeCardFrequency>;  // by class text

// Everything one shipped folder holds, gathered as its files are read. The bet size text stays
// empty when the folder has no such file or its text doesn't load, and the raise size test checks
// for exactly that.
struct ShippedSetting {
    MatchTypeAndMaxBBAndMaxPlayer setting;
    std::map<QString, Range> ranges;  // by file name without extension
    std::optional<QString> betSizeText;
};

// The number of two-card hands in a class: a pair picks 2 of 4 suits (6), a suited class has one
// hand per suit (4), an offsuit one 4 * 3 (12). Over the 13 pairs, 78 suited and 78 offsuit
// classes that makes 78 + 312 + 936 = 1326, the divisor used below.
int comboCount(const RangeCardPair& pair) {
    return pair.isPair() ? 6 : (pair.suit() ? 4 : 12);
}

// Share of all 1326 hands that continue (raise, call or all-in), each class weighted by `reach` (the share
// of it that gets to the decision; 1 when not given).
double continuingWidth(const Range& range, const Range* reachRange = nullptr) {
    // Sums weighted hands, not classes. An offsuit class with raise 50, call 25 and a reach of 0.5
    // adds 12 * 0.5 * 0.75 = 4.5 hands. Fold shares are left out, so a class missing from the
    // range counts the same as one that folds.
    double combos = 0.0;
    for (const auto& [text, record] : range) {
        double reach = 1.0;
        if (reachRange != nullptr) {
            const auto it = reachRange->find(text);
            // Only the raise share of the earlier range leads on to a reraise, so calls and
            // all-ins there don't count as reach. A class the earlier range lacks never got to
            // this decision and weighs nothing.
            reach = it == reachRange->end() ? 0.0 : it->second.raise / 100.0;
        }
        combos += comboCount(record.cardPair) * reach * (record.raise + record.call + record.allin) / 100.0;
    }
    return combos / 1326.0;
}

// Goes through the library's own name formatter, so a key matches the base names stored at loading
// without the naming scheme being repeated here. The tag is left empty, which is why the shipped
// names must carry none.
QString fileKey(TablePosition hero, PreflopStage stage, std::optional<TablePosition> villain = std::nullopt) {
    return fileNameWithoutExtension(formatRangeFileName(hero, stage, villain, std::nullopt));
}

// Any player count other than 6 gets the nine-seat list. The tests below depend on the order of
// these lists: a seat with a higher index acts later before the flop.
QList<TablePosition> seatsOf(qint64 players) {
    return players == 6 ? getMax6TablePostion() : getMax9TablePostion();
}

// Reads every shipped file once for all tests of this file.
class DefaultRangesTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the fixture. A failed ASSERT leaves this function at
    // once, so files the iterator has not reached yet stay unread.
    static void SetUpTestSuite() {
        settings_ = new std::map<QString, ShippedSetting>();
        QDirIterator it(QStringLiteral(":/assets/ranges"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            const QString folder = file.dir().dirName();
            // The iterator yields resource paths that start with a colon, while the loaders are
            // given the path from "assets/" on. It is rebuilt from the last folder name alone, so
            // each file has to sit directly in its setting's folder.
            const QString assetPath = QStringLiteral("assets/ranges/") + folder + u'/' + file.fileName();
            // The first file of a folder creates its entry and later ones find it again. The
            // setting is parsed anew for each file, with the same result since it depends on the
            // folder name only.
            ShippedSetting& shipped = (*settings_)[folder];
            const std::optional<MatchTypeAndMaxBBAndMaxPlayer> setting = parseRangeDir(folder);
            ASSERT_TRUE(setting) << folder.toStdString();
            shipped.setting = *setting;
            // The size file is plain text and not a range, so it is kept as text for the parser
            // test. Without the continue it would go on to the range loader and count as a
            // decision point.
            if (file.fileName() == QLatin1String(kBetSizeFileName)) {
                shipped.betSizeText = waitForTask(HeroPreflopStrategy::loadTextFromPath(assetPath));
                continue;
            }
            const std::optional<QList<RangeCardFrequency>> records =
                waitForTask(HeroPreflopStrategy::loadRangesFromPath(assetPath));
            ASSERT_TRUE(records) << assetPath.toStdString() << " does not load";
            Range& range = shipped.ranges[file.completeBaseName()];
            for (const RangeCardFrequency& record : *records) {
                // emplace keeps the first record when a class text comes twice.
                range.emplace(record.cardPair.toString(), record);
            }
        }
    }
    static void TearDownTestSuite() {
        delete settings_;
        settings_ = nullptr;
    }

    static const std::map<QString, ShippedSetting>& shipped() { return *settings_; }

    // Gives nullptr for a missing range, so tests can report the gap themselves. The pointer leads
    // into the shared map and holds until the suite is torn down.
    static const Range* find(const ShippedSetting& setting, const QString& key) {
        const auto it = setting.ranges.find(key);
        return it == setting.ranges.end() ? nullptr : &it->second;
    }

  private:
    // Static because a new fixture object is made for each test, while the files are to be read
    // only once. Tests get it through a const reference, so none can change what the next one
    // sees.
    static std::map<QString, ShippedSetting>* settings_;
};

std::map<QString, ShippedSetting>* DefaultRangesTest::settings_ = nullptr;

TEST_F(DefaultRangesTest, TheFiveTableSettingsShipWithNamesTheLibraryReads) {
    std::set<QString> folders;
    for (const auto& [folder, setting] : shipped()) {
        folders.insert(folder);
        EXPECT_FALSE(setting.ranges.empty()) << folder.toStdString();
        for (const auto& [name, range] : setting.ranges) {
            // The stored names have lost their extension, so it is put back to check the full file
            // name as shipped.
            const std::optional<HeroPosAndStageAndVillainPos> key =
                parseFilename(name + QStringLiteral(".yaml"));
            ASSERT_TRUE(key) << name.toStdString();
            // A tagged file would never be found by the other tests, since fileKey builds names
            // without a tag.
            EXPECT_FALSE(key->tag) << name.toStdString();
            EXPECT_FALSE(range.empty()) << name.toStdString();
        }
    }
    // Comparing whole sets makes an additional folder fail as well as a missing one, so shipping a
    // new table setting means extending this list.
    EXPECT_EQ(folders, (std::set<QString>{"Cash_100BB_6Max", "Cash_100BB_9Max", "MTT_40BB_9Max",
                                          "MTT_40BB_6Max", "MTT_20BB_9Max"}));
}

TEST_F(DefaultRangesTest, EveryDecisionPointTheDescriptionAsksForIsThere) {
    for (const auto& [folder, shippedSetting] : shipped()) {
        const QList<TablePosition> seats = seatsOf(shippedSetting.setting.maxPlayer);
        EXPECT_TRUE(
            find(shippedSetting, fileKey(TablePosition::BB, PreflopStage::FaceLimp, TablePosition::SB)));
        // Stops before the last seat, which has nobody left behind it to open against. With six
        // seats this gives 5 openers and 15 opener and hero pairs, thus 5 + 15 * 3 + 1 = 51 files
        // with the limp range; with nine seats it is 8 + 36 * 3 + 1 = 117.
        for (qsizetype opener = 0; opener + 1 < seats.size(); ++opener) {
            EXPECT_TRUE(find(shippedSetting, fileKey(seats[opener], PreflopStage::RFI)))
                << folder.toStdString();
            for (qsizetype hero = opener + 1; hero < seats.size(); ++hero) {
                // The three keys follow one hand of betting between the same two seats: the later
                // seat answers the open, the opener answers the 3-bet, then the later seat answers
                // the 4-bet. The roles of hero and villain therefore swap in the middle key.
                for (const QString& key : {fileKey(seats[hero], PreflopStage::FaceRFI, seats[opener]),
                                           fileKey(seats[opener], PreflopStage::Face3Bet, seats[hero]),
                                           fileKey(seats[hero], PreflopStage::Face4Bet, seats[opener])}) {
                    EXPECT_TRUE(find(shippedSetting, key))
                        << folder.toStdString() << "/" << key.toStdString();
                }
            }
        }
        // Asked only of stacks below 100 big blinds, and only for the first two seats as a sample
        // of the all-in files.
        if (shippedSetting.setting.maxBB < 100) {
            EXPECT_TRUE(find(shippedSetting, fileKey(seats[0], PreflopStage::FaceAllin, seats[1])))
                << folder.toStdString() << ": the opener facing a re-shove";
        }
    }
}

TEST_F(DefaultRangesTest, EveryMixAddsUpTo100AndFacingAnAllinOnlyCallsOrFolds) {
    for (const auto& [folder, setting] : shipped()) {
        for (const auto& [name, range] : setting.ranges) {
            const bool facingAllin = name.contains(QStringLiteral("_FaceAllin"));
            for (const auto& [text, r] : range) {
                const std::string where =
                    folder.toStdString() + "/" + name.toStdString() + " " + text.toStdString();
                // A tolerance of a few rounding steps allows for fractional shares. The sum alone
                // would accept 120 and -20, hence the check of each share after it.
                EXPECT_DOUBLE_EQ(r.raise + r.call + r.fold + r.allin, 100.0) << where;
                for (const double share : {r.raise, r.call, r.fold, r.allin}) {
                    EXPECT_GE(share, 0.0) << where;
                }
                // This lets the other tests read a missing class as a pure fold, and makes every
                // listed class one that continues at least part of the time.
                EXPECT_LT(r.fold, 100.0) << where << ": always-fold classes are left out";
                if (facingAllin) {
                    // Both shares were found not negative above, so a sum of zero means each is
                    // zero.
                    EXPECT_EQ(r.raise + r.allin, 0.0) << where;
                }
            }
        }
    }
}

TEST_F(DefaultRangesTest, OpeningRangesWidenFromTheFirstSeatToTheButton) {
    for (const auto& [folder, setting] : shipped()) {
        const QList<TablePosition> seats = seatsOf(setting.setting.maxPlayer);
        // Starting from zero also demands that the first seat opens something.
        double previous = 0.0;
        for (const TablePosition seat : seats) {
            // The walk ends before the small blind, so the width left in previous is that of the
            // last seat ahead of the blinds, the button.
            if (seat == TablePosition::SB) {
                break;
            }
            const Range* rfi = find(setting, fileKey(seat, PreflopStage::RFI));
            ASSERT_NE(rfi, nullptr);
            const double width = continuingWidth(*rfi);
            EXPECT_GT(width, previous) << folder.toStdString() << " " << name(seat).toStdString();
            previous = width;
        }
        // 0.3 of 1326 is about 398 hands.
        EXPECT_GT(previous, 0.3) << folder.toStdString() << ": the button opens wide";
    }
}

TEST_F(DefaultRangesTest, AnsweringAnOpenIsNarrowerThanOpening) {
    for (const auto& [folder, setting] : shipped()) {
        for (const auto& [name, range] : setting.ranges) {
            const std::optional<HeroPosAndStageAndVillainPos> key = parseFilename(name);
            // The big blind is passed over because it acts last and has no opening range to be
            // measured against.
            if (key->stage != PreflopStage::FaceRFI || key->hero == TablePosition::BB) {
                continue;
            }
            const Range* rfi = find(setting, fileKey(key->hero, PreflopStage::RFI));
            ASSERT_NE(rfi, nullptr) << name.toStdString();
            // Both ranges are the seat's first decision, so no reach is passed and both widths are
            // shares of all hands dealt.
            EXPECT_LT(continuingWidth(range), continuingWidth(*rfi))
                << folder.toStdString() << "/" << name.toStdString();
        }
    }
}

TEST_F(DefaultRangesTest, ReraisedRangesAreNestedAndShrink) {
    for (const auto& [folder, setting] : shipped()) {
        for (const auto& [name, range] : setting.ranges) {
            const std::optional<HeroPosAndStageAndVillainPos> key = parseFilename(name);
            const std::string where = folder.toStdString() + "/" + name.toStdString();
            if (key->stage == PreflopStage::Face3Bet) {
                // The opener's answer covers only hands it opened with, and fewer of them.
                const Range* opens = find(setting, fileKey(key->hero, PreflopStage::RFI));
                ASSERT_NE(opens, nullptr) << where;
                for (const auto& [text, record] : range) {
                    // ASSERT, not EXPECT, because at() on the next line would throw for a class
                    // that isn't there.
                    ASSERT_TRUE(opens->contains(text)) << where << " " << text.toStdString();
                    EXPECT_GT(opens->at(text).raise, 0.0) << where << " " << text.toStdString();
                }
                // The answer is weighted by how often each class was opened. A suited class opened
                // 50 percent of the time that then raises 40 and calls 20 counts 4 * 0.5 * 0.6 =
                // 1.2 hands, against 2 in the opening range.
                EXPECT_LT(continuingWidth(range, opens), continuingWidth(*opens)) << where;
            }
            if (key->stage == PreflopStage::Face4Bet) {
                // The 3-bettor's answer covers only hands it 3-bet with, and goes on with fewer hands than
                // the opener did against the 3-bet.
                const Range* threeBets =
                    find(setting, fileKey(key->hero, PreflopStage::FaceRFI, key->vallian));
                const Range* opens = find(setting, fileKey(*key->vallian, PreflopStage::RFI));
                const Range* openerAnswer =
                    find(setting, fileKey(*key->vallian, PreflopStage::Face3Bet, key->hero));
                // All three are dereferenced below, so one missing file ends the test here with
                // its name.
                ASSERT_TRUE(threeBets && opens && openerAnswer) << where;
                for (const auto& [text, record] : range) {
                    ASSERT_TRUE(threeBets->contains(text)) << where << " " << text.toStdString();
                    EXPECT_GT(threeBets->at(text).raise, 0.0) << where << " " << text.toStdString();
                }
                // Each side is weighted by its own way into the pot: the 3-bettor by its raise
                // share against the open, the opener by its opening share. Only then are the two
                // widths shares of the same 1326 hands and can be compared.
                EXPECT_LT(continuingWidth(range, threeBets), continuingWidth(*openerAnswer, opens)) << where;
            }
        }
    }
}

TEST_F(DefaultRangesTest, EveryFolderHasARaiseSizeFileWhoseEntriesParse) {
    for (const auto& [folder, setting] : shipped()) {
        ASSERT_TRUE(setting.betSizeText) << folder.toStdString();
        // Has to exist before the parser runs, so that errors logged while parsing are caught.
        CapturedLog log;
        const QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes =
            parseBetSizeFileText(*setting.betSizeText);
        // The message after the check is evaluated only on failure, so front() isn't reached while
        // the list is empty.
        EXPECT_TRUE(log.errors().empty()) << folder.toStdString() << ": " << log.errors().front();
        // One entry per line, so a line the parser dropped shows up as a difference. Trimming
        // first matters: a final newline would otherwise split off an empty piece and two entries
        // would count as three.
        EXPECT_EQ(sizes.size(), setting.betSizeText->trimmed().split(u'\n').size()) << folder.toStdString();
        for (const auto& [key, size] : sizes) {
            // Sizes are measured against the stack in big blinds: a raise must be more than one
            // blind and at most all of the stack.
            EXPECT_GT(size, 1.0) << key.toString().toStdString();
            EXPECT_LE(size, static_cast<double>(setting.setting.maxBB)) << key.toString().toStdString();
            EXPECT_TRUE(find(setting, fileNameWithoutExtension(
                                          formatRangeFileName(key.hero, key.stage, key.vallian, key.tag))))
                << folder.toStdString() << ": a size for a decision point without a range";
        }
    }
}

// The library loads the whole set at start-up; afterwards every table setting answers lookups.
TEST(DefaultRangesLibraryTest, LibraryLoadsTheShippedSetWithoutErrors) {
    // An empty temporary folder stands in for the documents folder, so range files saved on the
    // machine can't mix with the shipped ones. It is set, and the library reset, before loading
    // starts.
    QTemporaryDir documents;
    RangePaths::setDocumentsDir(documents.path());
    HeroPreflopStrategy::resetLibrary();
    CapturedLog log;

    waitForTask(HeroPreflopStrategy::initPreflopRanges());

    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(HeroPreflopStrategy::allMatchTypes().size(), 2);
    // Collected into a set so that neither order nor repeats matter.
    EXPECT_EQ(
        std::set<qint64>(HeroPreflopStrategy::allBBSets().begin(), HeroPreflopStrategy::allBBSets().end()),
        (std::set<qint64>{20, 40, 100}));
    const HeroPreflopStrategy cash(false, MatchType::Cash, 100, 6, TablePosition::BU);
    const std::optional<QList<RangeCardFrequency>> buttonOpens =
        cash.getRanges(PreflopStage::RFI, TablePosition::BU, std::nullopt);
    ASSERT_TRUE(buttonOpens);
    // Out of the 169 hand classes.
    EXPECT_GT(buttonOpens->size(), 50);
    EXPECT_DOUBLE_EQ(cash.getRaiseSize(TablePosition::BU, PreflopStage::RFI, std::nullopt), 2.5);
    const HeroPreflopStrategy shortStack(false, MatchType::MTT, 20, 9, TablePosition::BB);
    EXPECT_TRUE(shortStack.getRanges(PreflopStage::FaceAllin, TablePosition::BB, TablePosition::SB));
    EXPECT_LT(shortStack.getRaiseSize(TablePosition::CO, PreflopStage::RFI, std::nullopt), 2.3)
        << "shallow stacks open smaller than the cash-game default";

    // The library and the documents path are shared by the whole process, so both are put back for
    // tests that run later, before the temporary folder is removed at the end of the scope.
    HeroPreflopStrategy::resetLibrary();
    RangePaths::setDocumentsDir(std::nullopt);
}

}  // namespace
