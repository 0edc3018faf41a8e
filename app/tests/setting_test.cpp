/*
 * Checks the settings object against a real INI file, and the trimming of cached solution files by
 * last access. A temporary environment first redirects the process-wide QSettings defaults, so
 * that default-constructed stores in the tests and the settings object under test meet in the same
 * file. Getters and setters are asynchronous tasks, which the tests drive to completion one at a
 * time. Most checks write through one object and read through a fresh one, or write the file by
 * hand and compare the values and the log. The cache tests create files of known age and then look
 * at which remain.
 */
#include "model/Setting.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "test_support.h"

namespace {

// A temporary working directory that also holds the settings file, so nothing touches the user's profile.
class TempEnvironment {
  public:
    // The directory member is already constructed when this body runs, so its path can be used.
    // Both calls change process-wide state and affect only QSettings objects created afterwards,
    // so the environment has to exist before a store is opened.
    TempEnvironment() {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cwd_.filePath("settings"));
    }

    // Without an argument the result keeps its trailing slash, and the test for a missing cache
    // folder compares a log line with exactly that text.
    QString cachePath(const QString& relative = {}) const { return cwd_.filePath("flopcache/" + relative); }

    // Creates a cache file whose last access lies the given number of seconds in the past.
    void makeCacheFile(const QString& relative, int secondsAgo) const {
        const QString path = cachePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // The write must report all 8 bytes of the text. The access time is set last, while the
        // file is still open, as setFileTime requires. A failure in this chain throws, because a
        // file left with the current time would quietly change which files a trim picks.
        if (!file.open(QIODevice::WriteOnly) || file.write("solution") != 8 ||
            !file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                              QFileDevice::FileAccessTime)) {
            throw std::runtime_error("cannot create cache file " + path.toStdString());
        }
    }

  private:
    // Owns the directory, so files and settings last only as long as the environment.
    TempWorkingDir cwd_;
};

class SettingTest : public testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so a test does not see values stored by an
    // earlier one.
    TempEnvironment env_;
};

void expectDefaults(Setting& setting) {
    EXPECT_DOUBLE_EQ(waitForTask(setting.getRakeRate()), 0.05);
    EXPECT_DOUBLE_EQ(waitForTask(setting.getRakeCap()), 20.0);
    EXPECT_EQ(waitForTask(setting.getStartPotSize()), 20);
    EXPECT_EQ(waitForTask(setting.getEffectStackSize()), 100);
    EXPECT_DOUBLE_EQ(waitForTask(setting.getTargetExploitability()), 0.003);
    // This default depends on the machine, so it is compared with Qt's own count instead of a
    // fixed number.
    EXPECT_EQ(waitForTask(setting.getMaxSolveThreadNumber()), QThread::idealThreadCount());
    EXPECT_EQ(waitForTask(setting.getMaxCacheCountOfSolvedFlop()), 4);
    EXPECT_TRUE(waitForTask(setting.isRemoveFullRaiseCardOnCallingPosition()));
    EXPECT_FALSE(waitForTask(setting.isLightTheme()));
    // A bet size that was never stored reads as no value rather than a number. The fallback sizes
    // come from defaultBetSizeFor, which has its own test below.
    for (const char* key : kBetSizeKeys) {
        EXPECT_EQ(waitForTask(setting.getBetSize(key)), std::nullopt) << key;
    }
}

