// The application shell: the language indicator and its stored choice, the theme toggle, the drawer and
// the pages, each on a fresh profile.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "SettingUI.h"
#include "Theme.h"
#include "Translations.h"
#include "home_page.h"
#include "model/Setting.h"
#include "quintor_page.h"
#include "widget_test_support.h"

namespace {

// A main window with the shell in it, as the entry makes it.
struct Shell {
    // The shell is put in before the window is shown, so the size is settled and the content
    // present from the first show.
    Shell() {
        window.resize(1280, 720);
        root = new MyApp(&window);
        window.show();
    }
    MyHomePage* home() const { return root->homePage(); }

    // Destroyed with the Shell at the end of a test function, which is before cleanup() removes
    // the profile it works on.
    QMainWindow window;
    MyApp* root;
};

// The language pair is an optional that stays empty until the home page has settled its language.
// Tests wait here before they dereference it.
bool waitForLanguage(MyHomePage* home) {
    return QTest::qWaitFor([home] { return home->languagePair().has_value(); });
}

}  // namespace

// Stored values and the system locale have to be in place before a Shell is made, because it picks
// its language and theme from them as it starts.
class ShellTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        profile_ = std::make_unique<TempProfile>();
        // The override isn't part of the profile, so a fresh profile doesn't undo it. Clearing it
        // keeps one row's locale out of the next test.
        overrideSystemLocaleName(std::nullopt);
    }
    void cleanup() { profile_.reset(); }

    void languageFromStoredChoiceAndSystem_data() {
        QTest::addColumn<QVariant>("stored");  // an invalid variant: nothing stored
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("locale");

        QTest::newRow("auto on zh_Hant_TW") << QVariant() << "zh_Hant_TW" << "中文繁體" << "zh_Hant_TW";
        QTest::newRow("auto on zh_CN") << QVariant() << "zh_CN" << "中文简体" << "zh_CN";
        // Regional variants share one table: en_GB ends up with en_US.
        QTest::newRow("auto on en_GB") << QVariant() << "en_GB" << "English" << "en_US";
        QTest::newRow("auto on fr_FR") << QVariant() << "fr_FR" << "English" << "en_US";
        // A stored choice wins over the system's language.
        QTest::newRow("English kept on a Chinese system") << QVariant("English") << "zh_Hans_CN" << "English"
                                                          << "en_US";
        QTest::newRow("stored empty text reads as auto") << QVariant("") << "zh_Hans_CN" << "中文简体" << "zh_CN";
        // Unknown text is not treated as auto. That would have given traditional Chinese on this
        // system.
        QTest::newRow("unknown stored text gives English") << QVariant("Deutsch") << "zh_Hant_TW" << "English"
                                                           << "en_US";
        // The script part of the name counts only together with zh.
        QTest::newRow("Hant without zh gives English") << QVariant() << "xx_Hant_TW" << "English" << "en_US";
        // The stored text is the name as displayed, not a locale name.
        QTest::newRow("stored traditional Chinese") << QVariant("中文繁體") << "en_US" << "中文繁體" << "zh_Hant_TW";
    }

    void languageFromStoredChoiceAndSystem() {
        QFETCH(QVariant, stored);
        QFETCH(QString, systemLocale);
        QFETCH(QString, displayName);
        QFETCH(QString, locale);
        // For the rows with nothing stored the key is left out altogether, so that the shell meets
        // a really missing value.
        if (stored.isValid()) {
            QSettings().setValue(kCurrentLangKey, stored);
        }
        overrideSystemLocaleName(systemLocale);
        Shell shell;
        QVERIFY(waitForLanguage(shell.home()));
        QCOMPARE(shell.home()->languagePair()->displayName, displayName);
        // Checks the translation table itself as well, since the displayed name could be right
        // while another table is in force.
        QCOMPARE(Translations::localeName(Translations::instance().current()), locale);
        QVERIFY(shell.home()->languageText().endsWith(displayName));
        // The table in force translates the title bar.
        const QString expectedTitle = locale == QLatin1String("en_US") ? QStringLiteral("Main Menu")
                                      : locale == QLatin1String("zh_CN") ? QStringLiteral("主菜单")
                                                                         : QStringLiteral("主選單");
        // Widgets retranslate on the language change Qt posts to them.
        QLabel* header = shell.home()->drawer()->findChild<QLabel*>();
        QVERIFY2(QTest::qWaitFor([&] { return header->text() == expectedTitle; }), qPrintable(header->text()));
    }

    void choosingSystemLanguageStoresAuto() {
        // English on a Chinese system: the change to the system's language is then visible in the
        // displayed name.
        QSettings().setValue(kCurrentLangKey, QStringLiteral("English"));
        overrideSystemLocaleName(QStringLiteral("zh_Hans_CN"));
        Shell shell;
        QVERIFY(waitForLanguage(shell.home()));
        QCOMPARE(shell.home()->languagePair()->displayName, QStringLiteral("English"));

        QMenu* menu = shell.home()->languageMenu();
        QCOMPARE(menu->actions().size(), 4);
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("English"));
        menu->actions().front()->trigger();  // "System Language"
        QVERIFY(QTest::qWaitFor([&] { return shell.home()->languagePair()->displayName == QStringLiteral("中文简体"); }));
        // The word auto is stored and not the language it led to, so a later start can follow the
        // system again.
        QCOMPARE(QSettings().value(kCurrentLangKey).toString(), QStringLiteral("auto"));
        QCOMPARE(Translations::instance().current(), AppLocale::zhCN);
        // The menu's own entries are translated as well, in the same menu object, once the
        // language change reaches it.
        QVERIFY(QTest::qWaitFor([&] { return menu->actions().front()->text() == QStringLiteral("系统语言"); }));

        menu->actions()[3]->trigger();  // 中文繁體
        QVERIFY(QTest::qWaitFor([&] { return Translations::instance().current() == AppLocale::zhHantTW; }));
        QCOMPARE(QSettings().value(kCurrentLangKey).toString(), QStringLiteral("中文繁體"));
        // The locale in force is kept under a key of its own, beside the user's choice, and in
        // locale form.
        QCOMPARE(QSettings().value(Translations::kRememberedLocaleKey).toString(), QStringLiteral("zh_Hant_TW"));
    }

    void themeToggleWithStoredDarkChoice() {
        QSettings().setValue(Setting::kLightThemeKey, false);
        Shell shell;
        // The icon names the theme in use, not the one a click would bring. It is waited for
        // because the stored choice may be read after the window is up.
        QVERIFY(QTest::qWaitFor([&] { return shell.home()->themeIconKind() == QStringLiteral("dark_mode"); }));
        QVERIFY(!isLightThemeApplied());
        QCOMPARE(QApplication::palette().color(QPalette::Window), darkPalette().color(QPalette::Window));

        // Starting from dark, three clicks go to light, back and to light again, so both
        // directions are covered and the toggle is shown to work repeatedly.
        const QStringList expected = {"light_mode", "dark_mode", "light_mode"};
        for (const QString& icon : expected) {
            QTest::mouseClick(shell.home()->themeToggle(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return shell.home()->themeIconKind() == icon; }));
            const bool light = icon == QLatin1String("light_mode");
            // The icon, the applied flag, the stored value and the application palette must all
            // tell the same theme after each click.
            QCOMPARE(isLightThemeApplied(), light);
            QCOMPARE(QSettings().value(Setting::kLightThemeKey).toBool(), light);
            QCOMPARE(QApplication::palette().color(QPalette::Window),
                     (light ? lightPalette() : darkPalette()).color(QPalette::Window));
        }
    }

    void settingsSwitchFollowsTheTitleBarToggle() {
        Shell shell;
        QVERIFY(
            QTest::qWaitFor([&] { return shell.home()->themeIconKind() == QStringLiteral("dark_mode"); }));
        shell.home()->_onItemTapped(2);
        // Gives null if entry 2 has opened some other page, and the next check then stops the
        // test.
        auto* settings = qobject_cast<SettingUI*>(shell.home()->currentPage());
        QVERIFY(settings != nullptr);
        QVERIFY(QTest::qWaitFor([&] { return settings->isLoaded(); }));
        QVERIFY(!settings->lightThemeSwitch()->isChecked());
        // Both directions are tried, since the switch could follow one change and miss the way
        // back.
        for (const bool light : {true, false}) {
            QTest::mouseClick(shell.home()->themeToggle(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return isLightThemeApplied() == light; }));
            QVERIFY(QTest::qWaitFor([&] { return settings->lightThemeSwitch()->isChecked() == light; }));
            // Following the toggle writes nothing of its own.
            QCOMPARE(QSettings().value(Setting::kLightThemeKey).toBool(), light);
        }
    }

    void drawerEntryOfTheCurrentPageDoesNothing() {
        Shell shell;
        MyHomePage* home = shell.home();
        // Remembers the page object, to show below that tapping its own entry neither replaces nor
        // destroys it.
        QPointer<QWidget> analysis = home->currentPage();
        home->openDrawer();
        QVERIFY(home->isDrawerOpen());
        // Gives the drawer time to finish opening before it is clicked.
        QTest::qWait(300);
        QTest::mouseClick(home->drawer()->entry(0), Qt::LeftButton);
        QVERIFY(home->isDrawerOpen());
        QCOMPARE(home->currentPage(), analysis.data());

        QTest::mouseClick(home->drawer()->entry(2), Qt::LeftButton);
        // The drawer counts as closed at once, while its widget may stay visible a little longer.
        // That is why the visibility below is waited for.
        QVERIFY(!home->isDrawerOpen());
        QCOMPARE(home->selectedIndex(), 2);
        QCOMPARE(home->title(), QStringLiteral("Setting"));
        QVERIFY(QTest::qWaitFor([&] { return !home->drawer()->isVisible(); }));
    }

    void theAnalysisPageStaysAndTheSettingsPageComesBackFresh() {
        Shell shell;
        MyHomePage* home = shell.home();
        // The analysis page keeps its tabs while another page is shown.
        QPointer<QWidget> analysis = home->currentPage();
        home->_onItemTapped(2);
        QCOMPARE(home->title(), QStringLiteral("Setting"));
        QVERIFY(!analysis.isNull());
        QVERIFY(!analysis->isVisible());
        // The settings page is made afresh on every visit.
        QPointer<QWidget> settings = home->currentPage();
        // Marks this very object. Comparing addresses would not do, as a new page could be placed
        // where the old one was.
        settings->setObjectName(QStringLiteral("marked"));
        home->_onItemTapped(0);
        QCOMPARE(home->currentPage(), analysis.data());
        // The settings page must already be gone when the call returns, as no event loop runs in
        // between.
        QVERIFY(settings.isNull());
        // Coming back must show the kept page and not add a second one.
        QCOMPARE(home->findChildren<QuintorPage*>().size(), 1);
        home->_onItemTapped(2);
        QVERIFY(home->currentPage()->objectName() != QStringLiteral("marked"));
    }

  private:
    // Replaced for each test function and each table row, so a language or theme stored by one
    // doesn't reach the next.
    std::unique_ptr<TempProfile> profile_;
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
