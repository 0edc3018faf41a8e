// The analysis page's views without a solve: the table setup row, the tab bar's shortcut, the seat drop list,
// the preflop grid's cells and title, the detail table's columns, and the range builder's controls with their
// messages, over a range library of a few user files in a temporary documents folder.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStringListModel>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

#include "BaseActionNodeCollectionLogic.h"
#include "PreflopRangeActionNotify.h"
#include "action_line_bar.h"
#include "home_page.h"
#include "model/HeroPreflopStrategy.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "model/TabData.h"
#include "poker_hand.h"
#include "postflop_detail_table.h"
#include "quintor_page.h"
#include "range_builder_panel.h"
#include "strategy_cells.h"
#include "strategy_views.h"
#include "table_setup_row.h"
#include "uis/SnackMessages.h"
#include "uis/StrategyColors.h"
#include "widget_test_support.h"

namespace {

// Takes the first entry the parser returns, so the text must name at least one class. A text that
// parses to nothing would call first() on an empty list.
RangeCardPair pairOf(const char* text) {
    return RangeCardPair::listfromStr(QString::fromLatin1(text)).first();
}

// The root is read again on each call, so a path is right only after init has pointed RangePaths
// at this test's temporary folder.
QString userFile(const QString& relative) {
    return QDir(RangePaths::userRangeRootDir()).filePath(relative);
}

// The folder comes first because writing a file does not create missing parents. For a file in
// Cash_50BB_6Max, that directory would have to exist before the write.
void writeUserRange(const QString& relative, const QList<RangeCardFrequency>& records) {
    QDir().mkpath(QFileInfo(userFile(relative)).path());
    writeTextFileAtomically(userFile(relative), formatRangeFileText(records));
}

// What stdout received while job ran.
QString capturedStdout(const std::function<void()>& job) {
    // Text still buffered from before the job has to leave now, or it would be flushed into the
    // temporary file and counted as the job's output.
    std::fflush(stdout);
    QTemporaryFile file;
    file.open();
    // The duplicate keeps the real stdout reachable while descriptor 1 points at the file. Without
    // it the dup2 after the job would have nothing to restore.
    const int saved = dup(fileno(stdout));
    dup2(file.handle(), fileno(stdout));
    job();
    // The job's text may still sit in the stdio buffer. It is flushed while stdout still points at
    // the file, otherwise it would appear on the real stdout after the restore.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    // The file and the redirected descriptor share one offset, which the job's output has moved to
    // the end, so reading needs a seek back to the start.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// Drives the real page in a shown window. QtTest runs init before and cleanup after each test
// slot, so every test starts with a new profile, new folders, a reloaded library and one tab.
// Tests act through clicks, key presses and emitted signals, then read the result from the
// widgets, the tab's strategy or the files on disk. Many effects arrive through the event loop,
// hence the waits between an action and its check.
class AnalysisViewsTest : public QObject {
    Q_OBJECT

  private slots:
    // The order matters: the folders exist before RangePaths points at them, the static library is
    // emptied of the previous test's ranges, and the user files are on disk before the load reads
    // them. The window comes last, so its views are built over a filled library. A failed QVERIFY
    // here makes QtTest skip the test function.
    void init() {
        profile_ = std::make_unique<TempProfile>();
        documents_ = std::make_unique<QTemporaryDir>();
        assets_ = std::make_unique<QTemporaryDir>();
        RangePaths::setDocumentsDir(documents_->path());
        RangePaths::setAssetRoot(assets_->path());
        HeroPreflopStrategy::resetLibrary();
        // UTG's opening range holds a class whose mix adds up to 99, one at 100.005 and one of zeros.
        writeUserRange(QStringLiteral("Cash_100BB_6Max/UTG_RFI.yaml"),
                       {RangeCardFrequency(pairOf("AA"), 100, 0, 0, 0), RangeCardFrequency(pairOf("KK"), 60, 30, 9, 0),
                        RangeCardFrequency(pairOf("QQ"), 50.005, 50, 0, 0), RangeCardFrequency(pairOf("JJ"), 0, 0, 0, 0),
                        RangeCardFrequency(pairOf("AKs"), 40, 10, 50, 0)});
        writeUserRange(QStringLiteral("Cash_100BB_6Max/BB_FaceRFI_from_UTG.yaml"),
                       {RangeCardFrequency(pairOf("AA"), 100, 0, 0, 0)});
        // Runs the event loop until the coroutine has finished. Building the window earlier would
        // let the views read a library that is still loading.
        QCoro::waitFor(HeroPreflopStrategy::initPreflopRanges());
        window_ = std::make_unique<QMainWindow>();
        window_->resize(1280, 720);
        root_ = new MyApp(window_.get());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        page_ = qobject_cast<QuintorPage*>(root_->homePage()->currentPage());
        QVERIFY(page_ != nullptr);
        view_ = page_->currentTabView();
        tab_ = view_->tab();
    }

    // The tab reference goes first, then the window with its views. The short wait lets pending
    // events run while the profile still exists, and only then is the profile removed. The two
    // folders stay until the next init replaces them.
    void cleanup() {
        tab_.reset();
        root_ = nullptr;
        window_.reset();
        QTest::qWait(10);
        profile_.reset();
    }

    void controlTabWithOneTabStaysOnItAndSaysSo() {
        // Only the key press runs inside the capture. QtTest reports on stdout too, so the
        // comparisons stay outside and cannot mix their output into the expected line.
        const QString printed = capturedStdout([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); });
        QCOMPARE(printed, QStringLiteral("tab + ctr,selectidx:0\n"));
        QCOMPARE(page_->state().selectedTabIndex, 0);
        QCOMPARE(page_->tabBar()->currentIndex(), 0);
        QCOMPARE(page_->tabBar()->tabText(0), tab_->getName());
    }

    void theRandomNumberChangesOnItsTimer() {
        QCOMPARE(page_->randomTimer().interval(), 5000);
        QVERIFY(page_->randomTimer().isActive());
        bool changed = false;
        // The timer's five seconds are not waited for; the renewal is called directly. A draw may
        // itself give 50, the value the test takes as the starting one, so up to 20 draws are
        // allowed and the loop stops at the first different number. The range 0 to 99 and the
        // match between widget and state are checked on each draw.
        for (int tick = 0; tick < 20 && !changed; ++tick) {
            page_->renewRandomNumber();
            QTest::qWait(1);
            changed = page_->randomNumber()->value() != 50;
            QVERIFY(page_->state().randomNumber >= 0 && page_->state().randomNumber <= 99);
            QCOMPARE(page_->randomNumber()->value(), page_->state().randomNumber);
        }
        QVERIFY(changed);
    }

    void theSetupRowFollowsTheLibraryAndTheMakingMode() {
        TableSetupRow* row = view_->setupRow();
        const auto entries = [](QComboBox* box) {
            QStringList texts;
            for (int i = 0; i < box->count(); ++i) {
                texts.append(box->itemText(i));
            }
            return texts;
        };
        // The only user files lie in Cash_100BB_6Max, so a single table size and a single depth
        // are offered. The match type is not narrowed in this way: MTT is listed although no file
        // exists for it.
        QCOMPARE(entries(row->playersBox()), QStringList{"6 Max"});
        QCOMPARE(entries(row->stackDepthBox()), QStringList{"100 BB"});
        QCOMPARE(entries(row->matchTypeBox()), (QStringList{"Cash", "MTT"}));
        QCOMPARE(row->seatLines().size(), 2);
        QVERIFY((row->seatLines()[0] == QList<TablePosition>{TablePosition::SB, TablePosition::BB, TablePosition::UTG}));

        view_->preflopDetail()->builderBox()->click();
        QVERIFY(QTest::qWaitFor([&] { return view_->currentDetail() == view_->rangeBuilder(); }));
        QVERIFY(!row->isVisible());
        TableSetupRow* making = view_->rangeBuilder()->setupRow();
        // Making mode has its own setup row, whose choices do not depend on the stored files: both
        // table sizes and 15 depths from 5 to 400 BB, so a range can be made where none exists
        // yet.
        QCOMPARE(entries(making->playersBox()), (QStringList{"6 Max", "9 Max"}));
        QCOMPARE(entries(making->stackDepthBox()).size(), 15);
        QCOMPARE(entries(making->stackDepthBox()).first(), QStringLiteral("5 BB"));
        QCOMPARE(entries(making->stackDepthBox()).last(), QStringLiteral("400 BB"));
    }

    void seatsAndPlayerCountReplaceTheLineAndResetTheSelections() {
        const std::shared_ptr<PreflopRangeActionNotify> maker = PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id);
        TableSetupRow* row = view_->setupRow();
        // The hero's own box: nothing changes.
        maker->selectCard({pairOf("AA")}, false);
        clickSeat(row, TablePosition::UTG);
        QVERIFY(tab_->heroPos() == TablePosition::UTG);
        // Clicking a checked box would normally uncheck it. The row has to keep the hero's box
        // checked, and the selection made just before must survive, since the hero did not change.
        QVERIFY(row->seatBox(TablePosition::UTG)->isChecked());
        QCOMPARE(maker->value().selectedCards().size(), 1);
        // Another seat: the new hero, selections reset.
        clickSeat(row, TablePosition::CO);
        QVERIFY(tab_->heroPos() == TablePosition::CO);
        QVERIFY(row->seatBox(TablePosition::CO)->isChecked());
        QVERIFY(!row->seatBox(TablePosition::UTG)->isChecked());
        QVERIFY(maker->value().selectedCards().isEmpty());

        // 6 to 9 players in making mode: the 9-seat bar and picker, selections reset.
        view_->preflopDetail()->builderBox()->click();
        QVERIFY(QTest::qWaitFor([&] { return view_->currentDetail() == view_->rangeBuilder(); }));
        maker->selectCard({pairOf("KK")}, false);
        QComboBox* players = view_->rangeBuilder()->setupRow()->playersBox();
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice. Tests that pick from such a box therefore set the index and emit the signal
        // themselves.
        players->setCurrentIndex(players->findData(9));
        emit players->activated(players->findData(9));
        QVERIFY(QTest::qWaitFor([&] { return view_->bar()->content().preflopBlocks.size() == 9; }));
        QVERIFY(std::dynamic_pointer_cast<Max9PreflopActionNodeCollectionLogic>(view_->bar()->logic()) != nullptr);
        QVERIFY(maker->value().selectedCards().isEmpty());
        const auto lines = view_->rangeBuilder()->setupRow()->seatLines();
        QCOMPARE(lines.size(), 2);
        // The nine seats are split over two lines as 5 + 4.
        QCOMPARE(lines[0].size(), 5);
        QCOMPARE(lines[1].size(), 4);
    }

