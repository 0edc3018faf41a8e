// The settings page, typed into as a user does, with the stored values read back from the settings file.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "SettingUI.h"
#include "StateNotifys.h"
#include "model/Setting.h"
#include "uis/ScreenBuilders.h"
#include "widget_test_support.h"

namespace {

// Replaces the field's text by typing, as a user does after selecting all.
void typeInto(QLineEdit* field, const QString& text) {
    // Focus and selection come first so that the keys sent next replace the old text. Without
    // selectAll() they would be inserted into it, and typing 50 over 33 could leave 3350.
    field->setFocus();
    field->selectAll();
    // keyClicks() with an empty string sends no key at all, so the old text would stay. One
    // Backspace on the full selection clears the field instead.
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        // The characters arrive one by one, so the page also sees the texts in between: typing 50
        // passes through 5. What a test reads back is the result of the last key.
        QTest::keyClicks(field, text);
    }
}

// Reads through a fresh QSettings object, so the result comes from the settings store and not from
// anything the page holds. A key that isn't there gives an invalid QVariant, which lets a test
// tell "nothing written" from a stored 0 or false.
QVariant stored(const QString& key) {
    QSettings settings;
    return settings.value(key);
}

// Runs the event loop until the page reports that it has loaded, or gives up after Qt's default
// timeout and returns false. Callers wrap it in QVERIFY, so that a page that never loads stops the
// test before its fields are read.
bool waitLoaded(SettingUI& page) {
    return QTest::qWaitFor([&page] { return page.isLoaded(); });
}

}  // namespace