TEST_F(SettingTest, EmptyStoreGivesTheDefaultsAndReadsWriteNothing) {
    Setting first;
    expectDefaults(first);
    // A second object would show a default that the first one had written back by mistake only if
    // it differed, so the key list is checked as well.
    Setting fresh;
    expectDefaults(fresh);
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

TEST_F(SettingTest, WrittenValuesPersistForAFreshObjectAndOnDisk) {
    {
        // The inner scope destroys the writer before the reader exists, so the values can only
        // travel through the store.
        Setting writer;
        waitForTask(writer.setRakeRate(0.07));
        waitForTask(writer.setRakeCap(3.5));
        waitForTask(writer.setStartPotSize(12));
        waitForTask(writer.setEffectStackSize(250));
        waitForTask(writer.setTargetExploitability(0.01));
        waitForTask(writer.setMaxSolveThreadNumber(3));
        // A negative count is stored and returned unchanged; it is not clamped to zero on the way
        // in.
        waitForTask(writer.setMaxCacheCountOfSolvedFlop(-1));
        waitForTask(writer.setRemoveFullRaiseCardOnCallingPosition(false));
        waitForTask(writer.enableLight(true));
        waitForTask(writer.setBetSize(kOOPTurnRaiseSizeKey, 1.75));
    }

    Setting reader;
    EXPECT_DOUBLE_EQ(waitForTask(reader.getRakeRate()), 0.07);
    EXPECT_DOUBLE_EQ(waitForTask(reader.getRakeCap()), 3.5);
    EXPECT_EQ(waitForTask(reader.getStartPotSize()), 12);
    EXPECT_EQ(waitForTask(reader.getEffectStackSize()), 250);
    EXPECT_DOUBLE_EQ(waitForTask(reader.getTargetExploitability()), 0.01);
    EXPECT_EQ(waitForTask(reader.getMaxSolveThreadNumber()), 3);
    EXPECT_EQ(waitForTask(reader.getMaxCacheCountOfSolvedFlop()), -1);
    EXPECT_FALSE(waitForTask(reader.isRemoveFullRaiseCardOnCallingPosition()));
    EXPECT_TRUE(waitForTask(reader.isLightTheme()));
    EXPECT_EQ(waitForTask(reader.getBetSize(kOOPTurnRaiseSizeKey)), 1.75);
    // Its counterpart for the other position was written, so this shows that the two keys do not
    // share a value.
    EXPECT_EQ(waitForTask(reader.getBetSize(kIpTurnRaiseSizeKey)), std::nullopt);

    // QSettings objects on the same file share data inside the process, so a fresh reader alone
    // does not prove that anything reached the disk. Reading the raw text does, and it also pins
    // the key spelling that existing settings files rely on.
    QFile file(QSettings().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString onDisk = QString::fromUtf8(file.readAll());
    for (const QString line : {"setting_rakerate=0.07", "setting_startpotsize=12", "setting_light_theme=true",
                               "setting_MaxCacheCountOfSolvedFlop=-1", "kOOPTurnRaiseSizeKey=1.75"}) {
        EXPECT_TRUE(onDisk.contains(line)) << line.toStdString() << " in\n" << onDisk.toStdString();
    }
}

TEST_F(SettingTest, ReadsTextValuesOfAnIniFileAndTreatsUnreadableOnesAsAbsent) {
    const QString path = QSettings().fileName();
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QSettings reads keys without a group from the General section. Values in an INI file arrive
    // as text, so each getter has to convert: 0.07 and 30 succeed, while abc, 12.5 for a whole
    // number, yes for a flag and big for a size do not.
    file.write(
        "[General]\n"
        "setting_rakerate=0.07\n"
        "setting_rakecap=abc\n"
        "setting_startpotsize=30\n"
        "setting_MaxSolveThreadNumber=12.5\n"
        "setting_RemoveFullRaiseCardOnCallingPosition=false\n"
        "setting_light_theme=yes\n"
        "kOOPRiverBetSizeKey=1.25\n"
        "kIpFlopBetSizeKey=big\n");
    // Closing flushes the buffered text; the settings object would otherwise find an incomplete
    // file.
    file.close();

    LogCapture capture;
    Setting setting;
    EXPECT_DOUBLE_EQ(waitForTask(setting.getRakeRate()), 0.07);
    EXPECT_DOUBLE_EQ(waitForTask(setting.getRakeCap()), 20.0);
    EXPECT_EQ(waitForTask(setting.getStartPotSize()), 30);
    // 12.5 is not cut down to 12: a value that does not convert in full counts as absent, so the
    // default applies.
    EXPECT_EQ(waitForTask(setting.getMaxSolveThreadNumber()), QThread::idealThreadCount());
    EXPECT_FALSE(waitForTask(setting.isRemoveFullRaiseCardOnCallingPosition()));
    EXPECT_FALSE(waitForTask(setting.isLightTheme()));
    EXPECT_EQ(waitForTask(setting.getBetSize(kOOPRiverBetSizeKey)), 1.25);
    EXPECT_EQ(waitForTask(setting.getBetSize(kIpFlopBetSizeKey)), std::nullopt);
    // One warning for each of the four unusable values: the rake cap, the thread number, the theme
    // flag and the flop bet size.
    EXPECT_EQ(capture.messagesStartingWith(spdlog::level::warn, "invalid stored setting value").size(), 4u);
}

// lightTheme answers at once from a copy held in the object, while isLightTheme reads the store
// and refreshes that copy. Before the first read or write the copy is true although the stored
// default is false.
TEST_F(SettingTest, LightThemeFlagInMemory) {
    Setting setting;
    EXPECT_TRUE(setting.lightTheme()) << "true before anything read or wrote it";
    EXPECT_FALSE(waitForTask(setting.isLightTheme()));
    EXPECT_FALSE(setting.lightTheme()) << "isLightTheme copies the stored default";

    waitForTask(setting.enableLight(true));
    EXPECT_TRUE(setting.lightTheme());

    // The two objects share the store but not the copy. After this write the store holds false,
    // yet the first object still answers true until its own isLightTheme runs.
    Setting fresh;
    waitForTask(fresh.enableLight(false));
    EXPECT_FALSE(fresh.lightTheme());
    EXPECT_TRUE(setting.lightTheme()) << "the other object keeps its copy until it reads again";
    EXPECT_FALSE(waitForTask(setting.isLightTheme()));
    EXPECT_FALSE(setting.lightTheme());
}

TEST(BetSizeDefaults, EveryKeyWithItsCallersDefault) {
    struct Case {
        QString key;
        double size;
    };
    const std::vector<Case> cases = {
        {"kIpFlopBetSizeKey", 0.33},   {"kOOPFlopBetSizeKey", 0.33},  {"kIpFlopRaiseSizeKey", 0.5},
        {"kOOPFlopRaiseSizeKey", 0.5}, {"kIpTurnBetSizeKey", 0.66},   {"kOOPTurnBetSizeKey", 0.66},
        {"kIpTurnRaiseSizeKey", 1.0},  {"kOOPTurnRaiseSizeKey", 1.0}, {"kIpRiverBetSizeKey", 1.0},
        {"kOOPRiverBetSizeKey", 1.0},  {"kIpRiverRaiseSizeKey", 2.0}, {"kOOPRiverRaiseSizeKey", 2.0},
    };
    // Collecting the names from the table allows a comparison in both directions: a key added to
    // kBetSizeKeys without a case here fails, and so does a case whose key is no longer listed.
    // Sorting removes the dependence on declaration order.
    QStringList expectedKeys;
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(defaultBetSizeFor(c.key), c.size) << c.key.toStdString();
        expectedKeys.append(c.key);
    }
    QStringList keys;
    for (const char* key : kBetSizeKeys) {
        keys.append(key);
    }
    expectedKeys.sort();
    keys.sort();
    EXPECT_EQ(keys, expectedKeys);

    try {
        // A key that exists in the settings but is not a bet size must be refused too, and the
        // message ends with the offending key.
        defaultBetSizeFor("setting_rakerate");
        FAIL() << "an unknown key must throw";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "unknown bet size key:setting_rakerate");
    }
}

