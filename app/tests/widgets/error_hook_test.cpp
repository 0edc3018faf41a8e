// The error hook, seen from outside: a process whose event handler throws writes the error with the stack
// of its throw to logs/log.txt and exits with code 1.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ErrorHookTest : public QObject {
    Q_OBJECT

  private slots:
    void aThrowingHandlerIsLoggedAndEndsTheProcess() {
        QTemporaryDir workingDir;
        QProcess probe;
        probe.setWorkingDirectory(workingDir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(QUINTOR_ERROR_HOOK_PROBE), {});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        const QString console = QString::fromUtf8(probe.readAllStandardError());
        QVERIFY2(console.contains(QStringLiteral("probe handler failed")), qPrintable(console));

        QFile log(workingDir.filePath(QStringLiteral("logs/log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(log.readAll());
        QVERIFY2(entry.contains(QStringLiteral(" error Unhandled exception in event handler: ")), qPrintable(entry));
        QVERIFY2(entry.contains(QStringLiteral("probe handler failed")), qPrintable(entry));
        // The stack trace is the one of the throw: it names the handler that threw.
        QVERIFY2(entry.contains(QStringLiteral("throwFromHandler")), qPrintable(entry));
    }
};

QTEST_GUILESS_MAIN(ErrorHookTest)
#include "error_hook_test.moc"
