// The report over a folder of real solution files, solved coarsely here: each flop's row is what the
// library gives at its positions when it loads the file the usual way, groups average their flops by
// weight, actions of differing trees line up by their size, and a damaged file is left out by name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bridge_generated.h"
#include "model/FlopStudyGroups.h"
#include "model/ReportCsv.h"
#include "model/ReportTable.h"
#include "model/SituationReport.h"
#include "model_test_support.h"
#include "report_fixture.h"
#include "solver_test_support.h"

namespace {

// The positions of a file as the library gives them to a solver that loads it.
struct LoadedPosition {
    // Raw texts as the library words them, such as Check:0. They become report labels only when
    // reportNode takes them in.
    QStringList actions;
    GameResultsResponse result;
};

// Loads one solution file through the same calls the app makes: a new solver, the file as its
// destination path, then the build. Nothing runs the solver afterwards, so the results read here
// come from the file. The answer holds two positions, the root and the one after a check.
std::map<QString, LoadedPosition> loadedPositions(NativesImpl& api, const QString& path) {
    const ArcMutexSolverData solver = waitForTask(api.createSolver());
    waitForTask(api.setDestPath(solver, path));
    const ArcResultProgress progress = waitForTask(api.buildSolver(solver));
    std::map<QString, LoadedPosition> positions;
    positions["root"] = {waitForTask(api.getCurrentActions(solver)), waitForTask(api.getGameResult(solver))};
    // playAction takes an index into the current action list, not a text, so the check has to be
    // looked up first. A list without it gives -1, which the next line reports.
    const qsizetype check = positions["root"].actions.indexOf("Check:0");
    EXPECT_GE(check, 0);
    waitForTask(api.playAction(solver, static_cast<std::int32_t>(check)));
    // These are the same two calls as for the root. They now answer for the position after the
    // check because playAction moved the solver there, so the root had to be read before.
    positions["check"] = {waitForTask(api.getCurrentActions(solver)), waitForTask(api.getGameResult(solver))};
    return positions;
}

// Compares with exact equality and no tolerance, even on doubles. That holds because both nodes
// are worked out from the same stored figures by the same arithmetic.
void expectSameNode(const ReportNode& got, const ReportNode& expected) {
    EXPECT_EQ(got.actions, expected.actions);
    EXPECT_EQ(got.frequencies, expected.frequencies);
    EXPECT_EQ(got.pot, expected.pot);
    // Walks both seats with one set of checks. The pairs hold copies of the seat figures, so the
    // loop depends on no temporary.
    for (const auto& [gotSeat, expectedSeat] :
         {std::pair(got.oop, expected.oop), std::pair(got.ip, expected.ip)}) {
        EXPECT_EQ(gotSeat.eq, expectedSeat.eq);
        EXPECT_EQ(gotSeat.ev, expectedSeat.ev);
        EXPECT_EQ(gotSeat.eqr, expectedSeat.eqr);
    }
}

// The pointer leads into the report passed in and is good only as long as that report lives and
// its rows stay put. A missing flop is recorded as a failure and gives null, so callers must check
// before they read.
const FlopReportRow* rowOf(const SituationReport& report, const QString& flop) {
    for (const FlopReportRow& row : report.flops) {
        if (row.flop == flop) {
            return &row;
        }
    }
    ADD_FAILURE() << "no row for " << flop.toStdString();
    return nullptr;
}

// SetUp runs before each test, so every test solves its own four files and may add to the folder
// or spoil it without touching another test.
class SituationReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder has to exist before solveInto puts files there. If it can't be made, the
        // fatal assertion ends SetUp and the test body does not run.
        folder_ = cwd_.filePath("max6_20bb_cash_ip_bu");
        ASSERT_TRUE(QDir().mkpath(folder_));
        // Rainbow, two-tone, paired and monotone flops; one has other sizes at its root.
        solveInto(folder_, "AsKhQd", "33%,75%");
        solveInto(folder_, "7c6c5d", "33%,75%");
        solveInto(folder_, "8h8d2s", "33%,75%");
        // The single 50% size gives this flop a root action list unlike the other three, which the
        // test on lining up actions depends on.
        solveInto(folder_, "KsTs4s", "50%");
    }

    // Reads the folder anew on every call, so a test can take a report, change the files and take
    // another to compare.
    SituationReport report() { return waitForTask(buildSituationReport(folder_, builtApis())); }

    TempWorkingDir cwd_;
    QString folder_;
};