// Each test builds its own SettingUI on an empty profile, acts on the widgets and then compares
// with the settings store or the disk. Values that the page should find at start are therefore
// stored before it is constructed.
class SettingsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and, for the table-driven one, before each row.
    // No row can see a value that an earlier row stored.
    void init() { profile_ = std::make_unique<TempProfile>(); }
    // Without this, init() would construct the next profile before its assignment destroyed the
    // old one, and the two would overlap. It also runs after a failed test.
    void cleanup() { profile_.reset(); }

    void typedTextBecomesTheStoredValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // the field's text afterwards
        QTest::addColumn<QString>("key");
        // Counts share this column with fractions and amounts, as everything is read back as a
        // double. QCOMPARE compares doubles with a relative tolerance, so 0.33 needs no exact bit
        // match.
        QTest::addColumn<double>("value");

        // Bet sizes are typed in percent and stored as a fraction of one: 50 becomes 0.5.
        QTest::newRow("50 % flop bet") << "IP Flop Bet Size" << "50" << "50" << kIpFlopBetSizeKey << 0.5;
        // The field stays empty on screen while the store gets 0.33. What is shown and what is
        // stored may differ, which is why the table has a column for each.
        QTest::newRow("cleared size gives its default") << "IP Flop Bet Size" << "" << "" << kIpFlopBetSizeKey << 0.33;
        // The minus sign and the digit are both accepted as text, but the stored value is the
        // default 2.0, that is 200 percent.
        QTest::newRow("negative size gives its default") << "OOP River Raise Size" << "-5" << "-5"
                                                         << kOOPRiverRaiseSizeKey << 2.0;
        // A pot of 0 can be typed and stays visible, yet 20 is stored, the same value that a reset
        // gives.
        QTest::newRow("start pot 0 gives 20") << "Start Pot Size" << "0" << "0" << Setting::kStartPotSizeKey << 20.0;
        QTest::newRow("start pot 35") << "Start Pot Size" << "35" << "35" << Setting::kStartPotSizeKey << 35.0;
        // The last key is refused, so the text stops at 12.34. The value is cut and not rounded,
        // which would have given 12.35.
        QTest::newRow("rake cap cut to two decimals") << "Rake Cap" << "12.345" << "12.34" << Setting::kRakeCapKey
                                                      << 12.34;
        // The letter is dropped on the way in and the digits around it join up: 1, a, 5 leaves 15.
        QTest::newRow("rake cap letters refused") << "Rake Cap" << "1a5" << "15" << Setting::kRakeCapKey << 15.0;
        // This field is in percent too, with a decimal allowed: 0.5 is stored as 0.005.
        QTest::newRow("target 0.5 %") << "Target exploitability" << "0.5" << "0.5"
                                      << Setting::kTargetExploitabilityKey << 0.005;
        // Unlike the rake cap, this field lets letters in and shows them. The stored value then
        // falls back to 0.05.
        QTest::newRow("rake rate text gives the default") << "Rake Rate" << "abc" << "abc" << Setting::kRakeRateKey
                                                          << 0.05;
        QTest::newRow("cache limit 9") << "Set maximum cached files of flop solved" << "9" << "9"
                                       << Setting::kMaxCacheCountOfSolvedFlopKey << 9.0;
    }

    void typedTextBecomesTheStoredValue() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        QFETCH(double, value);
        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        QLineEdit* edit = page.field(field);
        // Stops the row if no field goes by this label, before the pointer is used.
        QVERIFY(edit != nullptr);
        // The start pot applies, and takes typing, once the pot no longer follows the action line.
        if (!edit->isEnabled()) {
            // A disabled field ignores key events, so the switch is turned off first. The field
            // must be enabled as soon as click() returns, as nothing waits here.
            page.lineChipsSwitch()->click();
            QVERIFY(edit->isEnabled());
        }
        typeInto(edit, typed);
        QCOMPARE(edit->text(), shown);
        // An invalid variant converts to 0.0, so a value that was never written would otherwise
        // look like a stored 0 in the next comparison.
        QVERIFY(stored(key).isValid());
        QCOMPARE(stored(key).toDouble(), value);
    }

    // Detects writes by their absence: the key is removed after loading, so it exists again only
    // if the page writes it.
    void countFieldsIgnoreTextAndTheCurrentValue() {
        // Stored before the page is built, so that the field starts at 3 and typing 3 later counts
        // as no change.
        QSettings().setValue(Setting::kMaxSolveThreadNumberKey, 3);
        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        QLineEdit* threads = page.field(QStringLiteral("Set maximum thread number used by solver"));
        QCOMPARE(threads->text(), QStringLiteral("3"));
        // Taken out behind the page's back. The page still holds 3, while the store has nothing.
        QSettings().remove(Setting::kMaxSolveThreadNumberKey);
        typeInto(threads, QStringLiteral("abc"));
        QVERIFY(!stored(Setting::kMaxSolveThreadNumberKey).isValid());
        // The number equals the one the page already holds, so it must not be written, even though
        // the key is gone from the store.
        typeInto(threads, QStringLiteral("3"));
        QVERIFY(!stored(Setting::kMaxSolveThreadNumberKey).isValid());
        // A number that differs from the held 3 is written at once. This also shows that the two
        // checks above didn't pass merely because the field was dead.
        typeInto(threads, QStringLiteral("6"));
        QCOMPARE(stored(Setting::kMaxSolveThreadNumberKey).toInt(), 6);
    }

    // Loading alone rounds the values to what the fields can show and writes the rounded ones
    // back, with no typing. The page isn't shown here, so loading must not depend on its being
    // visible.
    void storedValuesAreShownAndStoredBackAtTheirPrecision() {
        QSettings().setValue(kIpTurnBetSizeKey, 0.333);
        QSettings().setValue(Setting::kTargetExploitabilityKey, 0.0025);
        QSettings().setValue(Setting::kRakeCapKey, 7.26);
        SettingUI page;
        QVERIFY(waitLoaded(page));
        QCOMPARE(page.field(QStringLiteral("IP Turn Bet Size"))->text(), QStringLiteral("33"));
        // 0.333 is shown as 33, and 33 percent goes back as 0.33. The third decimal is lost once
        // the page has loaded.
        QCOMPARE(stored(kIpTurnBetSizeKey).toDouble(), 0.33);
        // Nothing was stored for this field, so 66 is its default.
        QCOMPARE(page.field(QStringLiteral("OOP Turn Bet Size"))->text(), QStringLiteral("66"));
        // 0.0025 is 0.25 percent, and with one decimal the half is rounded up to 0.3.
        QCOMPARE(page.field(QStringLiteral("Target exploitability"))->text(), QStringLiteral("0.3"));
        // A loaded cap is shown with one decimal, 7.26 as 7.3, although two decimals can be typed,
        // as the row with 12.34 shows.
        QCOMPARE(page.field(QStringLiteral("Rake Cap"))->text(), QStringLiteral("7.3"));
        QCOMPARE(stored(Setting::kRakeCapKey).toDouble(), 7.3);
    }

    void resetPutsTheSolverValuesBack() {
        QSettings().setValue(Setting::kMaxCacheCountOfSolvedFlopKey, 12);
        // The opposite of this switch's default, which is on. A reset that touched it would turn
        // it back to true.
        QSettings().setValue(Setting::kRemoveFullRaiseCardOnCallingPositionKey, false);
        QSettings().setValue(Setting::kMaxSolveThreadNumberKey, 1);
        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        typeInto(page.field(QStringLiteral("IP River Bet Size")), QStringLiteral("75"));
        typeInto(page.field(QStringLiteral("Start Pot Size")), QStringLiteral("6"));
        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        // isResetting() is already true when the click returns, as twoQuickResetsRunOne checks, so
        // this wait can't end before the reset has begun.
        QVERIFY(QTest::qWaitFor([&] { return !page.isResetting(); }));

        // Both the field and the store must leave the typed 75: the field shows 100 and the store
        // holds the matching 1.0.
        QCOMPARE(page.field(QStringLiteral("IP River Bet Size"))->text(), QStringLiteral("100"));
        QCOMPARE(stored(kIpRiverBetSizeKey).toDouble(), 1.0);
        QCOMPARE(stored(Setting::kStartPotSizeKey).toInt(), 20);
        QCOMPARE(stored(Setting::kEffectStackSizeKey).toInt(), 100);
        QCOMPARE(stored(Setting::kTargetExploitabilityKey).toDouble(), 0.003);
        // The expected number depends on the machine, so it is computed here, with 1 as the lowest
        // value.
        QCOMPARE(stored(Setting::kMaxSolveThreadNumberKey).toInt(), std::max(1, QThread::idealThreadCount()));
        // Not solver values: left alone.
        QCOMPARE(stored(Setting::kMaxCacheCountOfSolvedFlopKey).toInt(), 12);
        QCOMPARE(stored(Setting::kRemoveFullRaiseCardOnCallingPositionKey).toBool(), false);
        QVERIFY(!page.callingRangeSwitch()->isChecked());
    }

    void twoQuickResetsRunOne() {
        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        // Connected before the first click, so that no emission can be missed. The count covers
        // the whole life of the test.
        QSignalSpy resets(&page, &SettingUI::resetDone);
        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        // The second press came while the first reset was still running, which is the case this
        // test is about.
        QVERIFY(page.isResetting());
        QVERIFY(resets.wait());
        // Keeps the event loop running a little longer. A second reset that had been queued would
        // get time to finish and raise the count above 1.
        QTest::qWait(100);
        QCOMPARE(resets.count(), 1);
        // Once done, the next press resets again.
        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        // wait() returns true only for an emission that comes after it is called, so the first
        // reset can't satisfy it.
        QVERIFY(resets.wait());
        QCOMPARE(resets.count(), 2);
    }

    void cacheTileFollowsAMovedRootAndKeepsTheUsersFiles() {
        // The user chose a folder of their own as the cache root. It holds their files, a folder named like
        // a cache tree, and one presolved situation the program wrote; the program's own default folder
        // holds a file too.
        QTemporaryDir chosen;
        // The temporary folder is declared before the page, so it is removed after the page has
        // been destroyed.
        const QDir root(chosen.path());
        // Creates the parent folders first, since opening a QFile for writing doesn't make them.
        // The file is closed when the lambda ends, so all its bytes are on disk before the page
        // measures them.
        const auto write = [](const QString& path, int bytes) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'x'));
        };
        write(root.filePath("notes.txt"), 100);
        write(root.filePath("all/photos/beach.jpg"), 100);
        write(root.filePath("subsets/max6_100bb_cash_ip_bu/AsKd7h.bin"), 3000);
        // The companion file counts towards the size and must go together with its solution.
        write(root.filePath("subsets/max6_100bb_cash_ip_bu/AsKd7h.bin.range"), 1000);
        write(QDir(profile_->path()).filePath("flopcache/loose.bin"), 100);
        // Stored before the page is built, so that its first measurement is taken in the chosen
        // folder.
        QSettings().setValue(QStringLiteral("FlopCacheRootDir"), chosen.path());

        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        // The bare title stands until the first measurement arrives, and that can be later than
        // isLoaded().
        QVERIFY(QTest::qWaitFor([&] { return page.cacheSizeText() != QStringLiteral("Cache Size"); }));
        // 3000 + 1000 bytes are 4000 / 1024 = 3.9 KB. Counting the two user files as well would
        // give 4200 bytes and 4.1 KB, so the text shows that they were left out.
        QVERIFY2(page.cacheSizeText().startsWith(QStringLiteral("Cache Size: 3.9 KB")), qPrintable(page.cacheSizeText()));
        QVERIFY2(page.cacheSizeText().contains(chosen.path()), qPrintable(page.cacheSizeText()));

        QTest::mouseClick(page.clearCacheButton(), Qt::LeftButton);
        // The click only starts the clearing, so the test waits for the effect on disk.
        QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(root.filePath("subsets/max6_100bb_cash_ip_bu/AsKd7h.bin")); }));
        QVERIFY(!QFile::exists(root.filePath("subsets/max6_100bb_cash_ip_bu/AsKd7h.bin.range")));
        // The emptied folders are removed too, not just the files in them.
        QVERIFY(!root.exists(QStringLiteral("subsets")));
        QVERIFY(QFile::exists(root.filePath("notes.txt")));
        QVERIFY(QFile::exists(root.filePath("all/photos/beach.jpg")));
        // Clearing works on the chosen root, so the default folder keeps its content.
        QVERIFY(QFile::exists(QDir(profile_->path()).filePath("flopcache/loose.bin")));
        // The tile measures again after clearing. It reads 0 B although the notes and the photo
        // are still there, as they don't count as cache.
        QVERIFY(QTest::qWaitFor([&] { return page.cacheSizeText().startsWith(QStringLiteral("Cache Size: 0 B")); }));
    }

    // The store is read straight after each click with no wait between, so a switch that wrote
    // later would fail here.
    void switchesWriteAtOnce() {
        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        QVERIFY(!page.lightThemeSwitch()->isChecked());  // nothing stored reads as dark
        // This switch is on when nothing is stored, so the click below turns it off.
        QVERIFY(page.callingRangeSwitch()->isChecked());
        page.lightThemeSwitch()->click();
        page.callingRangeSwitch()->click();
        QCOMPARE(stored(Setting::kLightThemeKey).toBool(), true);
        // The shared Setting object must agree with the store, as other code may ask it and not
        // the file.
        QCOMPARE(Setting::instance().lightTheme(), true);
        QCOMPARE(stored(Setting::kRemoveFullRaiseCardOnCallingPositionKey).toBool(), false);

        // Pot and stack from the line: on by default, the start pot field greyed out until it is turned off.
        QLineEdit* startPot = page.field(QStringLiteral("Start Pot Size"));
        QVERIFY(startPot != nullptr);
        QVERIFY(page.lineChipsSwitch()->isChecked());
        QVERIFY(!startPot->isEnabled());
        page.lineChipsSwitch()->click();
        QCOMPARE(stored(Setting::kPotFromActionLineKey).toBool(), false);
        QVERIFY(startPot->isEnabled());
        // The getter is a coroutine. waitFor() runs an event loop until it has its result.
        QVERIFY(!QCoro::waitFor(Setting::instance().isPotFromActionLine()));
    }

    void clearAllEmptiesTheCacheFolder() {
        // The folders must exist first, because QFile::open() doesn't create them.
        QDir(profile_->path()).mkpath(QStringLiteral("flopcache/subsets/max6_100bb_cash_ip_bu"));
        QFile solution(QDir(profile_->path()).filePath("flopcache/subsets/max6_100bb_cash_ip_bu/AsKd7h.bin"));
        QVERIFY(solution.open(QIODevice::WriteOnly));
        solution.write(QByteArray(2048, 'x'));
        // Flushes the buffered bytes. Until then the file on disk could be shorter than the 2048
        // bytes, 2 KB, that the tile should show.
        solution.close();

        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        QVERIFY(QTest::qWaitFor([&] { return page.cacheSizeText() != QStringLiteral("Cache Size"); }));
        QVERIFY2(page.cacheSizeText().startsWith(QStringLiteral("Cache Size: 2")), qPrintable(page.cacheSizeText()));
        QTest::mouseClick(page.clearCacheButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(solution.fileName()); }));
        // Only the content goes; the cache folder itself stays.
        QVERIFY(QDir(QDir(profile_->path()).filePath("flopcache")).exists());
        QVERIFY(QTest::qWaitFor([&] { return page.cacheSizeText().startsWith(QStringLiteral("Cache Size: 0")); }));
    }

    // Changes the cache from outside the page, with no click and no new page, so the tile can only
    // follow through the change notice.
    void cacheSizeFollowsABuildThatWritesToTheCache() {
        QDir(profile_->path()).mkpath(QStringLiteral("flopcache"));
        SettingUI page;
        page.show();
        QVERIFY(waitLoaded(page));
        // Waits for the measurement of the empty folder. The 3 seen later must then come from a
        // new measurement and not from a late first one.
        QVERIFY(QTest::qWaitFor(
            [&] { return page.cacheSizeText().startsWith(QStringLiteral("Cache Size: 0")); }));
        // A build writes a solution and tells its change.
        QDir(profile_->path()).mkpath(QStringLiteral("flopcache/subsets/max6_100bb_cash_ip_bu"));
        QFile solution(QDir(profile_->path()).filePath("flopcache/subsets/max6_100bb_cash_ip_bu/AsKd7h.bin"));
        QVERIFY(solution.open(QIODevice::WriteOnly));
        solution.write(QByteArray(3072, 'x'));
        solution.close();
        // Sent after close(), so that the listener finds the full 3072 bytes, 3 KB.
        commonChangeNotifier().read()->onChange();
        QVERIFY2(
            QTest::qWaitFor([&] { return page.cacheSizeText().startsWith(QStringLiteral("Cache Size: 3")); }),
            qPrintable(page.cacheSizeText()));
    }

  private:
    // Lives from init() to cleanup(). The pages are locals of the test functions, so they are
    // destroyed before the profile goes.
    std::unique_ptr<TempProfile> profile_;
};

// Supplies main() with an application object. The .moc file is included below because a class with
// Q_OBJECT that is defined in a .cpp file has its meta-object code there.
QTEST_MAIN(SettingsScreenTest)
#include "settings_screen_test.moc"
