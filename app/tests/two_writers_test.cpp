// Two programs writing the same settings file and the same range file at once: this test binary started
// twice more as real processes, each writing its own values over and over while the test reads both files.
// Every read finds a whole file of one program (the range file) or a well-formed store holding values the
// programs wrote (the settings, where the store merges each program's keys under its lock), never a mix
// inside a file or a broken one; both programs keep reading their files back and end without an error.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "model/RangeFiles.h"
#include "model/Setting.h"
#include "test_support.h"

namespace {

constexpr int kWrites = 100;
constexpr char kRoleVariable[] = "QUINTOR_TWO_WRITERS_ROLE";
constexpr char kFolderVariable[] = "QUINTOR_TWO_WRITERS_FOLDER";

// The whole range file each program writes: different classes and frequencies, so a mix shows.
QString rangeTextOf(const QString& role) {
    QList<RangeCardFrequency> records = RangeCardFrequency::createCardPairsFromStr(
        role == u"A" ? QStringLiteral("AA,KK,QQ,JJ,TT,AKs,AQs,AJs,KQs") : QStringLiteral("99,88,77,66,A5s,A4s,KJo"));
    for (RangeCardFrequency& record : records) {
        record = role == u"A" ? RangeCardFrequency(record.cardPair, 100.0, 0.0, 0.0, 0.0)
                              : RangeCardFrequency(record.cardPair, 25.0, 75.0, 0.0, 0.0);
    }
    return formatRangeFileText(records);
}

// Each program's own key, and the key both write.
const char* ownKeyOf(const QString& role) {
    return role == u"A" ? Setting::kStartPotSizeKey : Setting::kEffectStackSizeKey;
}
int ownValueOf(const QString& role, int write) {
    return (role == u"A" ? 10000 : 20000) + write;
}
double sharedValueOf(const QString& role, int write) {
    return (role == u"A" ? 1.0 : 2.0) + write / 1000.0;
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void useSettingsIn(const QString& folder) {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("/settings"));
}

// What one program does: write its settings and its range file kWrites times, reading each back.
int writeAsOneProgram(const QString& role, const QString& folder) {
    useSettingsIn(folder);
    const QString rangePath = folder + QStringLiteral("/BU_RFI.yaml");
    const QString mine = rangeTextOf(role);
    const QString theirs = rangeTextOf(role == u"A" ? QStringLiteral("B") : QStringLiteral("A"));
    for (int write = 0; write < kWrites; ++write) {
        waitForTask(role == u"A" ? Setting::instance().setStartPotSize(ownValueOf(role, write))
                                    : Setting::instance().setEffectStackSize(ownValueOf(role, write)));
        waitForTask(Setting::instance().setTargetExploitability(sharedValueOf(role, write)));
        if (QSettings().value(QString::fromLatin1(ownKeyOf(role))).toInt() != ownValueOf(role, write)) {
            return 2;  // its own setting did not stay
        }
        try {
            writeTextFileAtomically(rangePath, mine);
        } catch (const std::exception&) {
            return 3;
        }
        const QString read = readText(rangePath);
        if (read != mine && read != theirs) {
            return 4;  // a mix or a broken file
        }
        if (parseRangeFileText(read).isEmpty()) {
            return 5;
        }
    }
    return 0;
}

TEST(TwoWriters, OneProgramWriting) {
    const QString role = qEnvironmentVariable(kRoleVariable);
    if (role.isEmpty()) {
        GTEST_SKIP() << "one of the two programs of TwoWriters.TwoProgramsWritingTheSameFilesLeaveWholeFiles";
    }
    std::exit(writeAsOneProgram(role, qEnvironmentVariable(kFolderVariable)));
}

TEST(TwoWriters, TwoProgramsWritingTheSameFilesLeaveWholeFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess programs[2];
    const QString roles[2] = {QStringLiteral("A"), QStringLiteral("B")};
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kRoleVariable), roles[i]);
        environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
        programs[i].setProcessEnvironment(environment);
        programs[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programs[i].setStandardOutputFile(QProcess::nullDevice());
        programs[i].start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=TwoWriters.OneProgramWriting")});
    }
    ASSERT_TRUE(programs[0].waitForStarted());
    ASSERT_TRUE(programs[1].waitForStarted());

    // While both write: each read of the range file is one program's whole file, and the settings file
    // reads as a well-formed store whose values are ones the programs wrote.
    // (Where the programs' store keeps its file; this process keeps its own settings where they are.)
    const QString settingsPath = folder.filePath(QStringLiteral("settings/%1/%2.ini")
                                                     .arg(QCoreApplication::organizationName(),
                                                          QCoreApplication::applicationName()));
    const QString rangePath = folder.filePath(QStringLiteral("BU_RFI.yaml"));
    const QStringList wholeFiles = {rangeTextOf(QStringLiteral("A")), rangeTextOf(QStringLiteral("B"))};
    int rangeReads = 0;
    int settingsReads = 0;
    const auto running = [&] {
        return programs[0].state() != QProcess::NotRunning || programs[1].state() != QProcess::NotRunning;
    };
    while (running()) {
        const QString range = readText(rangePath);
        if (!range.isEmpty()) {
            ++rangeReads;
            ASSERT_TRUE(wholeFiles.contains(range)) << range.toStdString();
        }
        if (QFile::exists(settingsPath)) {
            const QSettings store(settingsPath, QSettings::IniFormat);
            ASSERT_EQ(store.status(), QSettings::NoError);
            const int pot = store.value(QString::fromLatin1(Setting::kStartPotSizeKey), 10000).toInt();
            const int stack = store.value(QString::fromLatin1(Setting::kEffectStackSizeKey), 20000).toInt();
            EXPECT_TRUE(pot >= 10000 && pot < 10000 + kWrites) << pot;
            EXPECT_TRUE(stack >= 20000 && stack < 20000 + kWrites) << stack;
            ++settingsReads;
        }
        programs[0].waitForFinished(5);
        programs[1].waitForFinished(5);
    }
    for (QProcess& program : programs) {
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << "2: a program lost its own setting, 3: a range write failed, "
                                            "4: a mixed or broken range file, 5: an unreadable range file";
    }
    EXPECT_GT(rangeReads, 0);
    EXPECT_GT(settingsReads, 0);

    // Afterwards: one program's whole range file, each program's last own setting, the shared key from
    // one of the two last writes, and no temporary or lock file left.
    EXPECT_TRUE(wholeFiles.contains(readText(rangePath)));
    const QSettings store(settingsPath, QSettings::IniFormat);
    EXPECT_EQ(store.value(QString::fromLatin1(Setting::kStartPotSizeKey)).toInt(), ownValueOf(roles[0], kWrites - 1));
    EXPECT_EQ(store.value(QString::fromLatin1(Setting::kEffectStackSizeKey)).toInt(),
              ownValueOf(roles[1], kWrites - 1));
    const double shared = store.value(QString::fromLatin1(Setting::kTargetExploitabilityKey)).toDouble();
    EXPECT_TRUE(shared == sharedValueOf(roles[0], kWrites - 1) || shared == sharedValueOf(roles[1], kWrites - 1))
        << shared;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BU_RFI.yaml")});
    EXPECT_EQ(QDir(QFileInfo(settingsPath).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(settingsPath).fileName()});
}

}  // namespace