TEST_F(SituationReportTest, EachRowIsTheLibrarysFiguresAtItsPositionsAndFlopsWeighByTheirSuitRenamings) {
    const SituationReport got = report();
    ASSERT_EQ(got.failures.size(), 0);
    ASSERT_EQ(got.flops.size(), 4);
    // A weight counts the different flops that renaming the suits can give. Three ranks in three
    // suits give 4*3*2 = 24. Two-tone gives 4*3 = 12. The pair of eights halves 24 to 12, as
    // swapping their suits changes nothing. Monotone gives 4.
    const std::map<QString, int> weights = {{"AsKhQd", 24}, {"7c6c5d", 12}, {"8h8d2s", 12}, {"KsTs4s", 4}};
    for (const FlopReportRow& row : got.flops) {
        SCOPED_TRACE(row.flop.toStdString());
        EXPECT_EQ(row.weight, weights.at(row.flop));
        const std::map<QString, LoadedPosition> loaded = loadedPositions(builtApis(), row.path);
        const LoadedPosition& root = loaded.at("root");
        const LoadedPosition& check = loaded.at("check");
        // The third argument is the seat to act: 0 for OOP at the root and 1 for IP once OOP has
        // checked. It decides whose reach weighs the frequencies.
        expectSameNode(row.root, reportNode(root.actions, root.result, 0, kChipsPerBigBlind));
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(row.afterCheck.has_value());
        expectSameNode(*row.afterCheck, reportNode(check.actions, check.result, 1, kChipsPerBigBlind));
        // The pot in big blinds; the actor's frequencies cover its range.
        EXPECT_EQ(row.root.pot, 6.0);
        double total = 0;
        for (double f : row.root.frequencies) {
            total += f;
        }
        EXPECT_NEAR(total, 1.0, 1e-6);  // strategies are kept as floats
    }
    // 24 + 12 + 12 + 4.
    EXPECT_EQ(got.totalWeight(), 52);
}

