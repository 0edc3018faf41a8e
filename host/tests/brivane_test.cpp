// brivane as a user starts it: a copy of the program in a fresh folder with the libraries each case puts
// beside it, a scratch home and working directory, and the start-up probe on (it reports the window at its
// first frame and then closes it, as a user's close would).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString output;
    QString errors;
};

// What lies beside the program under the application library's name.
enum class AppFile { library, missing, libraryWithoutEntry, notALibrary };

const QString kAppFileName = QStringLiteral("libapp.so");

// A folder with brivane and the libraries asked for, and a run of it with the given platform (empty: no
// platform named and no display).
class ProgramFolder {
  public:
    ProgramFolder(AppFile app, bool withNatives) {
        copyIn(QStringLiteral(BRIVANE_PROGRAM), QFileInfo(QStringLiteral(BRIVANE_PROGRAM)).fileName());
        switch (app) {
            case AppFile::library:
                copyIn(QStringLiteral(BRIVANE_APP_LIBRARY), kAppFileName);
                break;
            case AppFile::missing:
                break;
            case AppFile::libraryWithoutEntry:
                copyIn(QStringLiteral(BRIVANE_NATIVES_LIBRARY), kAppFileName);
                break;
            case AppFile::notALibrary: {
                QFile text(dir_.filePath(kAppFileName));
                QVERIFY(text.open(QIODevice::WriteOnly));
                text.write("not a library\n");
                break;
            }
        }
        if (withNatives) {
            copyIn(QStringLiteral(BRIVANE_NATIVES_LIBRARY), QFileInfo(QStringLiteral(BRIVANE_NATIVES_LIBRARY)).fileName());
        }
    }

    QString filePath(const QString& name) const { return dir_.filePath(name); }

    Run run(const QString& platform) const {
        QProcess process;
        process.setWorkingDirectory(home_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            environment.insert(QString::fromLatin1(name), home_.path());
        }
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUINTOR_NATIVES_LIBRARY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        if (!platform.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        }
        environment.insert(QStringLiteral("QUINTOR_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(filePath(QStringLiteral("brivane")), {});
        Run result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitCode();
        result.exitStatus = process.exitStatus();
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

  private:
    void copyIn(const QString& file, const QString& name) {
        const QString target = dir_.filePath(name);
        QVERIFY2(QFile::copy(file, target), qPrintable(file));
        QFile::setPermissions(target, QFile::permissions(file));
    }

    QTemporaryDir dir_;
    QTemporaryDir home_;
};

QString lineStartingWith(const QString& text, const QString& start) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(start)) {
            return line;
        }
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(AppFile)

class BrivaneTest : public QObject {
    Q_OBJECT

  private slots:
    // The window opens at 1280 x 720 titled "Quintor", is shown only after its first frame, and a close ends
    // the program with 0. Without the solver library it still opens, and the message bar names the library.
    void opensTheWindowAndExitsOnClose_data() {
        QTest::addColumn<bool>("withNatives");
        QTest::addColumn<QString>("messageBar");
        QTest::newRow("everything beside it") << true << QStringLiteral("message bar: \"\"");
        QTest::newRow("natives library missing") << false << QStringLiteral("libnatives.so");
    }

    void opensTheWindowAndExitsOnClose() {
        QFETCH(bool, withNatives);
        QFETCH(QString, messageBar);
        const ProgramFolder folder(AppFile::library, withNatives);
        const Run run = folder.run(QStringLiteral("offscreen"));
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.output.contains(QStringLiteral("first frame painted after ")), qPrintable(run.output));
        QCOMPARE(lineStartingWith(run.output, QStringLiteral("window ")),
                 QStringLiteral("window \"Quintor\" 1280x720, hidden at the first paint"));
        const QString bar = lineStartingWith(run.output, QStringLiteral("message bar: "));
        QVERIFY2(bar.contains(messageBar), qPrintable(bar));
    }

    // Cases where no window can be made: one line on standard error that names the cause, exit code 1, and
    // no crash (a crash or an abort is not a normal exit).
    void failsWithOneLineWhenNoWindowCanBeMade_data() {
        QTest::addColumn<AppFile>("app");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("cause");  // a pattern; {app} is the application library's path
        const QString offscreen = QStringLiteral("offscreen");
        QTest::newRow("app library missing")
            << AppFile::missing << offscreen << QStringLiteral("^brivane: the application library {app} is missing$");
        QTest::newRow("app library without the entry")
            << AppFile::libraryWithoutEntry << offscreen
            << QStringLiteral("^brivane: the application library {app} has no entry point quintorCreateApplication$");
        QTest::newRow("app library not a library")
            << AppFile::notALibrary << offscreen
            << QStringLiteral("^brivane: cannot load the application library {app}: .+$");
        QTest::newRow("no display") << AppFile::library << QStringLiteral("xcb")
                                    << QStringLiteral("^brivane: cannot open the window system: .*display.*$");
    }

    void failsWithOneLineWhenNoWindowCanBeMade() {
        QFETCH(AppFile, app);
        QFETCH(QString, platform);
        QFETCH(QString, cause);
        const ProgramFolder folder(app, true);
        const Run run = folder.run(platform);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(run.errors));
        const QString appPath =
            QDir(QFileInfo(folder.filePath(QStringLiteral("brivane"))).canonicalPath()).filePath(kAppFileName);
        const QRegularExpression expected(
            QString(cause).replace(QStringLiteral("{app}"), QRegularExpression::escape(appPath)));
        QVERIFY2(expected.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        QVERIFY2(!run.output.contains(QStringLiteral("first frame")), qPrintable(run.output));
    }
};

QTEST_GUILESS_MAIN(BrivaneTest)
#include "brivane_test.moc"
