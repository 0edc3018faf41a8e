/*
 * Tests logging from the time stamp of an entry up to the guard that runs a job and logs its
 * exception. The log goes to logs/log.txt under the current working directory, so the file and
 * guard tests each hold a TempWorkingDir, log through the public functions and read the file back
 * from disk. The rotation test also puts files of chosen sizes in place before it logs. The guard
 * tests share a fixture that counts finish callbacks, so an outcome is checked by its result, its
 * callback count and its log text.
 */
#include "utils/log.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// 5 * 1024 * 1024. The rotation cases place the live file just under or over this size, so it has
// to equal the bound the logger works with.
constexpr qint64 kMaxFileBytes = 5242880;

// Opens without text mode, so line ends stay as written and lengths match the size on disk.
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll().toStdString();
}

// A sparse file of the given size: as large as the rotation needs, without writing megabytes.
void makeFileOfSize(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        throw std::runtime_error("cannot create " + path.toStdString());
    }
}

// Does not create folders; the path's parent must already exist.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Splits a single-entry log file into its time stamp and the rest ("error message \n").
std::pair<std::string, std::string> splitEntry(const std::string& entry) {
    // The date fills characters 0 to 9 and a blank follows at 10, so the search starts at 11 to
    // pass over it. With three decimals the blank is found at 23, with six at 26. If there is
    // none, the whole entry comes back as the stamp and the empty rest fails the caller's
    // comparison.
    const std::size_t blank = entry.find(' ', 11);  // the blank after the time of day
    if (blank == std::string::npos) {
        return {entry, ""};
    }
    return {entry.substr(0, blank), entry.substr(blank + 1)};
}

// Builds the time point from local clock parts, so the expected texts hold in whatever time zone
// the test runs.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                int second, long long micros) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value makes mktime find out itself whether daylight saving time applies on that
    // date; 0 would claim that it does not.
    parts.tm_isdst = -1;
    // mktime yields whole seconds only, so the microseconds are added afterwards.
    return std::chrono::system_clock::from_time_t(std::mktime(&parts)) + std::chrono::microseconds(micros);
}

TEST(LogTimeStamp, PrintsMicrosecondsOnlyWhenNotZero) {
    struct Case {
        long long micros;
        std::string expected;
    };
    // Three decimals are printed in every case, the last three only if they are not all zero:
    // 123000 gives .123 and 0 gives .000, but 5 needs all six digits, .000005.
    const std::vector<Case> cases = {
        {123456, "2024-03-05 14:07:09.123456"}, {123000, "2024-03-05 14:07:09.123"},
        {5, "2024-03-05 14:07:09.000005"},      {0, "2024-03-05 14:07:09.000"},
        {999999, "2024-03-05 14:07:09.999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatLogTimeStamp(localTime(2024, 3, 5, 14, 7, 9, c.micros)), c.expected) << c.micros;
    }
}

TEST(LogFile, EntryFormatForEachCombinationOfAttachments) {
    struct Case {
        std::string name;
        std::function<void()> log;
        std::string expectedAfterTimeStamp;
    };
    // Each attachment starts on its own line, indented by four blanks. A blank precedes the line
    // end after the message and after a stack trace, while error text has one only if a stack
    // trace follows it. Only the first line of a longer stack trace is indented, as "#1 main"
    // shows.
    const std::vector<Case> cases = {
        {"neither", [] { logError("disk full"); }, "error disk full \n"},
        {"stack trace only", [] { logWarning("slow start", std::nullopt, "#0 main"); },
         "warning slow start \n    #0 main \n"},
        {"error only", [] { logError("save failed", "permission denied"); },
         "error save failed \n    permission denied\n"},
        {"both", [] { logFatal("crash", "bad state", "#0 run\n#1 main"); },
         "fatal crash \n    bad state \n    #0 run\n#1 main \n"},
        {"plain spdlog call", [] { getLogger()->warn("plain {} call", 7); }, "warning plain 7 call \n"},
        {"QString message", [] { logError(QStringLiteral("range ") + QString::number(3)); },
         "error range 3 \n"},
    };
    // Accepts three or six decimals, nothing in between.
    const QRegularExpression timeStampPattern(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?$)");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory per case leaves exactly one entry in the file, which splitEntry relies
        // on.
        TempWorkingDir cwd;
        // The logged time is compared at millisecond precision, so one millisecond of slack on
        // each side keeps truncation from failing the bounds.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        c.log();
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

        const auto [timeStamp, rest] = splitEntry(readFile(cwd.filePath("logs/log.txt")));
        EXPECT_EQ(rest, c.expectedAfterTimeStamp);
        EXPECT_TRUE(timeStampPattern.match(QString::fromStdString(timeStamp)).hasMatch()) << timeStamp;
        // A length of 26 means six decimals, with the microseconds at characters 23 to 25.
        if (timeStamp.size() == 26) {
            EXPECT_NE(timeStamp.substr(23), "000") << "zero microseconds must be left out";
        }
        // The format reads milliseconds only, so the stamp is cut to its first 23 characters.
        const QDateTime logged =
            QDateTime::fromString(QString::fromStdString(timeStamp.substr(0, 23)), "yyyy-MM-dd HH:mm:ss.zzz");
        EXPECT_LE(before, logged) << timeStamp;
        EXPECT_LE(logged, after) << timeStamp;
    }
}