    // The list writes the chosen seat into the variable it was given. Leaving out BB gives 9 - 1 =
    // 8 entries, and since copyFrom was BB, refresh has to move it to a seat still on offer, here
    // UTG. The counter ends at 1, so refresh alone did not run the callback; only the activation
    // of CO did.
    void theSeatDropListLeavesOutTheHero() {
        TablePosition copyFrom = TablePosition::BB;
        int chosen = 0;
        SeatDropList list(copyFrom, [&chosen] { ++chosen; });
        list.refresh({TablePosition::BB});
        QCOMPARE(list.count(), 8);
        QVERIFY(copyFrom == TablePosition::UTG);
        QCOMPARE(list.currentText(), QStringLiteral("UTG"));
        emit list.activated(list.findText(QStringLiteral("CO")));
        QVERIFY(copyFrom == TablePosition::CO);
        QCOMPARE(chosen, 1);
    }

    void thePreflopGridDrawsEachClassAsStoredOrAsFold() {
        clickSeat(view_->setupRow(), TablePosition::UTG);
        QVERIFY(QTest::qWaitFor([&] { return tab_->heroPos() == TablePosition::UTG; }));
        const QList<PokerHandCard> cells = heroRangeCells(*tab_);
        // A class that is not found yields the first cell instead of an error, so the list must
        // not be empty and a missing class shows up only as a colour mismatch.
        const auto cellOf = [&cells](const char* cls) {
            for (const PokerHandCard& cell : cells) {
                if (cell.hand.hand == pairOf(cls)) {
                    return cell;
                }
            }
            return cells.first();
        };
        struct Case {
            const char* cls;
            QList<QColor> colors;
        };
        // The colours are listed in the order raise, call, fold, and a share of zero gives no
        // band: QQ with 50.005 and 50 has two bands, AKs with 40, 10 and 50 has three. KK sums to
        // 60 + 30 + 9 = 99 and loses its stored mix altogether, while the excess of 0.005 in QQ is
        // tolerated.
        const Case cases[] = {
            {"AA", {kRaiseColor}},                                            // as stored
            {"KK", {kFoldColorFaceRaise}},                                    // adds up to 99: fold
            {"QQ", {kRaiseColor, kCallOrLimpColor}},                          // 100.005: as stored
            {"JJ", {}},                                                       // all zero: no bands
            {"AKs", {kRaiseColor, kCallOrLimpColor, kFoldColorFaceRaise}},    // three bands off random mode
            {"72o", {kFoldColorFaceRaise}},                                   // in range, no strategy
        };
        for (const Case& entry : cases) {
            QCOMPARE(cellOf(entry.cls).colors, entry.colors);
        }
        QCOMPARE(preflopStageTitle(*tab_), QStringLiteral("Hero range raise first in (RFI)  at :  UTG"));

        // Random mode: the switch stores the flag and the grid draws one colour per class.
        view_->preflopDetail()->randomBox()->click();
        QVERIFY(QTest::qWaitFor([&] { return tab_->showRandom; }));
        QTest::qWait(5);
        const QList<PokerHandCard>& shown = view_->preflopDetail()->grid()->cells();
        // The limit is at most one colour, not exactly one, because a class stored as all zeros,
        // such as JJ, has no band in this mode either.
        QVERIFY(std::all_of(shown.begin(), shown.end(), [](const PokerHandCard& cell) { return cell.colors.size() <= 1; }));
        QVERIFY(view_->preflopDetail()->randomBox()->text().endsWith(QString::number(tab_->randomNumber())));

        // The big blind without a stage has no title.
        clickSeat(view_->setupRow(), TablePosition::BB);
        QVERIFY(QTest::qWaitFor([&] { return tab_->heroPos() == TablePosition::BB; }));
        QCOMPARE(preflopStageTitle(*tab_), QString());
    }