TEST(CacheTrim, KeepsTheMostRecentlyAccessedFiles) {
    struct Case {
        std::string name;
        int fileCount;
        std::optional<int> limit;  // none: the default of 4
        int expectedDeletions;
        std::string expectedSummary;  // the "cached file size:" line when nothing is deleted
    };
    // With six files and the default limit of 4, the ages 600 and 500 go, which are files 2 and 4.
    // A limit of 0 or below removes everything: -2 with three files deletes three, not five.
    const std::vector<Case> cases = {
        {"exactly at the default limit", 4, std::nullopt, 0, "cached file size:4 <= max count allowed:4"},
        {"below the limit", 2, 3, 0, "cached file size:2 <= max count allowed:3"},
        {"six files, default limit", 6, std::nullopt, 2, ""},
        {"limit 0", 5, 0, 5, ""},
        {"negative limit", 3, -2, 3, ""},
    };
    // Access ages in seconds, in listing-independent order: file i was last read kAges[i] seconds ago.
    const std::vector<int> kAges = {300, 100, 600, 200, 500, 400};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and settings file, so a limit stored by one case cannot
        // reach the next. It comes before the settings object because it redirects where the store
        // lives.
        TempEnvironment env;
        Setting setting;
        // Without a limit nothing is written, so the trim has to fall back to its default.
        if (c.limit) {
            waitForTask(setting.setMaxCacheCountOfSolvedFlop(*c.limit));
        }
        std::vector<std::pair<int, QString>> filesByAge;
        for (int index = 0; index < c.fileCount; ++index) {
            // Alternating between two subfolders makes the limit apply to the whole tree. Counting
            // per folder would find at most three files in each and delete none under the default
            // limit.
            const QString relative =
                QStringLiteral("Cash_100BB_6Max/spot%1/flop%2.bin").arg(index % 2).arg(index);
            env.makeCacheFile(relative, kAges[static_cast<std::size_t>(index)]);
            filesByAge.emplace_back(kAges[static_cast<std::size_t>(index)], env.cachePath(relative));
        }
        // Sorting through reverse iterators gives descending order. The ages differ from one
        // another, so the path in the pair never decides.
        std::sort(filesByAge.rbegin(), filesByAge.rend());  // oldest access first

        // Capturing starts after the files and the limit are set up, so the collected lines belong
        // to the trim.
        LogCapture capture;
        waitForTask(setting.checkAndDeleteIfCacheOOM());

        std::vector<std::string> expectedDeleteLines;
        for (int rank = 0; rank < c.fileCount; ++rank) {
            const QString& path = filesByAge[static_cast<std::size_t>(rank)].second;
            // The position in the oldest-first list decides: with two expected deletions,
            // positions 0 and 1 must be gone and the others must remain.
            const bool deleted = rank < c.expectedDeletions;
            EXPECT_EQ(QFile::exists(path), !deleted) << path.toStdString();
            if (deleted) {
                expectedDeleteLines.push_back("delete cached file:" + path.toStdString());
            }
        }
        // Both lists are ordered, so this also checks that the oldest file is deleted first.
        EXPECT_EQ(capture.messagesStartingWith(spdlog::level::info, "delete cached file:"),
                  expectedDeleteLines);
        const std::vector<std::string> summaries =
            capture.messagesStartingWith(spdlog::level::info, "cached file size:");
        if (c.expectedSummary.empty()) {
            EXPECT_TRUE(summaries.empty());
        } else {
            EXPECT_EQ(summaries, std::vector<std::string>{c.expectedSummary});
        }
        EXPECT_TRUE(capture.messagesStartingWith(spdlog::level::err, "").empty());
    }
}

