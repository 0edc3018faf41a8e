// quintor-presolve under the faults a user's machine brings: a disk that refuses the files, a cache folder
// that cannot be written, a build killed at any moment, and a second build of the same flops at once.

#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <cstring>

#include "model/Setting.h"
#include "presolve_tool_fixture.h"

namespace {

// Eight tiny flops: enough for a build to be killed in the middle of it.
const QString kLongerFlops = QStringLiteral("AsKhQd,7c6c5d,8h8d2s,KsQs2d,Jc9c4h,6d6h2c,Ah5s3d,Td8s7s");

// In the child: no file may grow past `bytes`, and a write beyond fails with EFBIG instead of killing.
std::function<void()> roomForFilesOf(qint64 bytes) {
    return [bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

class PresolveFaultsTest : public PresolveToolTest {
  protected:
    QStringList longerBuild(const QString& cacheRoot, const QString& target = "10") const {
        QStringList arguments = buildArguments(cacheRoot);
        arguments[arguments.indexOf("--flops") + 1] = kLongerFlops;
        arguments[arguments.indexOf("--target") + 1] = target;
        return arguments;
    }

    QString folderPath(const QString& cacheRoot) const {
        return QDir(work_.filePath(cacheRoot)).filePath(situationFolder(cacheRoot));
    }

    // Solution files of the situation (name -> modification time).
    QMap<QString, QDateTime> solutionFiles(const QString& cacheRoot) const {
        QMap<QString, QDateTime> files;
        for (const QFileInfo& file : QDir(folderPath(cacheRoot)).entryInfoList({"*.bin"}, QDir::Files)) {
            files.insert(file.fileName(), file.lastModified());
        }
        return files;
    }

    QStringList temporaryFiles(const QString& cacheRoot) const {
        return QDir(folderPath(cacheRoot)).entryList({"*.tmp-*", ".quintor-*.tmp"}, QDir::Files | QDir::Hidden);
    }

    // Waits until the running program has printed `lines` flop lines ("[k/n] ...") and returns its output.
    static QString waitForFlopLines(QProcess& process, int lines) {
        static const QRegularExpression flopLine(QStringLiteral("\\n\\[\\d+/\\d+\\] "));
        QString out;
        QElapsedTimer waited;
        waited.start();
        while (out.count(flopLine) < lines && process.state() != QProcess::NotRunning &&
               waited.elapsed() < 120000) {
            process.waitForReadyRead(100);
            out += QString::fromUtf8(process.readAllStandardOutput());
        }
        return out;
    }

    static void kill(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
    }
};

TEST_F(PresolveFaultsTest, ABuildMeetingAFullDiskStopsSaysWhyKeepsItsFlopsAndResumesLater) {
    QStringList first = buildArguments("cache");
    first[first.indexOf("--flops") + 1] = "AsKhQd";
    ASSERT_EQ(run(first).exitCode, 0);
    const QMap<QString, QDateTime> kept = solutionFiles("cache");
    ASSERT_EQ(kept.keys(), QStringList{"AsKhQd.bin"});

    // Room for the settings and the log, not for a solution file.
    const qint64 solutionBytes = QFileInfo(QDir(folderPath("cache")).filePath("AsKhQd.bin")).size();
    ASSERT_GT(solutionBytes, 1536);
    const ToolRun full = run(buildArguments("cache"), roomForFilesOf(1024));
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString() << full.err.toStdString();
    const QString refused = QDir(folderPath("cache")).filePath("7c6c5d.bin");
    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_TRUE(full.out.contains("[1/3] AsKhQd already cached")) << full.out.toStdString();
    EXPECT_TRUE(full.out.contains("[2/3] 7c6c5d FAILED: cannot write solution file: " + refused))
        << full.out.toStdString();
    EXPECT_FALSE(full.out.contains("[3/3]")) << "the build goes on after the disk refused a file";
    EXPECT_TRUE(full.out.contains(QRegularExpression(
        "\\nerror: The build stopped: cannot write solution file: " + QRegularExpression::escape(refused) +
        " \\(.*" + cause + "\\)\\n")))
        << full.out.toStdString();
    EXPECT_EQ(solutionFiles("cache"), kept);
    EXPECT_TRUE(temporaryFiles("cache").isEmpty()) << temporaryFiles("cache").join(' ').toStdString();
    // The log has the failure once, at error level, with the file and the cause.
    QFile log(work_.filePath("logs/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    const QString entry = " error failed to build presolved flop:7c6c5d \n    cannot write solution file: " + refused;
    EXPECT_EQ(logged.count(entry), 1) << logged.toStdString();
    const qsizetype at = logged.indexOf(entry);
    EXPECT_TRUE(at >= 0 && logged.indexOf(u'\n', at + entry.size()) > logged.indexOf(cause, at)) << logged.toStdString();

    const ToolRun resumed = run(buildArguments("cache"));
    EXPECT_EQ(resumed.exitCode, 0) << resumed.out.toStdString();
    EXPECT_TRUE(resumed.out.contains("3 flops, 2 to solve, 1 already cached")) << resumed.out.toStdString();
    EXPECT_TRUE(resumed.out.contains("finished: 3 flops, 2 solved, 1 already cached, 0 failed"))
        << resumed.out.toStdString();
    EXPECT_EQ(solutionFiles("cache").value("AsKhQd.bin"), kept.value("AsKhQd.bin"));
}

// Options the run's settings store cannot keep because the disk refuses the file: the run still builds at
// the target and threads it was given into the cache root it was given, as the same run with room does, and
// logs the refused writes. The store has no file yet, or has the copy of a settings file with an older target
// and no room for a byte more (the disk takes a part of the next file, which must not stay in place).
TEST_F(PresolveFaultsTest, OptionsTheSettingsFileCannotKeepStillHoldForTheRun) {
    const QString olderSettings = work_.filePath("older.ini");
    {
        QSettings older(olderSettings, QSettings::IniFormat);
        older.setValue(Setting::kTargetExploitabilityKey, 1);
        for (const char* key : kBetSizeKeys) {
            older.setValue(key, defaultBetSizeFor(key));
        }
        older.sync();
        ASSERT_EQ(older.status(), QSettings::NoError);
    }
    // QSettings writes a lock file beside the store (process id, program, host name, machine): the copy
    // only goes in when the room left for it takes the lock file too.
    ASSERT_GE(QFileInfo(olderSettings).size(), 256);
    struct Case {
        const char* name;
        QString cacheRoot;
        QStringList settings;
        qint64 room;
    };
    const Case cases[] = {
        {"no settings file yet", "cache-new", {}, 0},
        {"a settings file with an older target", "cache-older", {"--settings", olderSettings},
         QFileInfo(olderSettings).size()},
    };
    // The header: situation folder, cache folder, target and threads. The refused run's log entries come
    // before it.
    const auto header = [](const QString& out) {
        return out.mid(out.indexOf("quintor-presolve: ")).section(u'\n', 0, 2).toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList arguments = buildArguments(c.cacheRoot) + c.settings;
        const ToolRun refused = run(arguments, roomForFilesOf(c.room));
        EXPECT_TRUE(refused.out.contains("[1/3] AsKhQd FAILED: cannot write solution file"))
            << refused.out.toStdString() << refused.err.toStdString();
        EXPECT_TRUE(refused.out.contains("[error] cannot store the setting setting_TargetExploitability in "))
            << refused.out.toStdString();
        EXPECT_FALSE(refused.out.contains(kIpFlopBetSizeKey)) << "the copy had room, only the options were refused";
        const ToolRun withRoom = run(arguments);
        EXPECT_EQ(withRoom.exitCode, 0) << withRoom.out.toStdString() << withRoom.err.toStdString();
        EXPECT_TRUE(QString::fromStdString(header(withRoom.out)).endsWith("\ntarget: 10 of the pot, threads: 1"))
            << withRoom.out.toStdString();
        EXPECT_TRUE(QString::fromStdString(header(withRoom.out))
                        .contains("\ncache folder: " + folderPath(c.cacheRoot) + "\n"))
            << withRoom.out.toStdString();
        EXPECT_EQ(header(refused.out), header(withRoom.out)) << refused.out.toStdString();
    }
}

// A cache root that cannot hold folders: the build says which folder and why, and writes nothing. Made
// with a file where the folder belongs, which holds as root too; a folder without write permission is
// tried as well when the tests do not run as root (root writes regardless of permissions).
TEST_F(PresolveFaultsTest, ACacheFolderThatCannotBeWrittenIsNamedAtTheBuild) {
    struct Case {
        const char* name;
        QString cacheRoot;
        int cause;
    };
    QList<Case> cases;
    {
        QFile file(work_.filePath("file-root"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        cases.append({"a file where the folder belongs", "file-root", ENOTDIR});
    }
    if (geteuid() != 0) {
        ASSERT_TRUE(QDir(work_.path()).mkpath("read-only-root"));
        QFile::setPermissions(work_.filePath("read-only-root"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        cases.append({"a folder without write permission", "read-only-root", EACCES});
    } else {
        std::fprintf(stderr, "running as root: permissions do not bite, only the file-as-folder case runs\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun result = run(buildArguments(c.cacheRoot));
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString() << result.err.toStdString();
        const QRegularExpression message("\\nerror: Cannot write to the folder " +
                                         QRegularExpression::escape(work_.filePath(c.cacheRoot)) + "/\\S+: " +
                                         QString::fromLocal8Bit(std::strerror(c.cause)) + "\\n");
        EXPECT_TRUE(result.out.contains(message)) << result.out.toStdString();
        EXPECT_FALSE(result.out.contains("[1/3]")) << "no flop is solved for a folder that cannot keep it";
    }
    QFile::setPermissions(work_.filePath("read-only-root"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Reading a situation folder needs no write access: its report is made from a folder made read-only.
TEST_F(PresolveFaultsTest, AReadOnlySituationFolderIsStillReported) {
    ASSERT_EQ(run(buildArguments("cache")).exitCode, 0);
    const QString folder = folderPath("cache");
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const ToolRun report = run({"report", folder});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(report.exitCode, 0) << report.out.toStdString() << report.err.toStdString();
    EXPECT_TRUE(report.out.contains("3 solved flops")) << report.out.toStdString();
}

// A build killed (SIGKILL) at several moments and started again each time: no flop whose file was complete
// is solved again, every file under a flop's name is a whole solution, and the last run finishes the list.
TEST_F(PresolveFaultsTest, AKilledBuildResumesWithoutSolvingACompleteFlopTwice) {
    // Killed before its first flop ends, after one flop line, after three.
    for (const int linesBeforeKill : {0, 1, 3}) {
        SCOPED_TRACE("killed after " + std::to_string(linesBeforeKill) + " flop lines");
        const QMap<QString, QDateTime> before = situationFolder("killed").isEmpty()
                                                    ? QMap<QString, QDateTime>()
                                                    : solutionFiles("killed");
        QProcess process;
        start(process, longerBuild("killed", "1"));
        ASSERT_TRUE(process.waitForStarted());
        const QString out = waitForFlopLines(process, linesBeforeKill);
        ASSERT_EQ(process.state(), QProcess::Running) << "finished before the kill:\n" << out.toStdString();
        if (linesBeforeKill == 0) {
            QThread::msleep(300);
        }
        kill(process);
        if (situationFolder("killed").isEmpty()) {
            continue;  // killed before the folder was made
        }
        const QMap<QString, QDateTime> after = solutionFiles("killed");
        for (auto file = before.begin(); file != before.end(); ++file) {
            EXPECT_EQ(after.value(file.key()), file.value()) << file.key().toStdString() << " was written again";
        }
        if (!after.isEmpty()) {
            // Every file under a flop's name reads as a whole solution.
            const ToolRun report = run({"report", folderPath("killed")});
            EXPECT_EQ(report.exitCode, 0) << report.out.toStdString() << report.err.toStdString();
            EXPECT_TRUE(report.out.contains(QString::number(after.size()) + " solved flops"))
                << report.out.toStdString();
            EXPECT_TRUE(report.out.contains("; 0 files left out")) << report.out.toStdString();
        }
    }
    const QMap<QString, QDateTime> before = solutionFiles("killed");
    const ToolRun last = run(longerBuild("killed", "1"));
    EXPECT_EQ(last.exitCode, 0) << last.out.toStdString() << last.err.toStdString();
    EXPECT_TRUE(last.out.contains(QString("8 flops, %1 to solve, %2 already cached")
                                      .arg(8 - before.size())
                                      .arg(before.size())))
        << last.out.toStdString();
    const QMap<QString, QDateTime> after = solutionFiles("killed");
    EXPECT_EQ(after.size(), 8);
    for (auto file = before.begin(); file != before.end(); ++file) {
        EXPECT_EQ(after.value(file.key()), file.value()) << file.key().toStdString() << " was written again";
    }
    EXPECT_TRUE(temporaryFiles("killed").isEmpty()) << temporaryFiles("killed").join(' ').toStdString();
}

// Two builds of the same flops of one situation, as two programs in one working folder: the second is
// refused while the first runs, with the folder named, and solves nothing; once the first is killed its lock
// is gone and a new build takes the folder over from the flops written.
TEST_F(PresolveFaultsTest, TwoBuildsOfTheSameFlopsNeverRunAtOnce) {
    QProcess first;
    start(first, longerBuild("shared", "1"));
    ASSERT_TRUE(first.waitForStarted());
    const QString firstOut = waitForFlopLines(first, 1);
    ASSERT_EQ(first.state(), QProcess::Running) << firstOut.toStdString();

    const ToolRun second = run(longerBuild("shared", "1"));
    const bool firstStillRan = first.state() == QProcess::Running;
    EXPECT_EQ(second.exitCode, 1) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains("\nerror: Another build of these flops is running in " + folderPath("shared") +
                                    "\n"))
        << second.out.toStdString();
    EXPECT_FALSE(second.out.contains("[1/8]")) << second.out.toStdString();
    ASSERT_TRUE(firstStillRan) << "the first build ended before the second was tried";

    kill(first);
    const QMap<QString, QDateTime> beforeTakeOver = solutionFiles("shared");
    const ToolRun takeOver = run(longerBuild("shared", "1"));
    EXPECT_EQ(takeOver.exitCode, 0) << takeOver.out.toStdString();
    EXPECT_TRUE(takeOver.out.contains(QString::number(beforeTakeOver.size()) + " already cached, 0 failed"))
        << takeOver.out.toStdString();
    EXPECT_EQ(solutionFiles("shared").size(), 8);
}

}  // namespace