    void actionColumnsOfOneKindShowTheSameValues() {
        PostflopDetailModel model;
        const QList<CardItem> cards = CardItem::parseCardItems(QStringLiteral("AhKh"));
        // The mix holds 60 for raise and 40 for call. The two bet columns share the one raise
        // share, so both show 60.0%, and Check shows the 40.0%. The EVs, by contrast, are looked
        // up per action: Bet:10 has no entry and its cell stays empty.
        CardPairActionDetail hand(CardPairFreq(CardPair(cards[0], cards[1]), 60, 40, 0, 0), 1.25, 0.5, 1.1);
        hand.actionEv.insertOrAssign(QStringLiteral("Check:0"), 1.04);
        hand.actionEv.insertOrAssign(QStringLiteral("Bet:7"), 1.39);
        // The last argument is the pot the bets are measured against: 7 / 20 gives 35% and 10 / 20
        // gives 50%. The 11 columns are 5 fixed ones plus a share and an EV column for each of the
        // 3 actions.
        model.setRows({hand}, {"Check:0", "Bet:7", "Bet:10"}, 20);
        QCOMPARE(model.columnCount(), 11);
        const QStringList titles = {"Check", "EV", "Bet 35%", "EV", "Bet 50%", "EV"};
        const QStringList cells = {"40.0%", "1.0", "60.0%", "1.4", "60.0%", ""};
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(model.headerData(5 + i, Qt::Horizontal).toString(), titles[i]);
            QCOMPARE(model.cellText(0, 5 + i), cells[i]);
        }
        // Column 8 is 5 + 3, the second EV column. The visible title EV repeats, so the tooltip
        // carries the name of the action it belongs to.
        QCOMPARE(model.headerData(8, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("EV · Bet 35%"));
        QCOMPARE(model.cellText(0, 2), QStringLiteral("50.0%"));
        // 1.25 lies exactly between two steps and is shown as 1.3, so a half is rounded up. A
        // formatter that rounds halves to the even digit would give 1.2.
        QCOMPARE(model.cellText(0, 3), QStringLiteral("1.3"));
        QCOMPARE(model.cellText(0, 0), QStringLiteral("AhKh"));
    }

