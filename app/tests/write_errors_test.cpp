// Writers of the user's files meeting a write error for real: a child process whose files may not grow past a
// few bytes (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write fails with EFBIG instead of killing it).
// Each writer must leave the old file whole, leave no temporary file and name the file and the cause.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <csignal>
#include <cstdio>
#include <functional>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "model/PreflopKeys.h"
#include "model/RangeFiles.h"
#include "model/RangeLibraryError.h"
#include "model/Setting.h"
#include "test_support.h"

#if !defined(_WIN32)
namespace {

// What went wrong in the child, as its exit code.
enum ChildResult { Sound = 0, NoError = 10, WrongMessage, OldFileChanged, TemporaryLeft, Crashed };

const QByteArray kOldContents = "old contents\n";

// Runs the write in a child under the limit and checks what it left; the child's answer is its exit code.
int writeUnderSizeLimit(const QString& folder, const QString& target, const std::function<QString()>& write) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fewBytes{64, 64};
        setrlimit(RLIMIT_FSIZE, &fewBytes);
        const QString message = write();
        if (message.isEmpty()) {
            _exit(NoError);
        }
        if (!message.contains(target) || !message.contains(QStringLiteral("File too large"))) {
            std::fprintf(stderr, "message: %s\n", qPrintable(message));
            _exit(WrongMessage);
        }
        QFile old(target);
        if (!old.open(QIODevice::ReadOnly) || old.readAll() != kOldContents) {
            _exit(OldFileChanged);
        }
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (left.size() != 1) {
            std::fprintf(stderr, "left: %s\n", qPrintable(left.join(u',')));
            _exit(TemporaryLeft);
        }
        _exit(Sound);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : Crashed;
}

}  // namespace