TEST_F(SettingTest, StartupTrimLeavesPresolvedSituationsAlone) {
    // A whole situation built from the 184-flop subset (a solution and a range file per flop), one built from
    // all flops, and loose files beside them: the trim at start keeps every situation file and trims the rest
    // to the default limit of 4, oldest access first.
    QStringList situationFiles;
    // This makes 368 files, each with an access time older than that of the loose files below. A
    // trim going by age alone would therefore delete these first, and counting them towards the
    // limit would leave no room for loose ones.
    for (int flop = 0; flop < 184; ++flop) {
        for (const char* suffix : {".bin", ".bin.range"}) {
            const QString relative = QStringLiteral("subsets/max6_100bb_cash_ip_bu/flop%1%2").arg(flop).arg(suffix);
            env_.makeCacheFile(relative, 10000 + flop);
            situationFiles << env_.cachePath(relative);
        }
    }
    env_.makeCacheFile("all/max9_40bb_mtt_ip_utg_3bet/AsKd7h.bin", 20000);
    situationFiles << env_.cachePath("all/max9_40bb_mtt_ip_utg_3bet/AsKd7h.bin");
    // The ages run from 100 to 600 seconds, so with a limit of 4 the files loose4 and loose5 are
    // the ones to go.
    for (int index = 0; index < 6; ++index) {
        env_.makeCacheFile(QStringLiteral("loose%1.bin").arg(index), 100 * (index + 1));
    }

    // The temporary lives until the end of the full expression, so it outlasts the task that
    // waitForTask completes.
    waitForTask(Setting().callOnInit());

    for (const QString& path : situationFiles) {
        // A fatal check stops at the first lost file instead of reporting hundreds.
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(QFile::exists(env_.cachePath(QStringLiteral("loose%1.bin").arg(index))), index < 4) << index;
    }
}

TEST_F(SettingTest, CallOnInitWithoutCacheFolderOnlyLogs) {
    LogCapture capture;
    waitForTask(Setting().callOnInit());
    EXPECT_EQ(capture.messagesStartingWith(spdlog::level::info, "no cache dir"),
              std::vector<std::string>{"no cache dir,so return directly,cachepath:" +
                                       env_.cachePath().toStdString()});
    // The start routine must not create the folder it failed to find.
    EXPECT_FALSE(QFileInfo::exists(env_.cachePath()));
}

