// The entry sequence into a real window: the start locale, the range library, the shell, and a solver
// library that cannot be loaded.

#include <QMainWindow>
#include <QtTest>

#include "Translations.h"
#include "home_page.h"
#include "main.h"
#include "model/HeroPreflopStrategy.h"
#include "native.h"
#include "uis/SnackMessages.h"
#include "widget_test_support.h"

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void startLocaleOfTheSystem_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");  // empty: no supported locale matches
        QTest::newRow("en_US") << "en_US" << "en_US";
        QTest::newRow("en_GB") << "en_GB" << "";
        QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
        QTest::newRow("zh_TW is traditional") << "zh_TW" << "zh_Hant_TW";
        QTest::newRow("zh_HK names neither CN nor TW") << "zh_HK" << "";
        QTest::newRow("zh_Hans_SG") << "zh_Hans_SG" << "";
        QTest::newRow("fr_FR") << "fr_FR" << "";
    }

    void startLocaleOfTheSystem() {
        QFETCH(QString, system);
        QFETCH(QString, expected);
        const std::optional<AppLocale> match = Translations::matchSupported(QLocale(system));
        QCOMPARE(match ? Translations::localeName(*match) : QString(), expected);
    }

    void entryShowsTheShellAndNamesAMissingSolverLibrary() {
        TempProfile profile;
        // The remembered locale is the one in force at start.
        QSettings().setValue(Translations::kRememberedLocaleKey, QStringLiteral("zh_Hant_TW"));
        QSettings().setValue(QStringLiteral("current_lang"), QStringLiteral("中文繁體"));
        qputenv("QUINTOR_NATIVES_LIBRARY", QDir(profile.path()).filePath("missing/libnatives.so").toUtf8());

        QMainWindow window;
        window.resize(1280, 720);
        QCoro::Task<> entry = appMain(&window);
        QVERIFY(QTest::qWaitFor([&] { return entry.isReady(); }, 60000));

        QCOMPARE(Translations::instance().current(), AppLocale::zhHantTW);
        QVERIFY(HeroPreflopStrategy::isLoaded());
        auto* home = qobject_cast<MyHomePage*>(window.centralWidget());
        QVERIFY(home != nullptr);
        // Showing the window is the host's step, after the first frame.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quintor"));
        // The message queued before the window is on screen is the one on display.
        const QString message = SnackBar::of(&window)->currentText();
        QVERIFY2(message.contains(nativesLibraryFileName()) && message.contains(QStringLiteral("missing")),
                 qPrintable(message));
        // Every later use of the solver fails with the same cause, and nothing crashes.
        try {
            apis();
            QFAIL("the missing library was opened");
        } catch (const std::exception& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("missing")), error.what());
        }
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
