// The reports page over a situation folder of real solution files, solved coarsely into the cache root of a
// temporary profile: the folder is listed and read, damaged files are named, a header click sorts the flops
// by that column and the chart follows that order, the dimension chooser shows its groups, and the tables
// export as CSV and the charts as PNG; the command line's report over the same folder holds the page's
// figures; a double-clicked flop opens on the analysis page of the real shell, walkable.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>

#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "action_line_bar.h"
#include "bridge_generated.h"
#include "home_page.h"
#include "model/DetailTableRows.h"
#include "model/PresolvedFlop.h"
#include "model/RangeCardFrequency.h"
#include "model/TabData.h"
#include "native.h"
#include "poker_hand.h"
#include "quintor_page.h"
#include "strategy_cells.h"
#include "strategy_views.h"
#include "uis/SnackMessages.h"
#include "model/FlopStudyGroups.h"
#include "model/ReportCsv.h"
#include "report_chart.h"
#include "report_fixture.h"
#include "report_page.h"
#include "report_tables.h"
#include "widget_test_support.h"

namespace {

// This one string is both the folder below the cache root and the text looked up in the page's
// situation box, so the page has to list folders by their path relative to that root.
const QString kSituation = QStringLiteral("subsets/max6_20bb_cash_ip_bu");
// initTestCase solves these same four flops by name, so the two lists must change together. They
// differ on purpose in ways the tests use: three, two and one suits, and one paired board.
const QStringList kFlops = {"AsKhQd", "7c6c5d", "8h8d2s", "KsTs4s"};
// Named like a solved flop and lying in the same folder, so only its content keeps it out of the
// report.
const QString kDamaged = QStringLiteral("9h5c2d.bin");

// The file is read without text translation, so CR LF line ends stay as written and can be
// counted. A file that cannot be opened yields a marker text, which then appears in the failed
// comparison.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<unreadable>");
}

// The flops in the order the table shows them.
QStringList shownFlops(QTableView* view) {
    QStringList flops;
    // Goes through the view's own model, so row numbers here match what the table displays after
    // sorting or filtering. Column 0 holds the flop's name.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        flops.append(view->model()->index(row, 0).data().toString());
    }
    return flops;
}