    void theRangeBuilderSetsClearsAndSavesRanges() {
        RangeBuilderPanel* panel = openBuilder(TablePosition::UTG);
        // Nothing selected: no mode selector, no sliders.
        QVERIFY(!panel->modeBox()->isVisible());
        QVERIFY(panel->visibleSliders().isEmpty());

        // "Set Range": empty text, then a range text.
        panel->setRangeButton()->click();
        QCOMPARE(takeMessages(), QStringList{"Please input range first"});
        QTest::keyClicks(panel->rangeTextField(), QStringLiteral("QQ+,AKs"));
        panel->setRangeButton()->click();
        // QQ+ stands for QQ, KK and AA, and AKs makes 4. The text replaces the range that was
        // loaded from the file instead of adding to it.
        QVERIFY(QTest::qWaitFor([&] { return currentRange().size() == 4; }));
        for (const RangeCardFrequency& record : currentRange()) {
            QCOMPARE(record.raise, 100.0);
        }
        panel->rangeTextField()->setText(QStringLiteral("zz"));
        panel->setRangeButton()->click();
        // An unreadable text gives one message and leaves the range as it was. Taking the messages
        // also empties the bar, so later checks see only their own.
        QCOMPARE(takeMessages().size(), 1);
        QCOMPARE(currentRange().size(), 4);

        // A press selects a class and shows its mix; the raise slider writes the mix into the range.
        QTest::qWait(5);
        PokerHandGrid* grid = panel->grid();
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCenter(grid, pairOf("KK")));
        QVERIFY(QTest::qWaitFor([&] { return panel->modeBox()->isVisible(); }));
        QCOMPARE(panel->visibleSliders(), QList<QSlider*>{panel->slider(RangeSlider::Raise)});
        QCOMPARE(panel->slider(RangeSlider::Raise)->value(), 100);
        panel->slider(RangeSlider::Raise)->setValue(30);
        // The raise slider sets one share and the rest goes to fold: 30 leaves 100 - 30 = 70.
        QVERIFY(QTest::qWaitFor([&] { return recordOf(pairOf("KK")).raise == 30; }));
        QCOMPARE(recordOf(pairOf("KK")).fold, 70.0);
        QCOMPARE(panel->sliderValueText(RangeSlider::Raise), QStringLiteral("30%"));
        // The slider moves in steps of 5: a value between steps lands on the nearest one, an arrow key moves
        // one step.
        panel->slider(RangeSlider::Raise)->setValue(33);
        // 33 is 3 away from 30 and 2 away from 35, so it lands on 35. Both the slider and the
        // stored record must show the snapped value, and the arrow key then goes from 35 to 30.
        QVERIFY(QTest::qWaitFor([&] { return recordOf(pairOf("KK")).raise == 35; }));
        QCOMPARE(panel->slider(RangeSlider::Raise)->value(), 35);
        QCOMPARE(panel->sliderValueText(RangeSlider::Raise), QStringLiteral("35%"));
        QTest::keyClick(panel->slider(RangeSlider::Raise), Qt::Key_Left);
        QVERIFY(QTest::qWaitFor([&] { return recordOf(pairOf("KK")).raise == 30; }));
        // Dragging adds the classes entered.
        QTest::mousePress(grid, Qt::LeftButton, {}, cellCenter(grid, pairOf("AKs")));
        QTest::mouseMove(grid, cellCenter(grid, pairOf("AQs")));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, cellCenter(grid, pairOf("AQs")));
        // The count is 2, not 3: pressing on AKs starts a new selection and drops KK, then the
        // drag adds AQs. This is why the reset below leaves KK at 30 and 70, as the saved file
        // shows later.
        QVERIFY(QTest::qWaitFor([&] { return maker()->value().selectedCards().size() == 2; }));
        panel->resetButton()->click();
        // Reset writes a full fold for the selected classes. AQs was not part of the range text,
        // so this also shows that a record is created for it.
        QVERIFY(QTest::qWaitFor([&] { return recordOf(pairOf("AQs")).fold == 100; }));
        QCOMPARE(recordOf(pairOf("AKs")).fold, 100.0);

        // "Save" writes the user file, read back from disk.
        const QString saved = userFile(QStringLiteral("Cash_100BB_6Max/UTG_RFI.yaml"));
        panel->betSizeField()->setText(QStringLiteral("2.5"));
        QCoro::waitFor(panel->save());
        QCOMPARE(takeMessages(), QStringList{"Save successfully"});
        // Reads the file afresh instead of asking the tab's strategy, which would return the
        // values in memory even if nothing had been written.
        const std::optional<QList<RangeCardFrequency>> onDisk = QCoro::waitFor(HeroPreflopStrategy::loadRangesFromPath(saved));
        QVERIFY(onDisk.has_value());
        QVERIFY(onDisk->contains(RangeCardFrequency(pairOf("KK"), 30, 0, 70, 0)));
        QVERIFY(onDisk->contains(RangeCardFrequency(pairOf("AA"), 100, 0, 0, 0)));
        QCOMPARE(tab_->heroStrategy()->getCurrentPreflopBetSize(), 2.5);
        QVERIFY(panel->tagField()->text().isEmpty());

        // Only folds left: "Failed to save" and the file is gone.
        panel->rangeTextField()->setText(QStringLiteral("AA"));
        panel->setRangeButton()->click();
        // Selects through the notifier instead of a mouse press. Reset works on the selection, so
        // AA has to be selected before it can be turned into a fold.
        maker()->selectCard({pairOf("AA")}, false);
        panel->resetButton()->click();
        QCoro::waitFor(panel->save());
        QCOMPARE(takeMessages(), QStringList{"Failed to save"});
        // The file written by the successful save above must be removed, not left behind with the
        // old range.
        QVERIFY(!QFileInfo::exists(saved));

        // "Clear Current Ranges" empties the range.
        panel->rangeTextField()->setText(QStringLiteral("AA"));
        panel->setRangeButton()->click();
        QCoro::waitFor(panel->clearCurrentRanges());
        QVERIFY(currentRange().isEmpty());
    }

    void theRangeChooserSuggestsAndCopiesOnlyAChosenRange() {
        writeUserRange(QStringLiteral("Cash_100BB_6Max/HJ_RFI.yaml"), RangeCardFrequency::createCardPairsFromStr("22+"));
        RangeBuilderPanel* panel = openBuilder(TablePosition::UTG);
        // The three are the two files from init and the HJ file written just before the builder
        // was opened.
        QVERIFY(QTest::qWaitFor([&] { return panel->rangeList().size() >= 3; }));
        // The query is in lower case and its words are in a different order from the path, so the
        // match can be neither case-sensitive nor a plain prefix.
        QTest::keyClicks(panel->rangeListField(), QStringLiteral("hj_rfi cash"));
        const QStringList suggested = qobject_cast<QStringListModel*>(panel->completer()->model())->stringList();
        QVERIFY(!suggested.isEmpty());
        QVERIFY(suggested.first().contains(QStringLiteral("HJ_RFI")));

        // A name typed by hand, never picked.
        panel->rangeListField()->setText(suggested.first());
        // The field holds exactly the text of a suggestion, yet nothing is copied: the panel goes
        // by a recorded choice, not by what the field says.
        QCoro::waitFor(panel->copyRangeFrom());
        QCOMPARE(takeMessages(), QStringList{"Please select a range to copy"});

        // Picked from the menu: copied.
        QMenu* menu = panel->rangeMenuButton()->menu();
        QAction* entry = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == suggested.first()) {
                entry = action;
            }
        }
        QVERIFY(entry != nullptr);
        // Emitting the signal stands in for a click on the entry and avoids opening the popup
        // menu.
        menu->triggered(entry);
        QCOMPARE(panel->rangeListField()->text(), suggested.first());
        QCoro::waitFor(panel->copyRangeFrom());
        QVERIFY(takeMessages().isEmpty());
        // 22+ covers the pairs from 22 to AA, which are 13 classes.
        QCOMPARE(currentRange().size(), 13);
    }

    void theStackDepthCopyNeverOffersItsOwnDepthAndReportsItsOutcome() {
        RangeBuilderPanel* panel = openBuilder(TablePosition::UTG);
        QComboBox* depths = panel->copyDepthBox();
        // Of the 15 depths the tab's own 100 BB is left out, which leaves 14 targets.
        QCOMPARE(depths->count(), 14);
        QCOMPARE(depths->findData(100), -1);
        depths->setCurrentIndex(depths->findData(50));
        emit depths->activated(depths->findData(50));
        QCoro::waitFor(panel->copyStackDepth());
        QCOMPARE(takeMessages(), QStringList{"Copy successfully"});
        QVERIFY(QFileInfo::exists(userFile(QStringLiteral("Cash_50BB_6Max/UTG_RFI.yaml"))));
        // The button has to be usable again once the copy has ended.
        QVERIFY(panel->copyDepthButton()->isEnabled());

        // From a stack depth without user ranges: the missing folder is named.
        QComboBox* ownDepth = panel->setupRow()->stackDepthBox();
        ownDepth->setCurrentIndex(ownDepth->findData(30));
        emit ownDepth->activated(ownDepth->findData(30));
        QVERIFY(QTest::qWaitFor([&] { return tab_->maxBB() == 30; }));
        QTest::qWait(5);
        // The target list follows the tab's depth: after the change to 30 BB, that depth is the
        // one missing from it.
        QCOMPARE(panel->copyDepthBox()->findData(30), -1);
        QCoro::waitFor(panel->copyStackDepth());
        const QStringList messages = takeMessages();
        QCOMPARE(messages.size(), 1);
        // Only the start of the message is compared; the text after it is left open.
        QVERIFY2(messages[0].startsWith(QStringLiteral("Exception: Empty src directory:")), qPrintable(messages[0]));
    }

    void theCopyFromAnotherSeatNeedsAStageAndASourceRange() {
        RangeBuilderPanel* panel = openBuilder(TablePosition::BB);
        // Before anyone has acted, the big blind has no stage, so there is nothing the button
        // could name or copy.
        QVERIFY(!panel->copySeatButton()->isVisible());
        // UTG opens: the big blind faces it.
        clickBar(TablePosition::UTG, QStringLiteral("Raise"));
        QVERIFY(QTest::qWaitFor([&] { return panel->copySeatButton()->isVisible(); }));
        QCOMPARE(panel->copySeatButton()->text(), QStringLiteral("Copy Current Hero Stage 'FaceRFI' From"));
        QCOMPARE(panel->seatDropList()->count(), 8);
        QCOMPARE(panel->seatDropList()->findText(QStringLiteral("BB")), -1);
        // The current index is not set here. The message below names SB, so the seat comes from
        // the index the signal carries.
        emit panel->seatDropList()->activated(panel->seatDropList()->findText(QStringLiteral("SB")));
        panel->copyFromSeat();
        QCOMPARE(takeMessages(), QStringList{"The range of SB in stage FaceRFI is empty"});
    }

  private:
    // The click lands 8 pixels from the left edge, on the check mark. A check box reacts only over
    // its mark and label, so the centre of a wide box could miss.
    static void clickSeat(TableSetupRow* row, TablePosition seat) {
        QCheckBox* box = row->seatBox(seat);
        QVERIFY(box != nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::qWait(5);
    }

    // The bar paints its buttons on one canvas, so there is no child widget to click; the position
    // comes from the target's rectangle. The first wait lets the bar lay itself out for the
    // current state, otherwise the rectangle could be missing or out of date.
    void clickBar(TablePosition seat, const QString& prefix) {
        QTest::qWait(5);
        const ActionBarTarget* target = view_->bar()->buttonTarget(QStringLiteral("preflop"), seat, prefix);
        QVERIFY2(target != nullptr, "no such button on the bar");
        QTest::mouseClick(view_->bar()->canvas(), Qt::LeftButton, {}, target->rect.center().toPoint());
        QTest::qWait(5);
    }

    // The hero is chosen first because the view's own setup row is hidden once the builder is
    // open. The box is a toggle, so a second call in the same test would close the builder. A
    // failure gives only a warning, as QVERIFY returns without a value and does not fit a function
    // that returns a panel.
    RangeBuilderPanel* openBuilder(TablePosition hero) {
        clickSeat(view_->setupRow(), hero);
        view_->preflopDetail()->builderBox()->click();
        if (!QTest::qWaitFor([&] { return view_->currentDetail() == view_->rangeBuilder(); })) {
            qWarning("the range builder did not open");
        }
        QTest::qWait(5);
        return view_->rangeBuilder();
    }

    std::shared_ptr<PreflopRangeActionNotify> maker() const {
        return PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id);
    }

    // Looks up the range for the tab's present stage and hero, so the result changes with them. A
    // range that does not exist and an empty one both come back as an empty list.
    QList<RangeCardFrequency> currentRange() const {
        const HeroPreflopStrategy& strategy = *tab_->heroStrategy();
        return strategy.getRanges(strategy.stage(), tab_->heroPos(), strategy.vallian()).value_or(QList<RangeCardFrequency>{});
    }

    // A missing record comes back with shares of -1, which no real mix holds, so a check against 0
    // or 100 fails instead of passing by chance.
    RangeCardFrequency recordOf(const RangeCardPair& pair) const {
        const HeroPreflopStrategy& strategy = *tab_->heroStrategy();
        return strategy.getCardFreq(pair, tab_->heroPos(), strategy.stage(), strategy.vallian())
            .value_or(RangeCardFrequency(pair, -1, -1, -1, -1));
    }

    // The fallback lies outside the grid and hits no cell. A default QPoint would not do, since
    // QTest takes it to mean the centre of the widget.
    static QPoint cellCenter(PokerHandGrid* grid, const RangeCardPair& pair) {
        for (int i = 0; i < grid->cells().size(); ++i) {
            if (grid->cells()[i].hand.hand == pair) {
                return grid->cellRect(i).center().toPoint();
            }
        }
        return {-1, -1};
    }

    // The messages of the message bar, in order; the bar is emptied.
    QStringList takeMessages() {
        SnackBar* bar = SnackBar::of(window_.get());
        QStringList texts;
        while (!bar->currentText().isEmpty()) {
            texts.append(bar->currentText());
            bar->dismiss();
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the tab and the window go before the folders and
    // the profile they use, even when cleanup did not run to its end.
    std::unique_ptr<TempProfile> profile_;
    std::unique_ptr<QTemporaryDir> documents_;
    std::unique_ptr<QTemporaryDir> assets_;
    std::unique_ptr<QMainWindow> window_;
    // These three are borrowed and refer to objects living in the window. They are valid from init
    // until window_ is reset.
    MyApp* root_ = nullptr;
    QuintorPage* page_ = nullptr;
    QuintorTabView* view_ = nullptr;
    std::shared_ptr<TabData> tab_;
};

// Creates the QApplication that widgets need before any slot runs. The .moc include below is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(AnalysisViewsTest)
#include "analysis_views_test.moc"
