// The presolve batch page over the real solver library and a range library of small user ranges: builds
// are queued with the page's own controls and solve a short flop list into a temporary cache root.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "home_page.h"
#include "model/HeroPreflopStrategy.h"
#include "model/PresolvedFlop.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "model/Setting.h"
#include "presolve_flop.h"
#include "uis/ConfirmDialog.h"
#include "utils/io.h"
#include "utils/tr.h"
#include "widget_test_support.h"

namespace {

// Sixteen combinations before the board removes some: six each of AA and KK, and four of AKs. The
// other range also has sixteen and shares no hand class with this one.
const QString kTinyBBRange = QStringLiteral("AA,KK,AKs");
const QString kTinyIpRange = QStringLiteral("QQ,JJ,AQs");

// The big blind calls the open with its tiny range (the classes it never calls are dropped before a solve);
// the other seats raise theirs.
void writeUserRange(const QString& relativePath, const QString& rangeText) {
    // The folder is made first because each table has its own, such as Cash_10BB_6Max. The root
    // depends on where RangePaths points, so init() redirects the directories before it calls
    // this.
    const QString path = QDir(RangePaths::userRangeRootDir()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QList<RangeCardFrequency> records = RangeCardFrequency::createCardPairsFromStr(rangeText);
    // The file name alone decides: BB_FaceRFI_from_UTG.yaml has each record rewritten as a pure
    // call, while UTG_RFI.yaml keeps the records as they were parsed.
    if (QFileInfo(path).fileName().startsWith(QLatin1String("BB_FaceRFI"))) {
        for (RangeCardFrequency& record : records) {
            record = RangeCardFrequency(record.cardPair, 0.0, 100.0, 0.0, 0.0);
        }
    }
    writeTextFileAtomically(path, formatRangeFileText(records));
}

// Runs an event loop until the task is done and returns its result, so a plain test slot can use
// the coroutine API. Other queued work, such as a running build, may advance meanwhile.
template <typename T>
T finish(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// Every solve stops at its first check: one thread, a target of 10 pots.
void storeTinySolveSettings() {
    finish(Setting::instance().setMaxSolveThreadNumber(1));
    finish(Setting::instance().setTargetExploitability(10.0));
}

void choose(QComboBox* box, int value) {
    const int item = box->findData(value);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is emitted by hand to reach handlers connected to it. The value must be in the
    // list: findData gives -1 otherwise, which clears the selection.
    box->setCurrentIndex(item);
    emit box->activated(item);
}

// The limit is five minutes because real solves run behind these waits. The condition is polled
// while events are processed, so a finished build ends the wait early.
bool waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 300000);
}

// At about 35 MB a flop, 184 flops come to roughly 6.4 GB and 1755 to roughly 61 GB. Both end in
// "GB)", which is how the test finds the labels.
QString formatFileSizeText(qsizetype flops) {
    return QStringLiteral("(") + formatFileSize(static_cast<qint64>(kPresolvedBytesPerFlop * flops)) + u')';
}

QString statusOf(PresolvedFlopPage& page, int row) {
    return page.buildListModel()->index(row, BuildListModel::Status).data().toString();
}

}  // namespace