// Per hand: reach (weights), normalizer, equity, EV; the figures of a position by hand.
TEST(ReportNodeTest, FrequenciesGoByReachAndEqEvByNormalizer) {
    GameResultsResponse result;
    // Has to agree with the number of action texts handed to reportNode; the call with a single
    // text further down is refused for that reason.
    result.actionCount = 2;
    result.eqrBase = {40, 40};  // 4 big blinds at 10 chips each
    // The reach adds up to 1.5, the divisor of the frequencies below. Hand 2 has no reach and no
    // normalizer, so its strategy and its EV of 99 must leave no trace in the figures.
    result.oopWeights = {1.0, 0.5, 0.0};
    result.oopNormalizer = {2.0, 1.0, 0.0};
    result.oopEquity = {0.8, 0.2, 0.5};
    result.oopEv = {30.0, 0.0, 99.0};
    result.ipWeights = {1.0, 1.0};
    result.ipNormalizer = {1.0, 3.0};
    result.ipEquity = {0.5, 0.1};
    result.ipEv = {20.0, 4.0};
    // OOP acts: hand 0 checks always, hand 1 bets always, hand 2 (no reach) bets.
    result.strategy = {1.0, 0.0, 0.0, 0.0, 1.0, 1.0};
    const ReportNode node = reportNode({"Check:0", "Bet:13"}, result, 0, kChipsPerBigBlind);
    EXPECT_EQ(node.actions, QStringList({"Check", "Bet 33%"}));
    // The strategy lies action by action, with all hands for the check first and then all hands
    // for the bet. Check gets 1.0 * 1.0 from hand 0, and bet gets 0.5 * 1.0 from hand 1.
    EXPECT_DOUBLE_EQ(node.frequencies[0], 1.0 / 1.5);
    EXPECT_DOUBLE_EQ(node.frequencies[1], 0.5 / 1.5);
    EXPECT_DOUBLE_EQ(node.pot, 4.0);
    // Equity and EV are averaged by normalizer, not by reach: (1.6 + 0.2) / 3 = 0.6. Going by
    // reach would give (0.8 + 0.1) / 1.5, which is also 0.6, so it is the EV below that tells the
    // two apart only through other figures such as IP's.
    EXPECT_DOUBLE_EQ(node.oop.eq, (2.0 * 0.8 + 1.0 * 0.2) / 3.0);  // 0.6
    EXPECT_DOUBLE_EQ(node.oop.ev, (2.0 * 3.0 + 1.0 * 0.0) / 3.0);  // 2 big blinds
    // EV as a share of what the equity would claim of the pot: 2 / (4 * 0.6), about 0.83.
    EXPECT_DOUBLE_EQ(node.oop.eqr, 2.0 / (4.0 * 0.6));
    // IP has equal reach on both hands but normalizers 1 and 3, so the result is 0.8 / 4 = 0.2,
    // where a plain average would give 0.3.
    EXPECT_DOUBLE_EQ(node.ip.eq, (0.5 + 0.3) / 4.0);
    EXPECT_DOUBLE_EQ(node.ip.ev, (2.0 + 1.2) / 4.0);
    EXPECT_THROW(reportNode({"Check:0"}, result, 0, kChipsPerBigBlind), SituationReportError);

    // Sizes are percentages of the pot of 40 passed below: 30 / 40 is 75% and 100 / 40 is 250%.
    // Check, call, fold and all-in lose their amount, so they share a column across trees whatever
    // the chips.
    const std::vector<std::pair<QString, QString>> labels = {
        {"Check:0", "Check"},   {"Call:20", "Call"},   {"Fold:0", "Fold"},
        {"Allin:200", "Allin"}, {"Bet:30", "Bet 75%"}, {"Raise:100", "Raise 250%"}};
    for (const auto& [action, label] : labels) {
        EXPECT_EQ(reportActionLabel(action, 40), label) << action.toStdString();
    }
    EXPECT_THROW(reportActionLabel("chance", 40), SituationReportError);
    // Check sorts first and all-in last. Between them the percentage decides and not the word,
    // which is why Raise 50% lands between the two bets.
    QStringList columns = {"Allin", "Bet 75%", "Raise 50%", "Bet 33%", "Check"};
    std::sort(columns.begin(), columns.end(), reportActionOrder);
    EXPECT_EQ(columns, QStringList({"Check", "Bet 33%", "Raise 50%", "Bet 75%", "Allin"}));
}

TEST_F(SituationReportTest, ActionsOfDifferingTreesLineUpByTheirSize) {
    const SituationReport got = report();
    // The columns are the union of the root actions over the four flops: 33% and 75% come from
    // three of them and 50% from the monotone one.
    EXPECT_EQ(got.rootActions, QStringList({"Check", "Bet 33%", "Bet 50%", "Bet 75%", "Allin"}));
    const QList<ReportColumn> columns = reportColumns(got);
    for (const FlopReportRow& row : got.flops) {
        SCOPED_TRACE(row.flop.toStdString());
        // The root actions lead the column list in the same order, so one index serves both lists.
        for (qsizetype a = 0; a < got.rootActions.size(); ++a) {
            EXPECT_EQ(columns[a].name, "Root " + got.rootActions[a]);
            EXPECT_EQ(*columns[a].value(row), row.root.frequencyOf(got.rootActions[a]));
        }
    }
    const FlopReportRow* monotone = rowOf(got, "KsTs4s");
    ASSERT_NE(monotone, nullptr);
    EXPECT_FALSE(monotone->root.actions.contains("Bet 33%"));
    // Column 1 is Bet 33%. A flop whose tree lacks the action counts as 0 there instead of having
    // no value, which keeps it in the group averages.
    EXPECT_EQ(*columns[1].value(*monotone), 0.0);
    // Its own actions fill the lined-up columns whole.
    double total = 0;
    for (qsizetype a = 0; a < got.rootActions.size(); ++a) {
        total += *columns[a].value(*monotone);
    }
    EXPECT_NEAR(total, 1.0, 1e-6);  // strategies are kept as floats
}