TEST(WriteErrors, AWriterMeetingAFullDiskKeepsTheOldFileAndSaysWhy) {
    struct Case {
        const char* writer;
        std::function<QString(const QString& path)> write;
    };
    const QString big(4096, u'x');
    const Case cases[] = {
        {"range file",
         [&big](const QString& path) {
             try {
                 writeTextFileAtomically(path, QStringLiteral("AA: ") + big);
             } catch (const RangeLibraryError& error) {
                 return error.message();
             }
             return QString();
         }},
        {"copied range file",
         [&big](const QString& path) {
             const QString source = QDir::temp().filePath(QStringLiteral("quintor-write-errors-source"));
             try {
                 copyFileAtomically(source, path);
             } catch (const RangeLibraryError& error) {
                 return error.message();
             }
             return QString();
         }},
        {"bet-size file",
         [](const QString& path) {
             QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes;
             for (const TablePosition seat : {TablePosition::UTG, TablePosition::HJ, TablePosition::CO,
                                              TablePosition::BU, TablePosition::SB}) {
                 sizes.append({HeroPosAndStageAndVillainPos{seat, PreflopStage::RFI, std::nullopt, std::nullopt}, 2.5});
             }
             try {
                 writeTextFileAtomically(path, formatBetSizeFileText(sizes));
             } catch (const RangeLibraryError& error) {
                 return error.message();
             }
             return QString();
         }},
    };
    // The copy's source is written before the limit applies.
    {
        QFile source(QDir::temp().filePath(QStringLiteral("quintor-write-errors-source")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(big.toUtf8());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        TempWorkingDir folder;
        const QString target = QDir(folder.path()).filePath(QStringLiteral("BU_RFI.yaml"));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldContents);
        old.close();
        EXPECT_EQ(writeUnderSizeLimit(folder.path(), target, [&] { return c.write(target); }), Sound);
    }
    QFile::remove(QDir::temp().filePath(QStringLiteral("quintor-write-errors-source")));
}

// A settings write that cannot reach the disk is logged as an error with the settings file's name, not
// taken for a stored value; the value is what the rest of the run reads, and the file keeps what it had.
TEST(WriteErrors, ASettingsWriteThatFailsIsLogged) {
    // What went wrong in the child, as its exit code.
    enum SettingsChildResult { Kept = 0, NotLogged = 1, ValueLost = 2 };
    struct Case {
        const char* name;
        std::function<void()> writeBefore;  // none: the file does not exist yet
        std::function<void()> writeRefused;
        std::function<double()> read;
        double refusedValue;  // what the run reads after the refused write
        double fileValue;     // what the file still gives
        bool roomForAPart;    // the disk takes as many bytes as the file had, else none
    };
    const auto rakeRate = [] { return waitForTask(Setting().getRakeRate()); };
    const auto rakeCap = [] { return waitForTask(Setting().getRakeCap()); };
    // A file longer than the lock file QSettings writes beside it (process id, program, host, machine), so
    // that the lock is taken and the file itself is cut short.
    const auto longerFile = [] {
        for (const char* key : kBetSizeKeys) {
            waitForTask(Setting().setBetSize(key, 0.5));
        }
        waitForTask(Setting().setRakeRate(0.08));
    };
    const Case cases[] = {
        {"a key the file does not hold yet", [] { waitForTask(Setting().setRakeRate(0.08)); },
         [] { waitForTask(Setting().setRakeCap(33)); }, rakeCap, 33, 20.0, false},
        {"a key the file holds with an older value", [] { waitForTask(Setting().setRakeRate(0.08)); },
         [] { waitForTask(Setting().setRakeRate(0.07)); }, rakeRate, 0.07, 0.08, false},
        {"no settings file yet", nullptr, [] { waitForTask(Setting().setRakeRate(0.07)); }, rakeRate, 0.07, 0.05,
         false},
        {"room for a part of the new file", longerFile, [] { waitForTask(Setting().setRakeCap(33)); }, rakeCap, 33,
         20.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingDir folder;
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("settings"));
        if (c.writeBefore) {
            // The first write makes the folder and the file: no error.
            LogCapture capture;
            c.writeBefore();
            EXPECT_TRUE(capture.messagesStartingWith(spdlog::level::err, "cannot store the setting").empty());
        }
        const QString path = QSettings().fileName();
        QFile file(path);
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        ASSERT_EQ(before.isEmpty(), !c.writeBefore);
        const rlim_t room = c.roomForAPart ? static_cast<rlim_t>(before.size()) : 0;
        ASSERT_TRUE(room == 0 || room >= 256) << room;
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{room, room};
            setrlimit(RLIMIT_FSIZE, &limit);
            LogCapture capture;
            c.writeRefused();
            const auto errors = capture.messagesStartingWith(spdlog::level::err, "cannot store the setting");
            if (errors.size() != 1 || !QString::fromStdString(errors.front()).contains(path)) {
                _exit(NotLogged);
            }
            // Read twice: the store's objects of the file are all gone in between.
            _exit(c.read() == c.refusedValue && c.read() == c.refusedValue ? Kept : ValueLost);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), Kept);
        // The file on disk still holds the earlier contents and not the failed value.
        EXPECT_EQ(QFile::exists(path), !before.isEmpty());
        if (!before.isEmpty()) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll().toStdString(), before.toStdString());
        }
        EXPECT_DOUBLE_EQ(c.read(), c.fileValue);
        EXPECT_DOUBLE_EQ(rakeRate(), c.writeBefore ? 0.08 : 0.05);
    }
}

// The log meeting a write error: the entry is left out whole (no part of it in the file), the cause goes to
// stderr once however many entries fail, and the caller never sees it.
TEST(WriteErrors, TheLogThatCannotGrowKeepsItsEntriesWholeAndSaysWhyOnce) {
    TempWorkingDir cwd;
    ASSERT_TRUE(QDir(cwd.path()).mkdir("logs"));
    const QString logPath = cwd.filePath("logs/log.txt");
    const QByteArray oldEntries = QByteArray(4096, 'o') + " \n";
    {
        QFile old(logPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldEntries);
    }
    const QString errors = cwd.filePath("stderr.txt");
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(qPrintable(errors), "w", stderr);
        std::signal(SIGXFSZ, SIG_IGN);
        // Room for a few bytes more than the old entries: an entry starts to go in and cannot finish.
        const rlimit limit{static_cast<rlim_t>(oldEntries.size() + 20), static_cast<rlim_t>(oldEntries.size() + 20)};
        setrlimit(RLIMIT_FSIZE, &limit);
        logError("first lost entry", "with its cause");
        logWarning("second lost entry");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), oldEntries);
    QFile told(errors);
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(told.readAll());
    const QString expected = "Failed to write the log file " + logPath + ": cannot write the log file: File too large";
    EXPECT_EQ(text.count(expected), 1) << text.toStdString();

    // The disk gives room again: entries are written as usual.
    logError("written entry");
    ASSERT_TRUE(log.seek(0));
    EXPECT_TRUE(log.readAll().endsWith(" error written entry \n"));
}
#endif