// Each test gets fresh folders, ranges and settings from init(), then works the page and follows
// its queue. A build keeps its outcome in isSuccess, which has no value until it has ended, so the
// tests wait for that and then look at the row's status and at the files in cacheDir.
class PresolveScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        profile_ = std::make_unique<TempProfile>();
        documents_ = std::make_unique<QTemporaryDir>();
        assets_ = std::make_unique<QTemporaryDir>();
        // Both directories are redirected before any range file is written, and the library is
        // loaded only after the last one, since it has to find them on disk.
        RangePaths::setDocumentsDir(documents_->path());
        RangePaths::setAssetRoot(assets_->path());
        HeroPreflopStrategy::resetLibrary();
        // These two seats get an opening range and the big blind's answer to it, and nothing more.
        // The button therefore has no range against a 3-bet, which rowsBuildsAndTheirStatus()
        // relies on for its failing row.
        for (const QString seat : {"UTG", "BU"}) {
            writeUserRange("Cash_10BB_6Max/BB_FaceRFI_from_" + seat + ".yaml", kTinyBBRange);
            writeUserRange("Cash_10BB_6Max/" + seat + "_RFI.yaml", kTinyIpRange);
        }
        // Used by the slow build, which picks nine seats and leaves the stack size as the page
        // starts with it.
        writeUserRange("Cash_100BB_9Max/BB_FaceRFI_from_UTG.yaml", kTinyBBRange);
        writeUserRange("Cash_100BB_9Max/UTG_RFI.yaml", kTinyIpRange);
        finish(HeroPreflopStrategy::initPreflopRanges(true));
        storeTinySolveSettings();
        PresolvedFlop::clearCachePresovledFlops();
        // Replaces the page's flop source: the subset becomes two flops and the full set just one,
        // so a build ends in reasonable time. The sizes shown on the page still count 184 and
        // 1755.
        PresolvedFlopPage::flopLists() = [](FlopSet set) {
            return set == FlopSet::Subset184 ? QStringList{"AsKd2c", "7c6c5d"} : QStringList{"Kh7d2c"};
        };
    }

    void cleanup() {
        // The flop source is shared by all pages and outlives the test, so the real lists are put
        // back here.
        PresolvedFlopPage::flopLists() = [](FlopSet set) { return strategicFlops(set); };
        PresolvedFlop::clearCachePresovledFlops();
        HeroPreflopStrategy::resetLibrary();
        RangePaths::setDocumentsDir(std::nullopt);
        RangePaths::setAssetRoot(std::nullopt);
        profile_.reset();
    }

    void checkBoxesAreExclusive() {
        PresolvedFlopPage page;
        page.show();
        QVERIFY(page.utgBox()->isChecked() && !page.buttonBox()->isChecked());
        page.buttonBox()->click();
        QVERIFY(!page.utgBox()->isChecked() && page.buttonBox()->isChecked());
        page.buttonBox()->click();  // unchecking one makes the other the seat
        QVERIFY(page.utgBox()->isChecked() && !page.buttonBox()->isChecked());
        page.threeBetBox()->click();
        QVERIFY(!page.singleRaiseBox()->isChecked() && page.threeBetBox()->isChecked());
        page.fullSetBox()->click();
        page.subsetBox()->click();
        QVERIFY(page.subsetBox()->isChecked() && !page.fullSetBox()->isChecked());
        // The two sets may both be off, unlike the seats, where switching one off switches the
        // other on.
        page.subsetBox()->click();
        QVERIFY(!page.subsetBox()->isChecked() && !page.fullSetBox()->isChecked());
        // The sizes beside the sets are ours: about 35 MB a flop.
        QStringList sizes;
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->text().startsWith(u'(') && label->text().endsWith(QStringLiteral("GB)"))) {
                sizes << label->text();
            }
        }
        // The order matters as well: the subset's label is expected before the full set's.
        QCOMPARE(sizes, (QStringList{formatFileSizeText(184), formatFileSizeText(1755)}));
    }

    void rowsBuildsAndTheirStatus() {
        PresolvedFlopPage page;
        page.show();
        // Ten big blinds matches the Cash_10BB_6Max ranges. The seat count is left alone, and the
        // cache folder checked below confirms six seats.
        choose(page.maxBBBox(), 10);
        page.subsetBox()->click();
        QPushButton* build = nullptr;
        for (QPushButton* button : page.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Build presolved flops")) {
                build = button;
            }
        }
        QVERIFY(build != nullptr);
        build->click();
        build->click();  // the same situation and set: still one row
        // The queue can still be null just after the click, so it is tested before its list is
        // read.
        QVERIFY(waitUntil([&] { return page.queue() && page.queue()->buildList.size() == 1; }));
        // A list that has reached one row could still grow, so the second click gets time to add
        // its row before the size is checked again.
        QTest::qWait(50);
        QCOMPARE(page.queue()->buildList.size(), 1);
        // Kept for the whole test: its folder is needed again after its row has been removed.
        const auto first = page.queue()->buildList[0];
        QVERIFY(first->cacheDir.contains(QStringLiteral("/subsets/max6_10bb_cash_ip_utg")));

        // The other set is a row of its own in the other tree.
        page.fullSetBox()->click();
        build->click();
        QVERIFY(waitUntil([&] { return page.queue()->buildList.size() == 2; }));
        QVERIFY(page.queue()->buildList[1]->cacheDir.contains(QStringLiteral("/all/max6_10bb_cash_ip_utg")));
        // Builds run one at a time, so the second row waits while the first is solving.
        QCOMPARE(statusOf(page, 1), QStringLiteral("Waiting to build"));

        // A 3-bet pot for the button has no button range against the big blind's 3-bet.
        page.buttonBox()->click();
        page.threeBetBox()->click();
        build->click();
        // The missing range does not stop the row from being queued. It turns up as the row's
        // status once the build has ended.
        QVERIFY(waitUntil([&] { return page.queue()->buildList.size() == 3; }));

        QVERIFY(waitUntil([&] { return first->isSuccess.has_value() && page.queue()->buildList[1]->isSuccess.has_value(); }));
        QVERIFY(waitUntil([&] { return page.queue()->buildList[2]->isSuccess.has_value(); }));
        QVERIFY(waitUntil([&] { return statusOf(page, 2) == trFormat("Failed to find range for {} on RFI ", {"BU"}); }));
        QVERIFY2(statusOf(page, 0).startsWith(QStringLiteral("Success,total time: ")), qPrintable(statusOf(page, 0)));
        // Each flop of the subset leaves two files, the solution and the ranges that go with it.
        for (const QString& flop : {"AsKd2c", "7c6c5d"}) {
            QVERIFY(QFile::exists(QDir(first->cacheDir).filePath(flop + ".bin")));
            QVERIFY(QFile::exists(QDir(first->cacheDir).filePath(flop + ".bin.range")));
        }

        // A folder that holds every solution already: only the missing range file is written, at once.
        QVERIFY(QFile::remove(QDir(first->cacheDir).filePath("7c6c5d.bin.range")));
        // The time of the existing solution is noted so that the last check can tell a reused file
        // from one solved again.
        const QDateTime solvedAt = QFileInfo(QDir(first->cacheDir).filePath("7c6c5d.bin")).lastModified();
        // The row has to go first, since a situation and set already in the list would not get a
        // second one. Two rows remain, so the new build is found at index 2.
        finish(page.removeRow(0));
        page.buttonBox()->click();  // back to UTG, single raised pot, subset
        page.singleRaiseBox()->click();
        page.subsetBox()->click();
        build->click();
        QVERIFY(waitUntil([&] {
            const auto& rows = page.queue()->buildList;
            // The size is tested first, so the third row is not read before it exists.
            return rows.size() == 3 && rows[2]->isSuccess == true;
        }));
        QVERIFY(QFile::exists(QDir(first->cacheDir).filePath("7c6c5d.bin.range")));
        QCOMPARE(QFileInfo(QDir(first->cacheDir).filePath("7c6c5d.bin")).lastModified(), solvedAt);
    }

    void removingRowsCancelsOnlyTheRunningBuild() {
        // A deep-stacked 9-seat table with a target out of reach: its solve runs until it is cancelled.
        finish(Setting::instance().setTargetExploitability(1e-9));
        PresolvedFlopPage page;
        page.show();
        choose(page.seatCountBox(), 9);
        page.subsetBox()->click();
        finish(page.buildPresolvedFlops());
        // Waiting for a solver makes sure that the removal further down meets a solve in progress,
        // not one still being prepared.
        QVERIFY(waitUntil([&] { return page.queue()->currentSolver != nullptr; }));
        const auto slow = page.queue()->buildList[0];
        // Stored only once the slow solve is running, so the two builds queued next are quick
        // while the first goes on.
        storeTinySolveSettings();
        choose(page.seatCountBox(), 6);
        choose(page.maxBBBox(), 10);
        finish(page.buildPresolvedFlops());   // waiting: 6-max 10 BB, subset
        page.fullSetBox()->click();
        finish(page.buildPresolvedFlops());   // waiting: 6-max 10 BB, all flops
        QCOMPARE(page.queue()->buildList.size(), 3);
        const auto waiting = page.queue()->buildList[1];
        const auto next = page.queue()->buildList[2];

        // Removing a waiting row leaves the running build alone.
        finish(page.removeRow(1));
        QCOMPARE(page.queue()->buildList.size(), 2);
        QCOMPARE(slow->isBuilding, true);
        QVERIFY(page.queue()->currentSolver != nullptr);
        // isBuilding may be unset or false here, as this build never started. Comparing with true
        // accepts both.
        QVERIFY(waiting->isCancelled && waiting->isBuilding != true);

        // Removing the running row cancels its solve and starts the next waiting one.
        finish(page.removeRow(0));
        // The flag is set by the time removeRow() has finished, but the outcome comes later, when
        // the solver has stopped, so isSuccess is waited for separately below.
        QVERIFY(slow->isCancelled);
        QVERIFY(waitUntil([&] { return next->isSuccess == true; }));
        QVERIFY(waitUntil([&] { return slow->isSuccess.has_value(); }));
        QCOMPARE(slow->isSuccess, false);
        // A cancelled solve must leave no solution behind, as a later build would take the file
        // for a finished flop.
        QVERIFY(!QFile::exists(QDir(slow->cacheDir).filePath("AsKd2c.bin")));
    }

    void aRunningBuildGoesOnWhileAnotherPageIsShown() {
        QMainWindow window;
        window.resize(1280, 720);
        auto* root = new MyApp(&window);
        window.show();
        MyHomePage* home = root->homePage();
        home->_onItemTapped(1);
        auto* page = qobject_cast<PresolvedFlopPage*>(home->currentPage());
        QVERIFY(page != nullptr);
        choose(page->maxBBBox(), 10);
        page->subsetBox()->click();
        finish(page->buildPresolvedFlops());
        const auto build = page->queue()->buildList[0];
        home->_onItemTapped(0);
        // The whole wait takes place with the other page in front, so neither the queue nor its
        // solver may depend on the page being visible.
        QVERIFY(waitUntil([&] { return build->isSuccess == true; }));
        home->_onItemTapped(1);
        // The same page object comes back rather than a new one, which is why its rows and their
        // status are still there.
        QCOMPARE(home->currentPage(), page);
        QVERIFY2(statusOf(*page, 0).startsWith(QStringLiteral("Success")), qPrintable(statusOf(*page, 0)));
    }

    void deleteCacheAsksAndRemovesOnlyTheSolvedFiles() {
        QTemporaryDir chosen;  // a folder of the user's as the cache root
        // Stored before the page is created, so that the build below writes into the chosen
        // folder.
        QSettings().setValue("FlopCacheRootDir", chosen.path());
        PresolvedFlopPage page;
        page.show();
        choose(page.maxBBBox(), 10);
        page.subsetBox()->click();
        finish(page.buildPresolvedFlops());
        const auto build = page.queue()->buildList[0];
        QVERIFY(waitUntil([&] { return build->isSuccess == true; }));
        // A foreign file placed right beside the solved ones: deleting the whole folder would take
        // it along, so the cache has to be removed file by file.
        QFile notes(QDir(build->cacheDir).filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("mine");
        notes.close();
        QVERIFY(waitUntil([&] { return page.deleteCacheButton()->isVisible(); }));
        QVERIFY2(page.deleteCacheButton()->text().startsWith(QStringLiteral("Delete Cache (")),
                 qPrintable(page.deleteCacheButton()->text()));

        page.deleteCacheButton()->click();
        ConfirmDialog* dialog = nullptr;
        // The click returns before the question is answered, so the dialog is waited for and then
        // found under the page's window.
        QVERIFY(waitUntil([&] { return (dialog = page.window()->findChild<ConfirmDialog*>()) != nullptr; }));
        QCOMPARE(dialog->findChild<QPushButton*>("ok")->text(), QStringLiteral("Yes"));
        QCOMPARE(dialog->findChild<QPushButton*>("cancel")->text(), QStringLiteral("No"));
        dialog->findChild<QPushButton*>("ok")->click();
        QVERIFY(waitUntil([&] { return !QFile::exists(QDir(build->cacheDir).filePath("AsKd2c.bin")); }));
        QVERIFY(!QFile::exists(QDir(build->cacheDir).filePath("AsKd2c.bin.range")));
        QVERIFY(!QFile::exists(QDir(build->cacheDir).filePath("7c6c5d.bin")));
        QVERIFY(notes.exists());
        QVERIFY(QDir(chosen.path()).exists());
    }

    void selectRootDirectoryMovesTheCache() {
        QTemporaryDir chosen;
        // Stands in for the system's folder dialog, which a test could not operate, and answers
        // with the temporary folder at once.
        PresolvedFlopPage::folderPicker() = [&chosen](QWidget*) { return chosen.path(); };
        PresolvedFlopPage page;
        page.show();
        for (QPushButton* button : page.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Select Root Directory")) {
                button->click();
            }
        }
        QVERIFY(waitUntil([&] { return page.cacheDirField()->text().startsWith(chosen.path()); }));
        QCOMPARE(QSettings().value("FlopCacheRootDir").toString(), chosen.path());
        // The picker is shared by all pages and the one set above refers to the local folder, so
        // it is replaced before that folder goes out of scope.
        PresolvedFlopPage::folderPicker() = [](QWidget*) { return QString(); };
    }

  private:
    // Made anew by init() for each test. Assigning a new QTemporaryDir destroys the old one and
    // removes its folder from disk, so no test finds the files of another.
    std::unique_ptr<TempProfile> profile_;
    std::unique_ptr<QTemporaryDir> documents_;
    std::unique_ptr<QTemporaryDir> assets_;
};

QTEST_MAIN(PresolveScreenTest)
#include "presolve_screen_test.moc"
