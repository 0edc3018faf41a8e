// The reports page over a situation folder of real solution files, solved coarsely into the cache root of a
// temporary profile: the folder is listed and read, damaged files are named, a header click sorts the flops
// by that column and the chart follows that order, the dimension chooser shows its groups, and the tables
// export as CSV and the charts as PNG.

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>

#include "home_page.h"
#include "model/FlopStudyGroups.h"
#include "model/ReportCsv.h"
#include "report_chart.h"
#include "report_fixture.h"
#include "report_page.h"
#include "report_tables.h"
#include "widget_test_support.h"

namespace {

const QString kSituation = QStringLiteral("subsets/max6_20bb_cash_ip_bu");
const QStringList kFlops = {"AsKhQd", "7c6c5d", "8h8d2s", "KsTs4s"};
const QString kDamaged = QStringLiteral("9h5c2d.bin");

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<unreadable>");
}

// The flops in the order the table shows them.
QStringList shownFlops(QTableView* view) {
    QStringList flops;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        flops.append(view->model()->index(row, 0).data().toString());
    }
    return flops;
}

// Clicks the header of a column as a user would.
void clickHeader(QTableView* view, int section) {
    QHeaderView* header = view->horizontalHeader();
    view->scrollTo(view->model()->index(0, section));
    QCoreApplication::processEvents();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class ReportScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        profile_ = std::make_unique<TempProfile>();
        // The default cache root is "flopcache" in the working directory, which the profile set.
        folder_ = QDir(profile_->path()).filePath(QStringLiteral("flopcache/") + kSituation);
        QVERIFY(QDir().mkpath(folder_));
        solveInto(folder_, "AsKhQd", "33%,75%");
        solveInto(folder_, "7c6c5d", "33%,75%");
        solveInto(folder_, "8h8d2s", "33%,75%");
        solveInto(folder_, "KsTs4s", "50%");
        QFile damaged(QDir(folder_).filePath(kDamaged));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a solution");
    }

    void init() {
        window_ = std::make_unique<QMainWindow>();
        window_->resize(1400, 900);
        page_ = new ReportPage(window_.get());
        window_->setCentralWidget(page_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(QTest::qWaitFor([&] { return page_->situationBox()->count() > 0; }, 10000));
    }

    void cleanup() {
        window_.reset();
        ReportPage::folderPicker() = nullptr;
        ReportPage::savePathPicker() = nullptr;
    }

    void theDrawerOffersThePage() {
        QMainWindow window;
        auto* root = new MyApp(&window);
        window.show();
        MyHomePage* home = root->homePage();
        const int index = static_cast<int>(pageList().size()) - 1;
        QCOMPARE(QString::fromUtf8(pageList()[index].titleKey), QStringLiteral("Reports"));
        home->_onItemTapped(index);
        QVERIFY(qobject_cast<ReportPage*>(home->currentPage()) != nullptr);
        QCOMPARE(home->title(), QStringLiteral("Reports"));
    }

    void aListedSituationIsReadWithItsDamagedFileNamed() {
        openListedSituation();
        QCOMPARE(page_->flopModel()->rowCount(), static_cast<int>(kFlops.size()));
        QStringList flops = shownFlops(page_->flopTable());
        flops.sort();
        QStringList expected = kFlops;
        expected.sort();
        QCOMPARE(flops, expected);
        QVERIFY2(page_->statusLabel()->text().contains(QStringLiteral("4 solved flops")),
                 qPrintable(page_->statusLabel()->text()));
        QVERIFY2(page_->statusLabel()->text().endsWith(QStringLiteral("1 files left out")),
                 qPrintable(page_->statusLabel()->text()));
        QVERIFY(page_->failureList()->isVisible());
        QVERIFY(page_->failureList()->toPlainText().contains(kDamaged));

        // A folder that is not there: the reason is shown, and the report read before stays.
        ReportPage::folderPicker() = [&](QWidget*) {
            return QDir(folder_).filePath(QStringLiteral("missing"));
        };
        QSignalSpy shown(page_, &ReportPage::reportShown);
        page_->chooseFolder();
        QVERIFY(!shown.isEmpty() || shown.wait(10000));
        QVERIFY2(page_->statusLabel()->text().startsWith(
                     QStringLiteral("The report cannot be made: no such folder")),
                 qPrintable(page_->statusLabel()->text()));
        QCOMPARE(page_->flopModel()->rowCount(), static_cast<int>(kFlops.size()));
    }

    void aHeaderClickSortsTheFlopsByThatColumn() {
        openListedSituation();
        const SituationReport& report = *page_->report();
        const QList<ReportColumn> columns = reportColumns(report);
        QTableView* view = page_->flopTable();
        // The flop, an action's frequency, an EV, the EQR after a check (a flop without a check there has
        // none).
        const QStringList names = {QStringLiteral("Flop"), QStringLiteral("Root Check"),
                                   QStringLiteral("Root OOP EV"), QStringLiteral("After check IP EQR")};
        for (const QString& name : names) {
            int section = -1;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->model()->headerData(c, Qt::Horizontal).toString() == name) {
                    section = c;
                }
            }
            QVERIFY2(section >= 0, qPrintable(name));
            QList<Qt::SortOrder> orders;
            for (int click = 0; click < 2; ++click) {
                clickHeader(view, section);
                QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), section);
                orders.append(view->horizontalHeader()->sortIndicatorOrder());
                const bool ascending = orders.back() == Qt::AscendingOrder;
                // The order the column's own figures give, with a missing figure lowest.
                QList<FlopReportRow> rows = report.flops;
                const auto key = [&](const FlopReportRow& row) {
                    if (section == 0) {
                        return 0.0;
                    }
                    return columns[section - 1].value(row).value_or(-1e300);
                };
                std::stable_sort(rows.begin(), rows.end(),
                                 [&](const FlopReportRow& a, const FlopReportRow& b) {
                                     if (section == 0) {
                                         return ascending ? a.flop < b.flop : b.flop < a.flop;
                                     }
                                     return ascending ? key(a) < key(b) : key(b) < key(a);
                                 });
                const QStringList shown = shownFlops(view);
                QStringList charted;
                for (const ReportFrequencyChart::Bar& bar : page_->flopChart()->bars()) {
                    charted.append(bar.label);
                }
                QCOMPARE(charted, shown);
                for (int row = 0; row < rows.size(); ++row) {
                    // Rows with equal figures may stand in either order; their figures must agree.
                    const FlopReportRow* shownRow = nullptr;
                    for (const FlopReportRow& candidate : report.flops) {
                        if (candidate.flop == shown[row]) {
                            shownRow = &candidate;
                        }
                    }
                    QVERIFY(shownRow != nullptr);
                    if (section == 0) {
                        QCOMPARE(shownRow->flop, rows[row].flop);
                    } else {
                        QCOMPARE(key(*shownRow), key(rows[row]));
                    }
                }
            }
            // The second click turns the order round.
            QVERIFY2(orders[0] != orders[1], qPrintable(name));
        }
    }

    void theDimensionChooserShowsThatDimensionsGroups() {
        openListedSituation();
        const SituationReport& report = *page_->report();
        QComboBox* chooser = page_->dimensionBox();
        QCOMPARE(chooser->count(), static_cast<int>(flopGroupDimensions().size()));
        for (int d = 0; d < flopGroupDimensions().size(); ++d) {
            const QString dimension = flopGroupDimensions()[d];
            chooser->setCurrentIndex(chooser->findData(dimension));
            // The flops of each group, counted from the flops' own groups.
            std::map<QString, int> expected;
            for (const FlopReportRow& row : report.flops) {
                expected[flopGroups(row.board)[d].group] += 1;
            }
            QAbstractItemModel* shown = page_->groupTable()->model();
            std::map<QString, int> counted;
            for (int row = 0; row < shown->rowCount(); ++row) {
                counted[shown->index(row, 0).data().toString()] = shown->index(row, 1).data().toInt();
            }
            QCOMPARE(counted, expected);
        }
    }

    void tablesExportAsCsvChartsAsPngAndABadPathIsTold() {
        openListedSituation();
        const SituationReport& report = *page_->report();
        const qsizetype groups = reportGroupRows(report).size();
        QTemporaryDir out;
        struct Case {
            QString fileName;
            void (ReportPage::*exportIt)();
            std::function<void(const QString& path)> check;
        };
        const auto csv = [](const QString& expected, qsizetype rows) {
            return [=](const QString& path) {
                const QString written = readFile(path);
                QCOMPARE(written, expected);
                // A header and one line per flop or group, each ended by CR LF.
                QCOMPARE(written.count(QStringLiteral("\r\n")), 1 + rows);
            };
        };
        const auto png = [](ReportFrequencyChart* chart) {
            return [=](const QString& path) {
                const QImage image(path);
                QVERIFY(!image.isNull());
                QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                         chart->grab().toImage().convertToFormat(QImage::Format_ARGB32));
            };
        };
        QVERIFY(!page_->groupChart()->bars().isEmpty());
        QCOMPARE(page_->flopChart()->actions(), report.rootActions);
        const QList<Case> cases = {
            {"flops.csv", &ReportPage::exportFlopTable, csv(flopTableCsv(report), kFlops.size())},
            {"groups.csv", &ReportPage::exportGroupTable, csv(groupTableCsv(report), groups)},
            {"flops.png", &ReportPage::exportFlopChart, png(page_->flopChart())},
            {"groups.png", &ReportPage::exportGroupChart, png(page_->groupChart())},
        };
        for (const Case& c : cases) {
            const QString path = out.filePath(c.fileName);
            QString suggested;
            ReportPage::savePathPicker() = [&](QWidget*, const QString& name) {
                suggested = name;
                return path;
            };
            (page_->*c.exportIt)();
            QCOMPARE(suggested, c.fileName);
            c.check(path);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(page_->statusLabel()->text().contains(path));

            const QString bad = out.filePath(QStringLiteral("no/such/folder/") + c.fileName);
            ReportPage::savePathPicker() = [&](QWidget*, const QString&) { return bad; };
            (page_->*c.exportIt)();
            QVERIFY2(page_->statusLabel()->text().startsWith(QStringLiteral("Cannot save to ") + bad + ": "),
                     qPrintable(page_->statusLabel()->text()));
            QVERIFY(!QFile::exists(bad));
        }
    }

  private:
    void openListedSituation() {
        QComboBox* box = page_->situationBox();
        const int item = box->findText(kSituation);
        QVERIFY(item >= 0);
        box->setCurrentIndex(item);
        QSignalSpy shown(page_, &ReportPage::reportShown);
        emit box->activated(item);
        QVERIFY(page_->isReading());
        QVERIFY(!shown.isEmpty() || shown.wait(120000));
        QVERIFY(page_->report().has_value());
    }

    std::unique_ptr<TempProfile> profile_;
    std::unique_ptr<QMainWindow> window_;
    ReportPage* page_ = nullptr;
    QString folder_;
};

QTEST_MAIN(ReportScreenTest)
#include "report_screen_test.moc"