// Works out every group again from the flop rows, by a plain weighted sum, and compares that with
// the group table.
TEST_F(SituationReportTest, AGroupAveragesItsFlopsByWeight) {
    const SituationReport got = report();
    const QList<ReportColumn> columns = reportColumns(got);
    const QList<ReportGroupRow> groups = reportGroupRows(got);
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(groups.first().group, "All flops");
    EXPECT_EQ(groups.first().weight, 52);
    for (const ReportGroupRow& group : groups) {
        SCOPED_TRACE((group.dimension + ": " + group.group).toStdString());
        int flops = 0;
        int weight = 0;
        std::vector<double> sums(columns.size());
        for (const FlopReportRow& row : got.flops) {
            const QList<FlopGroup> memberships = flopGroups(row.board);
            const bool member = std::any_of(memberships.begin(), memberships.end(), [&](const FlopGroup& g) {
                // Both names have to match, since a group's name says nothing about the dimension
                // it belongs to.
                return g.dimension == group.dimension && g.group == group.group;
            });
            if (!member) {
                continue;
            }
            ++flops;
            weight += row.weight;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                sums[c] += row.weight * *columns[c].value(row);
            }
        }
        EXPECT_EQ(group.flops, flops);
        EXPECT_EQ(group.weight, weight);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // The tolerance leaves room for rounding when the same terms are added in another
            // order.
            EXPECT_NEAR(*group.averages[c], sums[c] / weight, 1e-12) << columns[c].name.toStdString();
        }
    }
    // Every dimension puts each flop into exactly one group.
    std::map<QString, int> weightPerDimension;
    // By suits, for example, the flops split into rainbow 24 + 12, two-tone 12 and monotone 4,
    // which is 52 again. A flop left out or counted twice in a dimension would shift its sum.
    for (const ReportGroupRow& group : groups) {
        weightPerDimension[group.dimension] += group.weight;
    }
    EXPECT_EQ(weightPerDimension.size(), static_cast<std::size_t>(flopGroupDimensions().size()));
    for (const auto& [dimension, weight] : weightPerDimension) {
        EXPECT_EQ(weight, 52) << dimension.toStdString();
    }
}