TEST(LogFile, AppendsEntriesInOrderAndFollowsTheWorkingDirectory) {
    TempWorkingDir first;
    logError("one");
    logWarning("two");
    {
        // The logger has already written to the first folder here. The next entry must still go to
        // the new working directory, so the path may not be fixed at the first write.
        TempWorkingDir second;
        logError("three");
        const std::string secondFile = readFile(second.filePath("logs/log.txt"));
        EXPECT_NE(secondFile.find("error three \n"), std::string::npos);
        EXPECT_EQ(secondFile.find("one"), std::string::npos);
    }
    const std::string firstFile = readFile(first.filePath("logs/log.txt"));
    const std::size_t one = firstFile.find(" error one \n");
    const std::size_t two = firstFile.find(" warning two \n");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_EQ(firstFile.find("three"), std::string::npos);
}

TEST(LogFile, InfoAndDebugWriteNothingEvenWhenTheLoggerLevelIsLowered) {
    TempWorkingDir cwd;
    logInfo("info entry");
    logDebug("debug entry");
    getLogger()->info("plain info");
    // Tests for existence, so even an empty log file would fail.
    EXPECT_FALSE(QFile::exists(cwd.filePath("logs/log.txt")));

    // With the logger's own level lowered, the entries reach the sinks and MyFilter must stop them.
    LogCapture capture;
    logInfo("info entry");
    logDebug("debug entry");
    // Both entries in the capture prove that they passed the logger's level, so the file's absence
    // is the work of the filter.
    EXPECT_EQ(capture.entries().size(), 2u);
    EXPECT_FALSE(QFile::exists(cwd.filePath("logs/log.txt")));
}