TEST_F(SettingTest, CacheTrimFailureIsLoggedNotThrown) {
#if defined(_WIN32)
    GTEST_SKIP() << "folder permissions are not enforced this way on Windows";
#else
    // Root bypasses permission bits, so the listing would succeed and there would be no failure to
    // observe.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads folders without read permission";
    }
    env_.makeCacheFile("open/flop.bin", 100);
    env_.makeCacheFile("locked/flop.bin", 200);
    const QString locked = env_.cachePath("locked");
    // Removing all permissions makes listing this folder fail part way through the scan of the
    // cache.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));

    LogCapture capture;
    Setting setting;
    // With a limit of 0 a successful trim would delete both files, so a surviving file shows that
    // the trim stopped early.
    waitForTask(setting.setMaxCacheCountOfSolvedFlop(0));
    EXPECT_NO_THROW(waitForTask(setting.checkAndDeleteIfCacheOOM()));
    // Access is restored before the remaining checks, so that the temporary directory can be
    // removed whatever they find. The check above is non-fatal for the same reason: a fatal one
    // would skip this line.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(capture.messagesStartingWith(spdlog::level::err, "Exception on run f:checkAndDeleteIfCacheOOM")
                  .size(),
              1u);
    // Deletion may begin only once the listing is complete; deleting while scanning could already
    // have removed this file.
    EXPECT_TRUE(QFile::exists(env_.cachePath("open/flop.bin"))) << "the failed listing deletes nothing";
#endif
}

}  // namespace

// A settings file the store cannot read in full is kept beside it as it was, the readable values stay, the
// rest fall back to their defaults, and the file is written anew, so that the next start finds it sound.
TEST_F(SettingTest, AnUnreadableSettingsFileIsKeptAsideAndWrittenAnew) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool keptAside;
        double rakeRate;  // what the store gives afterwards
        int startPot;
    };
    // The byte arrays with embedded zeros need explicit lengths, 16 and 10, because a plain C
    // string would end at the first zero. A file set aside can still yield values: the truncated
    // one keeps its rake of 0.07 while the pot falls back to 20, and the unclosed section still
    // gives a pot of 30. A value of the wrong type also counts as unreadable, even though the INI
    // syntax is sound.
    const Case cases[] = {
        {"sound", "[General]\nsetting_rakerate=0.07\nsetting_startpotsize=30\n", false, 0.07, 30},
        {"binary", QByteArray("\x00\x01\xff\xfe\x80garbage\n\x00=\x7f", 16), true, 0.05, 20},
        {"truncated in a key", "[General]\nsetting_rakerate=0.07\nsetting_startpo", true, 0.07, 20},
        {"a value of the wrong type", "[General]\nsetting_rakerate=0.07\nsetting_startpotsize=thirty\n", true, 0.07, 20},
        {"UTF-16 text", QByteArray("\xff\xfe[\x00G\x00]\x00\n\x00", 10), true, 0.05, 20},
        {"an unclosed section", "[General\nsetting_startpotsize=30\n", true, 0.05, 30},
    };
    const QString path = QSettings().fileName();
    QDir().mkpath(QFileInfo(path).path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Backups from the previous case are removed, so each case starts with the settings file
        // alone.
        for (const QString& old : QDir(QFileInfo(path).path()).entryList({"*.unreadable-*"}, QDir::Files)) {
            QFile::remove(QFileInfo(path).dir().filePath(old));
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();

        // The check runs before a settings object reads the store. It returns the path of the
        // copy, or no value when the file was sound and nothing was moved.
        const std::optional<QString> backup = Setting::keepUnreadableStoreAside();
        // This check is fatal because the backup path is dereferenced below.
        ASSERT_EQ(backup.has_value(), c.keptAside);
        Setting setting;
        EXPECT_DOUBLE_EQ(waitForTask(setting.getRakeRate()), c.rakeRate);
        EXPECT_EQ(waitForTask(setting.getStartPotSize()), c.startPot);
        if (!c.keptAside) {
            continue;
        }
        QFile kept(*backup);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, so nothing the user had in the damaged file is lost
        // in the rewrite.
        EXPECT_EQ(kept.readAll(), c.bytes);
        EXPECT_TRUE(QFileInfo(*backup).dir() == QFileInfo(path).dir());
        // Said once: the file written anew is sound, and a write lands in it.
        EXPECT_EQ(Setting::keepUnreadableStoreAside(), std::nullopt);
        // Writing through the store after the repair and checking once more shows that the new
        // file stays sound after a normal save.
        waitForTask(setting.setRakeCap(7));
        EXPECT_DOUBLE_EQ(waitForTask(Setting().getRakeCap()), 7);
        EXPECT_EQ(Setting::keepUnreadableStoreAside(), std::nullopt);
    }
}