TEST_F(SituationReportTest, ADamagedFileIsLeftOutByNameAndTheRestStands) {
    // Taken before the folder is spoiled, as the measure for the rows that must survive.
    const SituationReport intact = report();
    // A solution cut short under another flop's name, text under a flop's name, a name that is no flop and a
    // flop the folder already holds under other suits.
    QFile whole(QDir(folder_).filePath("AsKhQd.bin"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const std::map<QString, QByteArray> damaged = {{"Qc9h4d.bin", bytes.left(bytes.size() / 3)},
                                                   {"2c2d2h.bin", "not a solution"},
                                                   {"notes.bin", bytes},
                                                   {"8s8h2d.bin", bytes}};
    // Each file closes when its QFile goes out of scope at the end of the round, so the contents
    // are written out before the next report reads the folder.
    for (const auto& [name, content] : damaged) {
        QFile file(QDir(folder_).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const SituationReport got = report();
    ASSERT_EQ(got.failures.size(), 4);
    // Keyed by file name, with only the start of each message, since the rest may vary. 8s8h2d is
    // 8h8d2s with its suits renamed: two eights of different suits and a deuce of a third.
    const std::map<QString, QString> reasons = {{"2c2d2h.bin", "not a solution file: "},
                                                {"8s8h2d.bin", "the same flop as "},
                                                {"Qc9h4d.bin", "truncated solution file: "},
                                                {"notes.bin", "the file name is not a flop"}};
    for (const ReportFailure& failure : got.failures) {
        const QString name = QFileInfo(failure.path).fileName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(reasons.count(name));
        EXPECT_TRUE(failure.error.startsWith(reasons.at(name))) << failure.error.toStdString();
    }
    // The rows are compared index by index, so the bad files may not change their order either.
    ASSERT_EQ(got.flops.size(), intact.flops.size());
    for (qsizetype i = 0; i < got.flops.size(); ++i) {
        EXPECT_EQ(got.flops[i].flop, intact.flops[i].flop);
        expectSameNode(got.flops[i].root, intact.flops[i].root);
    }
    // A folder that doesn't exist fails the whole report, unlike a bad file, which only adds an
    // entry to the failures.
    EXPECT_THROW(waitForTask(buildSituationReport(cwd_.filePath("missing"), builtApis())),
                 SituationReportError);
}

TEST_F(SituationReportTest, TheCsvTablesHoldEveryFlopAndGroupWithFiguresThatReadBackExactly) {
    const SituationReport got = report();
    const QString path = cwd_.filePath("flops.csv");
    writeCsvFile(path, flopTableCsv(got));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Rows end in CRLF. Skipping empty parts drops the piece after the last line end, which would
    // otherwise count as a row.
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + got.flops.size());
    const QList<ReportColumn> columns = reportColumns(got);
    const QStringList header = lines[0].split(',');
    EXPECT_EQ(header.mid(0, 3), QStringList({"Flop", "Weight", "High card"}));
    // The figures are the last columns of the table, so their start is counted from the end,
    // however many text columns come before them.
    const qsizetype firstFigure = header.size() - columns.size();
    for (qsizetype i = 0; i < got.flops.size(); ++i) {
        const QStringList fields = lines[i + 1].split(',');
        ASSERT_EQ(fields.size(), header.size());
        EXPECT_EQ(fields[0], got.flops[i].flop);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // Exact on purpose: the text must carry enough digits to give back the same double.
            EXPECT_EQ(fields[firstFigure + c].toDouble(), *columns[c].value(got.flops[i]));
        }
    }
    EXPECT_EQ(groupTableCsv(got).split("\r\n", Qt::SkipEmptyParts).size(), 1 + reportGroupRows(got).size());
}

// The texture groups by their definitions, on flops whose groups are known by hand.
TEST(FlopStudyGroupsTest, FlopsFallIntoTheirGroups) {
    struct Case {
        QString flop;
        QString highCard;
        QString pairing;
        QString suits;
        QString connectedness;
    };
    const std::vector<Case> cases = {
        {"AsKhQd", "A", "Unpaired", "Rainbow", "Straight possible"},
        {"As3h2d", "A", "Unpaired", "Rainbow", "Straight possible"},  // the wheel
        {"7c6c5d", "9 and lower", "Unpaired", "Two-tone", "Straight possible"},
        {"KsQh2d", "K", "Unpaired", "Rainbow", "Open-ended"},  // JT makes an open-ended draw with KQ
        {"Ks7h2d", "K", "Unpaired", "Rainbow", "Disconnected"},
        {"8h8d2s", "9 and lower", "Paired", "Rainbow", "Disconnected"},
        {"8h8d7s", "9 and lower", "Paired", "Rainbow", "Open-ended"},
        {"TsTdTh", "T", "Trips", "Rainbow", "Disconnected"},
        {"JsTs4s", "J", "Unpaired", "Monotone", "Open-ended"},
        {"Qs8s4h", "Q", "Unpaired", "Two-tone", "Disconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flop.toStdString());
        const QList<FlopGroup> groups = flopGroups(FlopBoard(CardItem::parseCardItems(c.flop)));
        ASSERT_EQ(groups.size(), flopGroupDimensions().size());
        // Indexes 1 to 4 follow the fixed order of the dimensions: high card, pairing, suits,
        // connectedness. Index 0 is not looked at here.
        EXPECT_EQ(groups[1].group, c.highCard);
        EXPECT_EQ(groups[2].group, c.pairing);
        EXPECT_EQ(groups[3].group, c.suits);
        EXPECT_EQ(groups[4].group, c.connectedness);
    }
}

}  // namespace