// When an entry would push the live file past the bound, that file moves to the lowest free name
// from log.txt_0 to log.txt_4, even if a higher one is taken. With all five taken, the content of
// 0 is dropped, the others move down by one and the live file becomes 4.
TEST(LogFile, RotatesIntoBackFiles) {
    const std::string kLive = "live";
    struct Case {
        std::string name;
        qint64 liveBytes;
        std::vector<int> existingBackFiles;
        // back-file index -> expected content: "back<i>" for a former back file, kLive for the live file
        std::map<int, std::string> expectedBackFiles;
    };
    // The entry logged below takes 46 or 49 bytes, a stamp of 23 or 26 plus 23 for the rest. It
    // therefore fits when 100 bytes are left but not when only 10 are.
    const std::vector<Case> cases = {
        {"room for the entry", kMaxFileBytes - 100, {}, {}},
        {"the entry would pass the bound", kMaxFileBytes - 10, {}, {{0, kLive}}},
        {"one byte over", kMaxFileBytes + 1, {}, {{0, kLive}}},
        {"next free back file", kMaxFileBytes + 1, {0, 1}, {{0, "back0"}, {1, "back1"}, {2, kLive}}},
        {"back file 0 missing, 1 present", kMaxFileBytes + 1, {1}, {{0, kLive}, {1, "back1"}}},
        {"all five present",
         kMaxFileBytes + 1,
         {0, 1, 2, 3, 4},
         {{0, "back1"}, {1, "back2"}, {2, "back3"}, {3, "back4"}, {4, kLive}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingDir cwd;
        // The files are put in place before the first entry is logged, so the folder has to be
        // made by hand.
        ASSERT_TRUE(QDir(cwd.path()).mkdir("logs"));
        const QString livePath = cwd.filePath("logs/log.txt");
        makeFileOfSize(livePath, c.liveBytes);
        for (int index : c.existingBackFiles) {
            writeFile(livePath + "_" + QString::number(index), "back" + QByteArray::number(index));
        }

        logError("after rotation");

        // Goes one index past the last back file, so that a sixth one would be noticed.
        for (int index = 0; index <= 5; ++index) {
            const QString backPath = livePath + "_" + QString::number(index);
            const auto expected = c.expectedBackFiles.find(index);
            if (expected == c.expectedBackFiles.end()) {
                EXPECT_FALSE(QFile::exists(backPath)) << "back file " << index;
            } else if (expected->second == kLive) {
                // The live file has no text to know it by, so its size identifies it; the former
                // back files hold just five characters.
                EXPECT_EQ(QFileInfo(backPath).size(), c.liveBytes) << "back file " << index;
            } else {
                EXPECT_EQ(readFile(backPath), expected->second) << "back file " << index;
            }
        }

        // The live file holds the new entry (time stamp of 23 or 26 characters plus the rest) after
        // the untouched old content, or alone after a rotation.
        const std::string entryEnd = " error after rotation \n";
        const std::string live = readFile(livePath);
        // Only the case without rotation expects no back files, and there the old bytes still
        // precede the entry.
        const qint64 oldContent = c.expectedBackFiles.empty() ? c.liveBytes : 0;
        const qint64 entrySize = static_cast<qint64>(live.size()) - oldContent;
        EXPECT_TRUE(live.ends_with(entryEnd));
        EXPECT_TRUE(entrySize == 23 + qint64(entryEnd.size()) || entrySize == 26 + qint64(entryEnd.size()))
            << entrySize;
    }
}

TEST(LogFile, FailingFileOutputNeverReachesTheCaller) {
    TempWorkingDir cwd;
    writeFile(cwd.filePath("logs"), "a regular file where the log folder belongs");

    // Capturing must end with GetCapturedStderr before another capture can start.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(logError("lost entry"));
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("Failed to write the log file"), std::string::npos) << stderrText;

    // Once the obstacle is gone, the next entry is written as usual.
    ASSERT_TRUE(QFile::remove(cwd.filePath("logs")));
    logError("written entry");
    const std::string live = readFile(cwd.filePath("logs/log.txt"));
    EXPECT_NE(live.find(" error written entry \n"), std::string::npos);
    // An entry that could not be written is dropped, not kept for the next successful write.
    EXPECT_EQ(live.find("lost entry"), std::string::npos);
}

// The guard routine, against the real log file.
class GuardTest : public testing::Test {
  protected:
    // A missing file reads as empty text, because a job that logs nothing leaves no file and
    // readFile would throw.
    std::string logFileText() const {
        const QString path = cwd_.filePath("logs/log.txt");
        return QFile::exists(path) ? readFile(path) : std::string();
    }

    TempWorkingDir cwd_;
    int finishCount_ = 0;
    // Captures the fixture itself, which outlives the jobs since each test waits for them.
    std::function<void()> countFinish_ = [this] { ++finishCount_; };
};

// Suspends once before throwing, so the exception leaves a resumed coroutine and not the first,
// synchronous stretch of the call.
QCoro::Task<int> failingJob() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("boom");
}

TEST_F(GuardTest, SuccessReturnsTheJobResult) {
    const GuardResult<int> result = waitForTask(runOnAutoLogExceptionAsync(
        []() -> QCoro::Task<int> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            co_return 42;
        },
        {.name = "answer", .onFinish = countFinish_, .returnOnFail = [](std::exception_ptr) { return -1; }}));
    // The fallback would give -1, so 42 also shows that it did not run.
    EXPECT_EQ(result, 42);
    EXPECT_EQ(finishCount_, 1);
    EXPECT_EQ(logFileText(), "");
}

