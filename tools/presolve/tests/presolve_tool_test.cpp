// quintor-presolve as a user runs it: real solves of three tiny flops into cache folders in a temporary
// directory.

#include "presolve_tool_fixture.h"

#include <QCoro/QCoroTask>

namespace {

// Both shards write below one cache root and the single run below another, so their folders can be
// compared file by file. The last run then asks for the same three flops again in the sharded
// folder.
TEST_F(PresolveToolTest, TwoShardsFillTheSameFolderAsOneRunAndARerunHasNothingLeftToDo) {
    // The expected counts fit dealing the list out by position: places 0 and 2 go to shard 0,
    // place 1 to shard 1.
    const ToolRun firstShard = run(buildArguments("sharded") << "--shard"
                                                             << "0/2");
    ASSERT_EQ(firstShard.exitCode, 0) << firstShard.out.toStdString() << firstShard.err.toStdString();
    EXPECT_TRUE(firstShard.out.contains("2 solved")) << firstShard.out.toStdString();  // AsKhQd and 8h8d2s
    const ToolRun secondShard = run(buildArguments("sharded") << "--shard"
                                                              << "1/2");
    ASSERT_EQ(secondShard.exitCode, 0) << secondShard.out.toStdString() << secondShard.err.toStdString();
    EXPECT_TRUE(secondShard.out.contains("1 solved")) << secondShard.out.toStdString();  // 7c6c5d

    // The single run takes the same target and thread count from a settings file.
    const QString settingsFile = work_.filePath("settings.ini");
    {
        // The inner block ends the life of this QSettings before the program starts. Its
        // destructor writes the pending values to the file, which the child process then reads.
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("setting_TargetExploitability", 10.0);
        settings.setValue("setting_MaxSolveThreadNumber", 1);
    }
    const ToolRun whole = run(buildArgumentsWithoutTarget("whole") << "--settings" << settingsFile);
    ASSERT_EQ(whole.exitCode, 0) << whole.out.toStdString() << whole.err.toStdString();
    EXPECT_TRUE(whole.out.contains("3 solved")) << whole.out.toStdString();

    const QMap<QString, QByteArray> sharded = situationFiles("sharded");
    // QMap keeps its keys sorted, so the expected names stand in character order: the dot first,
    // then digits, then capitals. The lock file shows up because the fixture also lists hidden
    // files.
    EXPECT_EQ(sharded.keys(), QStringList({".quintor-build.lock", "7c6c5d.bin", "7c6c5d.bin.range", "8h8d2s.bin", "8h8d2s.bin.range",
                                           "AsKhQd.bin", "AsKhQd.bin.range"}));
    // This compares names and bytes, so it holds only if a solve gives identical output each time.
    // Both sides solve with one thread and the same target.
    EXPECT_TRUE(sharded == situationFiles("whole")) << "the shards' files differ from the single run's";

    const QMap<QString, QDateTime> before = modificationTimes("sharded");
    const ToolRun rerun = run(buildArguments("sharded"));
    ASSERT_EQ(rerun.exitCode, 0) << rerun.out.toStdString() << rerun.err.toStdString();
    EXPECT_TRUE(rerun.out.contains("nothing left to do")) << rerun.out.toStdString();
    EXPECT_TRUE(rerun.out.contains("0 solved, 3 already cached")) << rerun.out.toStdString();
    // Equal times show that the rerun rewrote no file, which the printed counts alone would not
    // prove.
    EXPECT_EQ(modificationTimes("sharded"), before);
}

TEST_F(PresolveToolTest, AFailedFlopOrBuildExitsWithOne) {
    // A folder where the solution file of 7c6c5d should go: its solve cannot be saved, the others can. A
    // build of another flop makes the situation's folder first.
    QStringList first = buildArguments("failing");
    // The value after the option is replaced in place. KsQs2d is not among the three flops of the
    // later build, so that build still counts 0 as already cached.
    first[first.indexOf("--flops") + 1] = "KsQs2d";
    ASSERT_EQ(run(first).exitCode, 0);
    const QString folder = situationFolder("failing");
    // With an empty name the path built next would be "/7c6c5d.bin", which QDir takes as absolute,
    // outside the temporary directory.
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir(work_.filePath("failing")).mkpath(folder + "/7c6c5d.bin"));
    const ToolRun failedFlop = run(buildArguments("failing"));
    EXPECT_EQ(failedFlop.exitCode, 1);
    EXPECT_TRUE(failedFlop.out.contains("finished: 3 flops, 2 solved, 0 already cached, 1 failed"))
        << failedFlop.out.toStdString();
    EXPECT_TRUE(failedFlop.out.contains("failed flops: 7c6c5d")) << failedFlop.out.toStdString();

    // No range library holds a 37 BB table.
    const ToolRun noRanges = run(buildArguments("cache", "37"));
    // The fixture writes ranges for the 10 BB table only. A build that stops as a whole gives the
    // same exit code as one with a failed flop, and its message is looked for on standard output.
    EXPECT_EQ(noRanges.exitCode, 1);
    EXPECT_TRUE(noRanges.out.contains("error: Failed to find range for bb on facing rfi from UTG"))
        << noRanges.out.toStdString();
}