// Clicks the header of a column as a user would.
void clickHeader(QTableView* view, int section) {
    QHeaderView* header = view->horizontalHeader();
    // The section's position is relative to the header's viewport and shifts with horizontal
    // scrolling, so the scroll has to be done and processed before the point is worked out.
    // Otherwise the click on a column further right could fall outside the viewport.
    view->scrollTo(view->model()->index(0, section));
    QCoreApplication::processEvents();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The ranges beside a solution file, as a presolve writes them (those the fixture solves with).
void writeRangeFile(const QString& solutionPath) {
    // The suffix is appended to the whole file name, extension included, so the range file of a
    // flop begins with "7c6c5d.bin".
    QFile file(solutionPath + QLatin1String(PresolvedFlop::kRangeFileSuffix));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The in-position range goes first and the out-of-position range second; swapping them would
    // give each player the other's range.
    file.write(PresolvedFlop::formatPresolvedRangeText(
                   RangeCardFrequency::createCardPairsFromStr(QString::fromLatin1(kIpRange)),
                   RangeCardFrequency::createCardPairsFromStr(QString::fromLatin1(kOopRange)))
                   .toUtf8());
}

// The report's figures of the position the solver stands at.
ReportNode figuresHere(const Solver& solver, int actor) {
    // Reads the solver where it stands and does not move it, so the caller must first walk to the
    // wanted decision. The tests pass actor 0 for the root, where the big blind acts, and 1 after
    // its check, where the button acts. Each wait runs the event loop until the asynchronous call
    // has finished.
    Natives& natives = apis();
    const QStringList actions = QCoro::waitFor(natives.getCurrentActions(solver.solverData()));
    const GameResultsResponse result = QCoro::waitFor(natives.getGameResult(solver.solverData()));
    return reportNode(actions, result, actor, solver.bigBlind());
}

// The row of the flop in the table's order, -1 when it is not shown.
int rowOfFlop(QTableView* view, const QString& flop) {
    return static_cast<int>(shownFlops(view).indexOf(flop));
}

void doubleClickRow(QTableView* view, int row) {
    const QModelIndex cell = view->model()->index(row, 1);
    // visualRect gives a point inside the viewport only for a row that is scrolled into view, so
    // this comes before the point is taken.
    view->scrollTo(cell);
    QCoreApplication::processEvents();
    // As the platform reports one: a click, then a second press that comes as a double click.
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The application's main window with its shell, shown.
struct ShellWindow {
    QMainWindow window;
    MyHomePage* home;

    ShellWindow() {
        window.resize(1400, 900);
        home = (new MyApp(&window))->homePage();
        window.show();
        // The tests click at positions taken from the laid-out widgets, so the window has to be on
        // screen before they go on.
        QTest::qWaitForWindowExposed(&window);
    }
};

}  // namespace

// Qt Test runs initTestCase once, then each test slot in the order of declaration with init before
// it and cleanup after it. The solved folder is shared by all tests, while the window and page are
// new for each. A file that one test adds to the folder is still there for the tests after it.
class ReportScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Must come before anything that touches the cache, because the profile sets the working
        // directory on which the cache root depends.
        profile_ = std::make_unique<TempProfile>();
        // The default cache root is "flopcache" in the working directory, which the profile set.
        folder_ = QDir(profile_->path()).filePath(QStringLiteral("flopcache/") + kSituation);
        QVERIFY(QDir().mkpath(folder_));
        solveInto(folder_, "AsKhQd", "33%,75%");
        solveInto(folder_, "7c6c5d", "33%,75%");
        solveInto(folder_, "8h8d2s", "33%,75%");
        // Solved with another bet size than the three flops above, so the report has to bring
        // together files that were not all solved with the same sizes.
        solveInto(folder_, "KsTs4s", "50%");
        // The file is closed, and its text written out, when this local object goes out of scope
        // at the end of the function.
        QFile damaged(QDir(folder_).filePath(kDamaged));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a solution");
    }

    void init() {
        window_ = std::make_unique<QMainWindow>();
        window_->resize(1400, 900);
        page_ = new ReportPage(window_.get());
        // The window takes ownership of the page here, so resetting window_ in cleanup deletes the
        // page as well.
        window_->setCentralWidget(page_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The box may fill only after the page is shown, so the test waits up to 10 seconds for a
        // first entry before it looks for the situation.
        QVERIFY(QTest::qWaitFor([&] { return page_->situationBox()->count() > 0; }, 10000));
    }

    void cleanup() {
        window_.reset();
        // The pickers are shared by all pages and outlive a test, while the lambdas put into them
        // capture that test's locals by reference. Clearing them keeps a later test from calling
        // into a finished one; Qt Test runs cleanup after a failed test too.
        ReportPage::folderPicker() = nullptr;
        ReportPage::savePathPicker() = nullptr;
    }

    void theDrawerOffersThePage() {
        QMainWindow window;
        auto* root = new MyApp(&window);
        window.show();
        MyHomePage* home = root->homePage();
        // Reports is expected as the last entry of the page list. Later tests reach it by the
        // literal index 3, so adding or moving a page affects them as well.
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
        // Both lists are sorted because this test is about which flops were read, not about the
        // order in which the table shows them.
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
            // This subfolder is never created, so choosing it must fail with a reason.
            return QDir(folder_).filePath(QStringLiteral("missing"));
        };
        // The spy is made before the folder is chosen, so a signal sent during the call itself is
        // counted.
        QSignalSpy shown(page_, &ReportPage::reportShown);
        page_->chooseFolder();
        // The count is looked at first: if the signal has already come, wait() would wait for
        // another one and time out. The signal is expected for a failed read as well as for a good
        // one.
        QVERIFY(!shown.isEmpty() || shown.wait(10000));
        QVERIFY2(page_->statusLabel()->text().startsWith(
                     QStringLiteral("The report cannot be made: no such folder")),
                 qPrintable(page_->statusLabel()->text()));
        QCOMPARE(page_->flopModel()->rowCount(), static_cast<int>(kFlops.size()));
    }

    void aHeaderClickSortsTheFlopsByThatColumn() {
        openListedSituation();
        const SituationReport& report = *page_->report();
        // Section 0 of the table is the flop itself and has no entry here, so section n belongs to
        // columns[n - 1]; section 3, for example, is columns[2].
        const QList<ReportColumn> columns = reportColumns(report);
        QTableView* view = page_->flopTable();
        // The flop, an action's frequency, an EV, the EQR after a check (a flop without a check there has
        // none).
        const QStringList names = {QStringLiteral("Flop"), QStringLiteral("Root Check"),
                                   QStringLiteral("Root OOP EV"), QStringLiteral("After check IP EQR")};
        for (const QString& name : names) {
            int section = -1;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                // The column is found by its header text, as its position depends on which actions
                // the report holds.
                if (view->model()->headerData(c, Qt::Horizontal).toString() == name) {
                    section = c;
                }
            }
            QVERIFY2(section >= 0, qPrintable(name));
            QList<Qt::SortOrder> orders;
            // Two clicks cover both directions. The test does not assume which comes first but
            // reads it from the sort indicator after each click.
            for (int click = 0; click < 2; ++click) {
                clickHeader(view, section);
                QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), section);
                orders.append(view->horizontalHeader()->sortIndicatorOrder());
                const bool ascending = orders.back() == Qt::AscendingOrder;
                // The order the column's own figures give, with a missing figure lowest.
                QList<FlopReportRow> rows = report.flops;
                // The figure by which a row is ranked. The flop column is compared by name
                // instead, so its key is a constant that is not used for the order.
                const auto key = [&](const FlopReportRow& row) {
                    if (section == 0) {
                        return 0.0;
                    }
                    // A flop without this figure ranks below every real one, so it stands first
                    // when ascending and last when descending.
                    return columns[section - 1].value(row).value_or(-1e300);
                };
                std::stable_sort(rows.begin(), rows.end(),
                                 [&](const FlopReportRow& a, const FlopReportRow& b) {
                                     if (section == 0) {
                                         return ascending ? a.flop < b.flop : b.flop < a.flop;
                                     }
                                     // Descending swaps the operands rather than negating the
                                     // result. Negating would make equal rows each come before the
                                     // other, which std::stable_sort does not allow.
                                     return ascending ? key(a) < key(b) : key(b) < key(a);
                                 });
                const QStringList shown = shownFlops(view);
                QStringList charted;
                for (const ReportFrequencyChart::Bar& bar : page_->flopChart()->bars()) {
                    charted.append(bar.label);
                }
                // The bars must stand in the table's order after each click, so the chart is held
                // against the table and the table against the figures below.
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
                        // Compares figures rank by rank, not flops. With 0.2, 0.5 and 0.5, the
                        // last two flops may change places, since both ranks still hold 0.5.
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
        // The same index d picks the dimension here and the flop's entry in flopGroups below, so
        // both lists must keep the same order.
        for (int d = 0; d < flopGroupDimensions().size(); ++d) {
            const QString dimension = flopGroupDimensions()[d];
            // The dimension's name is looked up in the item's data, not in its visible text.
            // Setting the index from code must be enough to make the page regroup.
            chooser->setCurrentIndex(chooser->findData(dimension));
            // The flops of each group, counted from the flops' own groups.
            std::map<QString, int> expected;
            for (const FlopReportRow& row : report.flops) {
                expected[flopGroups(row.board)[d].group] += 1;
            }
            // Fetched anew for each dimension, after the chooser has changed. Column 0 is the
            // group and column 1 its number of flops.
            QAbstractItemModel* shown = page_->groupTable()->model();
            std::map<QString, int> counted;
            for (int row = 0; row < shown->rowCount(); ++row) {
                counted[shown->index(row, 0).data().toString()] = shown->index(row, 1).data().toInt();
            }
            // Maps compare by key, so the order of the group rows does not matter, but a missing
            // group, an extra one or a wrong count fails.
            QCOMPARE(counted, expected);
        }
    }

    void aClickedGroupListsOnlyItsFlopsAndASecondClickAllAgain() {
        openListedSituation();
        const SituationReport& report = *page_->report();
        // The position of this dimension in the list, which also selects the matching entry of
        // flopGroups for a board.
        const auto suits = flopGroupDimensions().indexOf(QStringLiteral("Suits"));
        page_->dimensionBox()->setCurrentIndex(page_->dimensionBox()->findData(QStringLiteral("Suits")));
        QTableView* groups = page_->groupTable();
        // AsKhQd and 8h8d2s hold three suits, 7c6c5d two and KsTs4s one, so the four flops fall
        // into three groups.
        QCOMPARE(groups->model()->rowCount(), 3);
        const auto clickGroup = [&](int row) {
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                              groups->visualRect(groups->model()->index(row, 1)).center());
            // Two clicks in a row are not taken for a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        };
        for (int row = 0; row < groups->model()->rowCount(); ++row) {
            const QString group = groups->model()->index(row, 0).data().toString();
            clickGroup(row);
            QCOMPARE(page_->shownGroup(), group);
            QStringList expected;
            for (const FlopReportRow& flop : report.flops) {
                if (flopGroups(flop.board)[suits].group == group) {
                    expected.append(flop.flop);
                }
            }
            QStringList shown = shownFlops(page_->flopTable());
            QStringList charted;
            for (const ReportFrequencyChart::Bar& bar : page_->flopChart()->bars()) {
                charted.append(bar.label);
            }
            // Has to stand before the sort below, while the list still has the table's order,
            // because the chart must follow the filtered table row by row.
            QCOMPARE(charted, shown);
            shown.sort();
            expected.sort();
            QCOMPARE(shown, expected);
            // The group's own count must equal the number of flops listed for it, here while the
            // filter is on.
            QCOMPARE(groups->model()->index(row, 1).data().toInt(), static_cast<int>(expected.size()));

            clickGroup(row);
            // An empty group name means that no filter is set.
            QVERIFY(page_->shownGroup().isEmpty());
            QCOMPARE(page_->flopTable()->model()->rowCount(), static_cast<int>(kFlops.size()));
        }
        // Another dimension lists every flop again.
        clickGroup(0);
        // One group is left chosen on purpose, so the change of dimension below has a filter to
        // drop. Each group holds fewer than the four flops.
        QVERIFY(page_->flopTable()->model()->rowCount() < kFlops.size());
        page_->dimensionBox()->setCurrentIndex(page_->dimensionBox()->findData(QStringLiteral("Pairing")));
        QCOMPARE(page_->flopTable()->model()->rowCount(), static_cast<int>(kFlops.size()));
    }

    void tablesExportAsCsvChartsAsPngAndABadPathIsTold() {
        openListedSituation();
        const SituationReport& report = *page_->report();
        const qsizetype groups = reportGroupRows(report).size();
        QTemporaryDir out;
        // One export: the file name the page should suggest, the page's method that writes it, and
        // a check of the written file.
        struct Case {
            QString fileName;
            void (ReportPage::*exportIt)();
            std::function<void(const QString& path)> check;
        };
        const auto csv = [](const QString& expected, qsizetype rows) {
            // Captures by copy, because the returned check runs after csv has ended and its
            // parameters are gone.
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
                // The written picture must equal the chart as it is drawn now, pixel by pixel.
                // Both are brought to one format first, because a loaded PNG may come in another
                // format than a grabbed widget.
                QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                         chart->grab().toImage().convertToFormat(QImage::Format_ARGB32));
            };
        };
        // An empty chart would make its picture comparison below pass without showing anything.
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
            // Stands in for the file dialog: it records the name the page suggests and answers
            // with this case's path.
            ReportPage::savePathPicker() = [&](QWidget*, const QString& name) {
                suggested = name;
                return path;
            };
            (page_->*c.exportIt)();
            QCOMPARE(suggested, c.fileName);
            c.check(path);
            // A failed QVERIFY or QCOMPARE inside the check returns only from that lambda, so the
            // test has to ask whether it failed and stop by itself.
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(page_->statusLabel()->text().contains(path));

            // The parent folders do not exist, so the file cannot be created there. The status
            // must then name the path, with the reason after the colon.
            const QString bad = out.filePath(QStringLiteral("no/such/folder/") + c.fileName);
            ReportPage::savePathPicker() = [&](QWidget*, const QString&) { return bad; };
            (page_->*c.exportIt)();
            QVERIFY2(page_->statusLabel()->text().startsWith(QStringLiteral("Cannot save to ") + bad + ": "),
                     qPrintable(page_->statusLabel()->text()));
            QVERIFY(!QFile::exists(bad));
        }
    }

    void theCommandLineReportOfTheFolderEqualsThePage() {
        openListedSituation();
        QTemporaryDir out;
        const QString pageFlops = out.filePath(QStringLiteral("page_flops.csv"));
        const QString pageGroups = out.filePath(QStringLiteral("page_groups.csv"));
        for (const auto& [path, exportIt] : {std::pair{pageFlops, &ReportPage::exportFlopTable},
                                             std::pair{pageGroups, &ReportPage::exportGroupTable}}) {
            // The init-capture copies the path. Before C++20 a structured binding cannot be
            // captured by its plain name, and a reference would refer to a variable of this loop
            // pass only.
            ReportPage::savePathPicker() = [path = path](QWidget*, const QString&) { return path; };
            (page_->*exportIt)();
        }
        QProcess tool;
        // The macro expands to a string literal, set by the build, that names the command-line
        // tool. It gets the very folder the page has read.
        tool.start(QStringLiteral(QUINTOR_PRESOLVE_TOOL),
                   {QStringLiteral("report"), folder_, QStringLiteral("--csv"), out.filePath(QStringLiteral("cli_flops.csv")),
                    QStringLiteral("--groups-csv"), out.filePath(QStringLiteral("cli_groups.csv"))});
        QVERIFY(tool.waitForFinished(120000));
        // Both output channels are joined, so the checks below do not depend on which one the tool
        // uses for a message.
        const QString printed = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        // The damaged file is left out there too, which the exit code tells.
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(printed.contains(QStringLiteral("4 solved flops")), qPrintable(printed));
        QVERIFY2(printed.contains(kDamaged), qPrintable(printed));
        const QString flops = readFile(pageFlops);
        // Makes sure that the page's file really holds a header and four rows before it serves as
        // the expected value for the tool's.
        QVERIFY(flops.count(QStringLiteral("\r\n")) == 1 + kFlops.size());
        QCOMPARE(readFile(out.filePath(QStringLiteral("cli_flops.csv"))), flops);
        QCOMPARE(readFile(out.filePath(QStringLiteral("cli_groups.csv"))), readFile(pageGroups));
    }

    void aDoubleClickedFlopOpensOnTheAnalysisPageWalkable() {
        const QString flop = QStringLiteral("7c6c5d");
        // Puts the ranges beside the solution before the flop is opened. The file stays in the
        // shared folder after this test.
        writeRangeFile(QDir(folder_).filePath(flop + ".bin"));
        ShellWindow shell;
        MyHomePage* home = shell.home;
        // The analysis tab starts elsewhere: 100 BB, the hero under the gun.
        home->_onItemTapped(3);
        auto* page = qobject_cast<ReportPage*>(home->currentPage());
        QVERIFY(page != nullptr);
        QVERIFY(page->flopTable()->toolTip().contains(QStringLiteral("Double-click")));
        QVERIFY(QTest::qWaitFor([&] { return page->situationBox()->count() > 0; }, 10000));
        // The shell has a report page of its own, so it is passed in; page_ belongs to the other
        // window that init made.
        openListedSituation(page);
        // A failed check in the helper returns only from the helper. Without this stop, the code
        // below would read a report that may not be there.
        if (QTest::currentTestFailed()) {
            return;
        }
        // Points into the page's report and is used to the end of the test, so no other report may
        // be read on this page meanwhile.
        const FlopReportRow* row = nullptr;
        for (const FlopReportRow& candidate : page->report()->flops) {
            if (candidate.flop == flop) {
                row = &candidate;
            }
        }
        QVERIFY(row != nullptr && row->afterCheck.has_value());

        // A single click only selects the row.
        const int shownRow = rowOfFlop(page->flopTable(), flop);
        QTest::mouseClick(page->flopTable()->viewport(), Qt::LeftButton, {},
                          page->flopTable()->visualRect(page->flopTable()->model()->index(shownRow, 1)).center());
        // Keeps the next click from counting as part of this one, and gives a page change wrongly
        // set off by a single click time to show before the index is checked.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QCOMPARE(home->selectedIndex(), 3);
        doubleClickRow(page->flopTable(), shownRow);
        QVERIFY(QTest::qWaitFor([&] { return home->selectedIndex() == 0; }));
        auto* analysis = qobject_cast<QuintorPage*>(home->currentPage());
        QVERIFY(analysis != nullptr);
        QuintorTabView* view = analysis->currentTabView();
        const std::shared_ptr<TabData> tab = view->tab();
        // The flop is loaded asynchronously, so the test waits until the tab uses the presolved
        // flop, counts as solved and has an active postflop node. The checks below rely on all
        // three.
        QVERIFY(QTest::qWaitFor(
            [&] { return tab->usePresolvedFlop() && tab->isSolved() && tab->activePostflopNode() != nullptr; }, 60000));

        // The situation's table and line: 6 seats, cash, 20 BB; the button raised and the big blind called.
        QCOMPARE(tab->maxPlayerCount(), 6);
        QVERIFY(tab->matchType() == MatchType::Cash);
        QCOMPARE(tab->maxBB(), 20);
        QVERIFY(view->bar()->logic()->preflopLineIs(TablePosition::BU, false));
        // The strategy must come from the file, so the tab must not have started a solve of its
        // own.
        QVERIFY(tab->directSolverProxy() == nullptr);
        // The board, on the tab and on the action-line bar.
        QVERIFY(tab->flopCards() == CardItem::parseCardItems(flop));
        const ActionBarContent content = view->bar()->logic()->content();
        QVERIFY(content.flopBlock.has_value());
        // The bar's block holds optional cards, so the parsed ones are wrapped in the same type to
        // compare the lists directly.
        QList<std::optional<CardItem>> shownCards;
        for (const CardItem& card : CardItem::parseCardItems(flop)) {
            shownCards.append(card);
        }
        QVERIFY(content.flopBlock->cards == shownCards);
        QVERIFY(content.similarFlopBlock.has_value() && content.similarFlopBlock->useChecked);

        // The root strategy shown is the file's, with the report's figures; the grid shows the big blind's.
        QVERIFY(tab->activePostflopNode()->pos == TablePosition::BB);
        // This same solver is read again after the check below, so it has to follow the tab when
        // the line is walked.
        const std::shared_ptr<Solver> solver = tab->getSolver();
        const ReportNode shownRoot = figuresHere(*solver, 0);
        QCOMPARE(shownRoot.actions, row->root.actions);
        QCOMPARE(shownRoot.frequencies, row->root.frequencies);
        QCOMPARE(shownRoot.oop.ev, row->root.oop.ev);
        const RangeDetails expected = QCoro::waitFor(solver->getCurrentActionFrequencyOfPos(TablePosition::BB));
        QVERIFY(!expected.empty());
        QVERIFY(tab->activeNodeDetails().has_value());
        // Each class of the big blind's range shows its figures and mix in the grid (once the page has
        // redrawn), by the grid's own rule for a mix.
        const auto gridShowsStrategy = [&] {
            int withStrategy = 0;
            for (const PokerHandCard& cell : view->postflopView()->grid()->cells()) {
                // A hand outside the range gives no detail, and its cell is passed over without a
                // check.
                if (const RangeActionDetail* detail = expected.find(cell.hand.hand)) {
                    const QStringList tip = cell.tooltip.value_or(QString()).split(u'\n');
                    // The size is tested first, so that tip[3] is read only when there are six
                    // lines. A cell without a tooltip splits into a single empty line and counts
                    // as not yet redrawn.
                    if (tip.size() != 6 || tip[3] != QStringLiteral("EV ") + formatDetailNumber(detail->ev) ||
                        tip.back() != checkedCardFrequency(detail->cardFrequency, false).tooltip()) {
                        return false;
                    }
                    ++withStrategy;
                }
            }
            // Counting the matches also catches a class of the range that has no cell in the grid,
            // which the loop alone would not notice.
            return withStrategy == static_cast<int>(expected.size());
        };
        QVERIFY(QTest::qWaitFor(gridShowsStrategy, 5000));

        // Walkable: the big blind checks, and the button's decision is the report's one after the check.
        const auto first = std::dynamic_pointer_cast<PostFlopActionNode>(view->bar()->logic()->flopCollection()->head());
        QVERIFY(first != nullptr);
        view->bar()->logic()->content();
        QString check;
        for (const QString& action : first->actions) {
            // The action is found by its beginning, and its full text is kept because the click
            // below takes the whole string.
            if (action.startsWith(QStringLiteral("Check"))) {
                check = action;
            }
        }
        QVERIFY(!check.isEmpty());
        QCoro::waitFor(first->_onClickAt(check));
        QVERIFY(QTest::qWaitFor([&] {
            return tab->activePostflopNode() != nullptr && tab->activePostflopNode()->pos == TablePosition::BU;
        }));
        // Actor 1 is the button, which now decides. The figures are compared with the report's
        // entry for the position after the check.
        const ReportNode afterCheck = figuresHere(*solver, 1);
        QCOMPARE(afterCheck.actions, row->afterCheck->actions);
        QCOMPARE(afterCheck.frequencies, row->afterCheck->frequencies);

        // Unticking "Use presolved flop" turns to the tab's own solve of the flop (which here finds no shipped
        // range for a 20 BB cash table, and says so).
        view->refresh();
        const ActionBarTarget* use = view->bar()->target(QStringLiteral("similar:use"));
        QVERIFY(use != nullptr);
        // The target is a rectangle on the bar's canvas, not a widget of its own, so the click is
        // sent to the canvas at the rectangle's centre.
        QTest::mouseClick(view->bar()->canvas(), Qt::LeftButton, {}, use->rect.center().toPoint());
        // Either a running solve or a recorded failure shows that the tab has turned to its own
        // solve, so both end the wait.
        QVERIFY(QTest::qWaitFor(
            [&] { return !tab->usePresolvedFlop() && (tab->directSolverProxy() || tab->directSolveFailure()); }, 10000));
        QVERIFY(tab->flopCards() == CardItem::parseCardItems(flop));
    }

    void aFlopOutsideASituationFolderIsRefusedWithItsReason() {
        QTemporaryDir elsewhere;
        const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("loose/AsKhQd.bin"));
        // QFile::copy does not create folders, so "loose" has to exist before the copy.
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        // A copy of a good solution, so the report reads it without trouble and only the folder's
        // name can be the ground for the refusal.
        QVERIFY(QFile::copy(QDir(folder_).filePath(QStringLiteral("AsKhQd.bin")), copy));
        ShellWindow shell;
        MyHomePage* home = shell.home;
        home->_onItemTapped(3);
        auto* page = qobject_cast<ReportPage*>(home->currentPage());
        ReportPage::folderPicker() = [&](QWidget*) { return QFileInfo(copy).path(); };
        QSignalSpy shown(page, &ReportPage::reportShown);
        page->chooseFolder();
        QVERIFY(!shown.isEmpty() || shown.wait(60000));
        QCOMPARE(page->flopModel()->rowCount(), 1);
        doubleClickRow(page->flopTable(), 0);
        // The shell turns to the analysis page even though the flop is refused, and the reason is
        // shown there.
        QVERIFY(QTest::qWaitFor([&] { return home->selectedIndex() == 0; }));
        SnackBar* bar = SnackBar::of(&shell.window);
        QVERIFY(QTest::qWaitFor([&] { return !bar->currentText().isEmpty(); }));
        QCOMPARE(bar->currentText(),
                 QStringLiteral("Cannot open the flop: the folder loose is not named as a situation of the flop "
                                "cache, so its table and preflop line are unknown"));
        const std::shared_ptr<TabData> tab = qobject_cast<QuintorPage*>(home->currentPage())->currentTabView()->tab();
        // The refused flop must leave the tab as it started: before the flop, without board cards
        // and at 100 BB.
        QVERIFY(tab->stage == TableStage::Preflop);
        QVERIFY(tab->flopCards().isEmpty());
        QCOMPARE(tab->maxBB(), 100);
    }

  private:
    void openListedSituation() { openListedSituation(page_); }

    // Opens the prepared situation and returns once its report is shown. The page is a parameter
    // so that the shell's own page can be used too. The checks in here end only this function, so
    // a caller that goes on to use the report should test for failure first.
    static void openListedSituation(ReportPage* page) {
        QComboBox* box = page->situationBox();
        const int item = box->findText(kSituation);
        QVERIFY(item >= 0);
        box->setCurrentIndex(item);
        QSignalSpy shown(page, &ReportPage::reportShown);
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand after the index is set.
        emit box->activated(item);
        // Reading must have begun but not ended when the signal returns: the page reads in the
        // background and reports the end through reportShown.
        QVERIFY(page->isReading());
        QVERIFY(!shown.isEmpty() || shown.wait(120000));
        QVERIFY(page->report().has_value());
    }

    // Holds the temporary profile, and with it the solved folder, for the whole run.
    std::unique_ptr<TempProfile> profile_;
    std::unique_ptr<QMainWindow> window_;
    // Owned by window_, so it is valid only between init and cleanup.
    ReportPage* page_ = nullptr;
    QString folder_;
};

// Creates the QApplication that the widgets need and runs the tests. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ReportScreenTest)
#include "report_screen_test.moc"