TEST_F(GuardTest, FailureWithoutFallbackLogsAndReturnsEmpty) {
    const GuardResult<int> result = waitForTask(
        runOnAutoLogExceptionAsync<int>(failingJob, {.name = "load ranges", .onFinish = countFinish_}));
    // With no fallback the exception is not passed on to the caller; the empty result is the only
    // sign of failure besides the log.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(finishCount_, 1);
    const std::string log = logFileText();
    EXPECT_NE(log.find(" error Exception on run f:load ranges \n    boom\n"), std::string::npos) << log;
}

TEST_F(GuardTest, FailureWithFallbackReturnsItsValue) {
    std::string seenError;
    const GuardResult<int> result = waitForTask(runOnAutoLogExceptionAsync<int>(
        failingJob, {.onFinish = countFinish_, .returnOnFail = [&seenError](std::exception_ptr error) {
                         seenError = exceptionText(error);
                         return 7;
                     }}));
    // The fallback's value becomes an ordinary result, yet the failure is logged all the same.
    EXPECT_EQ(result, 7);
    EXPECT_EQ(seenError, "boom");
    EXPECT_EQ(finishCount_, 1);
    // Without a name the job is named by its type.
    const std::string log = logFileText();
    // A function passed by value decays to a pointer, hence the (*) in the type name.
    EXPECT_NE(log.find(" error Exception on run f:QCoro::Task<int> (*)() \n    boom\n"), std::string::npos)
        << log;
}

TEST_F(GuardTest, ThrowingFallbackPropagatesAfterOnFinish) {
    EXPECT_THROW(
        {
            try {
                waitForTask(runOnAutoLogExceptionAsync<int>(
                    failingJob, {.onFinish = countFinish_, .returnOnFail = [](std::exception_ptr) -> int {
                                     throw std::logic_error("fallback failed");
                                 }}));
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "fallback failed");
                // Rethrown so that EXPECT_THROW can check the type after the text was checked
                // here.
                throw;
            }
        },
        std::logic_error);
    // onFinish runs once even though the fallback throws, and the job's own failure is still in
    // the log.
    EXPECT_EQ(finishCount_, 1);
    EXPECT_NE(logFileText().find("Exception on run f:"), std::string::npos);
}

TEST_F(GuardTest, VoidJobsAndNonStandardExceptions) {
    const GuardResult<void> succeeded = waitForTask(
        runOnAutoLogExceptionAsync([]() -> QCoro::Task<> { co_return; }, {.onFinish = countFinish_}));
    EXPECT_TRUE(succeeded.has_value());

    const GuardResult<void> failed = waitForTask(runOnAutoLogExceptionAsync(
        []() -> QCoro::Task<> {
            throw 13;
            // Not reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being stored in the returned task.
            co_return;
        },
        {.name = "odd", .onFinish = countFinish_}));
    EXPECT_FALSE(failed.has_value());

    bool fallbackRan = false;
    const GuardResult<void> recovered = waitForTask(runOnAutoLogExceptionAsync(
        []() -> QCoro::Task<> {
            throw std::runtime_error("void failure");
            co_return;
        },
        {.onFinish = countFinish_,
         .returnOnFail = [&fallbackRan](std::exception_ptr) { fallbackRan = true; }}));
    // There is no value to return, so a fallback that ends normally is what makes the result
    // non-empty.
    EXPECT_TRUE(recovered.has_value());
    EXPECT_TRUE(fallbackRan);

    // One call for each of the three jobs, whether it succeeded, failed or was recovered.
    EXPECT_EQ(finishCount_, 3);
    const std::string log = logFileText();
    // The thrown int carries no message, so a fixed text takes its place.
    EXPECT_NE(log.find(" error Exception on run f:odd \n    unknown exception\n"), std::string::npos) << log;
    EXPECT_NE(log.find("lambda"), std::string::npos) << "an unnamed lambda job is named by its type: " << log;
}

}  // namespace