TEST_F(PresolveToolTest, BadOptionsAreRefusedBeforeAnythingIsBuilt) {
    // The cases cover a K equal to N, a missing slash, a card used twice, and one flop spelled in
    // two letter cases, which the message names in its normal spelling. "missing.ini" is relative
    // to the working folder that start() sets.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--shard", "2/2"}, "--shard: \"2/2\" is not K/N with 0 <= K < N"},
        {{"--shard", "1"}, "--shard: \"1\" is not K/N with 0 <= K < N"},
        {{"--flops", "AsAs2c"}, "--flops: invalid flop \"AsAs2c\""},
        {{"--flops", "AsKd2c,askd2c"}, "--flops: flop AsKd2c is listed twice"},
        {{"--players", "7"}, "--players: 7 (6 or 9)"},
        {{"--ip", "co"}, "--ip: co (utg or bu)"},
        {{"--flop-set", "some"}, "--flop-set: some (subset or full)"},
        {{"--settings", "missing.ini"}, "--settings: no such file: missing.ini"},
    };
    for (const auto& c : cases) {
        // Every case names the same cache root, so a build started by any of them would leave a
        // trace for the check after the loop.
        const ToolRun result = run(QStringList{"--cache-root", work_.filePath("cache")} + c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(work_.filePath("cache")));
}

// The figures of one flop as the library gives them to a solver that loads its file the usual way.
QCoro::Task<ReportNode> loadedRoot(QString path) {
    // The path parameter is taken by value, so the coroutine frame keeps its own copy across the
    // suspensions below.
    Natives& natives = apis();
    const ArcMutexSolverData solver = co_await natives.createSolver();
    // The file path is set before the build, and the figures are read after it. No action is
    // played in between, so they describe the root node.
    co_await natives.setDestPath(solver, path);
    const ArcResultProgress progress = co_await natives.buildSolver(solver);
    const QStringList actions = co_await natives.getCurrentActions(solver);
    const GameResultsResponse result = co_await natives.getGameResult(solver);
    const int chipsPerBigBlind = SpotFigures::fromJson(co_await natives.getSpot(solver)).bigBlind;
    co_return reportNode(actions, result, 0, chipsPerBigBlind);
}

// The program writes its figures to CSV, and this process then loads the same solution files
// through the library and compares the two.
TEST_F(PresolveToolTest, TheReportOfABuiltFolderHoldsTheLibrarysFigures) {
    ASSERT_EQ(run(buildArguments("report")).exitCode, 0);
    const QString folder = work_.filePath("report/" + situationFolder("report"));
    const ToolRun report = run({"report", folder, "--csv", work_.filePath("flops.csv"), "--groups-csv",
                                work_.filePath("groups.csv")});
    ASSERT_EQ(report.exitCode, 0) << report.out.toStdString() << report.err.toStdString();
    // AsKhQd stands for 24 flops, 7c6c5d and 8h8d2s for 12 each.
    EXPECT_TRUE(report.out.contains("3 solved flops, standing for 48 of the 22100 flops; 0 files left out"))
        << report.out.toStdString();
    // The weight counts suit variants: three ranks in three suits give 4*3*2 = 24, two suited
    // cards and one other give 4*3 = 12, and a pair with a third suit gives 6*2 = 12. Together
    // that is 48.
    EXPECT_TRUE(report.out.contains(QRegularExpression("\\nAll +All flops +3 +48 ")))
        << report.out.toStdString();

    QFile csv(work_.filePath("flops.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // One header line and three flops; the empty part after the last line end has been skipped.
    ASSERT_EQ(lines.size(), 4);
    const QStringList header = lines[0].split(',');
    // start() sets this variable for the child only. Here the library is used in the test process
    // itself, so it must be set before the first loadedRoot call.
    qputenv("QUINTOR_NATIVES_LIBRARY", QByteArray(QUINTOR_TEST_NATIVES_LIBRARY));
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(',');
        ASSERT_EQ(fields.size(), header.size());
        SCOPED_TRACE(fields[0].toStdString());
        // waitFor runs an event loop until the coroutine ends, which needs the application object
        // made in main.
        const ReportNode root = QCoro::waitFor(loadedRoot(QDir(folder).filePath(fields[0] + ".bin")));
        for (qsizetype a = 0; a < root.actions.size(); ++a) {
            // The comparison is exact, so the CSV must carry enough digits for each number to read
            // back as the same double.
            EXPECT_EQ(fields[header.indexOf("Root " + root.actions[a])].toDouble(), root.frequencies[a]);
        }
        EXPECT_EQ(fields[header.indexOf("Root OOP EQ")].toDouble(), root.oop.eq);
        EXPECT_EQ(fields[header.indexOf("Root OOP EV")].toDouble(), root.oop.ev);
        EXPECT_EQ(fields[header.indexOf("Root IP EQR")].toDouble(), root.ip.eqr);
    }
    QFile groups(work_.filePath("groups.csv"));
    ASSERT_TRUE(groups.open(QIODevice::ReadOnly));
    EXPECT_TRUE(groups.readAll().startsWith("Dimension,Group,Flops,Weight,Root Check,"));

    // A damaged file is left out by name and the exit code says so; a missing folder is refused.
    QFile damaged(QDir(folder).filePath("KsQs2d.bin"));
    // The name is that of a flop, so only the content marks the file as damaged. It is closed
    // before the report runs so that the bytes have reached the file.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a solution");
    damaged.close();
    const struct {
        QString folder;
        int exitCode;
        QString message;
    } cases[] = {
        {folder, 1, "left out: " + QDir(folder).filePath("KsQs2d.bin") + ": not a solution file: "},
        {work_.filePath("none"), 2, "no such folder: " + work_.filePath("none")},
    };
    for (const auto& c : cases) {
        const ToolRun result = run({"report", c.folder});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out.toStdString() << result.err.toStdString();
        // The two streams are joined because the test does not care which of them carries the
        // message.
        EXPECT_TRUE((result.out + result.err).contains(c.message))
            << result.out.toStdString() << result.err.toStdString();
    }
}

}  // namespace

// GoogleTest takes its own flags out of argv first, so Qt sees only the rest. The application
// object lives until the tests end, as QProcess and the coroutine waits rely on it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
