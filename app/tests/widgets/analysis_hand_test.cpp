// The analysis page played end to end in the real window, as a new user would, with the real solver library
// and the shipped default ranges: a preflop line clicked on the action-line bar, the flop typed into the
// card picker, the solve watched, the strategy grid and the detail table read back against the solver, a
// class selected, the table sorted, the hand played to the river and an earlier decision changed. Also the
// solve as the player follows it: its progress, Stop, a failure and Retry, a flop of three players, a visit
// to another page, and changes during a solve that leave one solve running. And, in the soak mode only, a
// long session of 30 hands.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <functional>

#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <malloc.h>
#include <unistd.h>

#include "../captured_log.h"
#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "action_line_bar.h"
#include "home_page.h"
#include "model/HeroPreflopStrategy.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "model/Setting.h"
#include "model/SituationGame.h"
#include "model/TabData.h"
#include "bridge_generated.h"
#include "native.h"
#include "solver/SolverBuilder.h"
#include "model/preflop_ranges.h"
#include "equity_chart.h"
#include "heat_legend.h"
#include "model/EquityCurve.h"
#include "model/GridDisplayMode.h"
#include "model/RangeSummary.h"
#include "node_view_bar.h"
#include "poker_hand.h"
#include "uis/HeatColors.h"
#include "uis/StrategyColors.h"
#include "postflop_detail_table.h"
#include "quintor_page.h"
#include "select_pokers_dialog.h"
#include "strategy_lock_hands.h"
#include "strategy_lock_list.h"
#include "strategy_lock_panel.h"
#include "strategy_views.h"
#include "utils/tr.h"
#include "table_setup_row.h"
#include "range_summary_table.h"
#include "solve_progress_panel.h"
#include "uis/ScreenBuilders.h"
#include "Translations.h"
#include "widget_test_support.h"

namespace {

constexpr int kSolveWaitMs = 600000;

// What the process holds: resident memory, open files and threads, from /proc/self.
struct SessionFootprint {
    qint64 residentBytes = 0;
    qsizetype openFiles = 0;
    qsizetype threads = 0;
    // The hand's solved game, which the tab holds for the player to walk: its size is the flop's (a paired or
    // monotone flop has fewer distinct runouts), from about 70 to 130 MB for the session's flops.
    qint64 liveSolveBytes = 0;
    // The C heap: bytes handed out (arenas and mmap'ed blocks) and bytes free inside the arenas.
    qint64 heapInUse = 0;
    qint64 heapFree = 0;

    // What the session holds beside the game of the hand on screen: that memory is the hand's, not the
    // session's, and moves with the flop dealt.
    qint64 sessionBytes() const { return residentBytes - liveSolveBytes; }

    static SessionFootprint now(qint64 liveSolveBytes) {
        SessionFootprint footprint;
        footprint.liveSolveBytes = liveSolveBytes;
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = statm.readAll().split(' ');
            footprint.residentBytes = fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
        }
        const QDir::Filters entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
        footprint.openFiles = QDir(QStringLiteral("/proc/self/fd")).entryList(entries).size();
        footprint.threads = QDir(QStringLiteral("/proc/self/task")).entryList(entries).size();
        const struct mallinfo2 heap = mallinfo2();
        footprint.heapInUse = static_cast<qint64>(heap.uordblks + heap.hblkhd);
        footprint.heapFree = static_cast<qint64>(heap.fordblks);
        return footprint;
    }

    QString text() const {
        const auto megabytes = [](qint64 bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
        return QStringLiteral("%1 MB resident beside the hand's solve (%2 MB in all, the solve %3 MB), %4 open files, "
                              "%5 threads (heap: %6 MB in use, %7 MB free)")
            .arg(megabytes(sessionBytes()), 0, 'f', 1)
            .arg(megabytes(residentBytes), 0, 'f', 1)
            .arg(megabytes(liveSolveBytes), 0, 'f', 1)
            .arg(openFiles)
            .arg(threads)
            .arg(megabytes(heapInUse), 0, 'f', 1)
            .arg(megabytes(heapFree), 0, 'f', 1);
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

QString handText(const CardPairActionDetail& detail) {
    return detail.cardFreq.cardPair.first.toString() + detail.cardFreq.cardPair.second.toString();
}

}  // namespace

class AnalysisHandTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        profile_ = std::make_unique<TempProfile>();
        documents_ = std::make_unique<QTemporaryDir>();
        RangePaths::setDocumentsDir(documents_->path());
        RangePaths::setAssetRoot(std::nullopt);
        HeroPreflopStrategy::resetLibrary();
        if (QByteArray(QTest::currentTestFunction()) == "aLongSessionKeepsMemoryFilesAndThreadsFlat") {
            writeNarrowHeadsUpRanges();
        }
        QCoro::waitFor(HeroPreflopStrategy::initPreflopRanges());
        // Every solve stops at its first exploitability check.
        QCoro::waitFor(Setting::instance().setTargetExploitability(10.0));
        QCoro::waitFor(Setting::instance().setMaxSolveThreadNumber(2));
        window_ = std::make_unique<QMainWindow>();
        window_->resize(1280, 720);
        root_ = new MyApp(window_.get());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        root_ = nullptr;
        window_.reset();
        QTest::qWait(10);
        profile_.reset();
    }

    void aHandFromPreflopToTheRiverOnASixSeatTable() {
        // A normal hand writes nothing above info level to the log.
        const CapturedLog log;
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();

        // The hero takes the button.
        clickSeat(view, TablePosition::BU);
        QVERIFY(QTest::qWaitFor([&] { return tab->heroPos() == TablePosition::BU; }));
        QVERIFY(view->setupRow()->seatBox(TablePosition::BU)->isChecked());

        // UTG, HJ and CO fold, the button raises, the small blind folds, the big blind calls.
        buttonOpensBigBlindCalls(view);

        // The flop picker opens by itself; the flop is typed.
        typeCards(QStringLiteral("Th9h8d"), 3);
        QVERIFY(QTest::qWaitFor([&] { return tab->stage == TableStage::Flop; }));
        QVERIFY(tab->flopCards() == CardItem::parseCardItems(QStringLiteral("Th9h8d")));
        PostflopView* postflop = view->postflopView();
        QVERIFY(QTest::qWaitFor([&] { return view->currentDetail() == postflop; }));
        if (!tab->isDirectSolved()) {
            QCOMPARE(postflop->stateLabel()->text(), QStringLiteral("Solving Flop"));
            QVERIFY(postflop->progress()->isVisible());
            const SolveProgressPanel::Mode mode = postflop->progress()->mode();
            QVERIFY(mode == SolveProgressPanel::Mode::Building || mode == SolveProgressPanel::Mode::Running);
            QCOMPARE(postflop->streetLabel()->text(), QStringLiteral("Flop Active Players: "));
        }
        QVERIFY(QTest::qWaitFor([&] { return tab->isSolved() && tab->activePostflopNode() != nullptr; }, kSolveWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().flopBlocks.size() == 1; }));
        QVERIFY(tab->activePostflopNode()->pos == TablePosition::BB);
        // The finished solve says how close it came: the progress bar and Stop are gone.
        QVERIFY(QTest::qWaitFor([&] { return postflop->progress()->mode() == SolveProgressPanel::Mode::Solved; }));
        QVERIFY(!postflop->progress()->bar()->isVisible());
        QVERIFY(postflop->progress()->message()->text().startsWith(QStringLiteral("Solved to ")));

        // The game is the line's: a 2.5 open called leaves 5.5 BB in the pot (the small blind's 0.5 dead) and
        // 97.5 BB behind, as the library reports them, in tenths of a big blind.
        QCOMPARE(tab->getSolver()->startingPot(), 55);
        QCOMPARE(tab->getSolver()->effectiveStack(), 975);
        QCOMPARE(tab->getSolver()->bigBlind(), 10);
        QVERIFY(QTest::qWaitFor([&] { return postflop->potLabel()->isVisible(); }));
        QCOMPARE(postflop->potLabel()->text(), QStringLiteral("Pot 5.5 BB · 97.5 BB behind"));

        // A presolve build of this situation solves the same game: the range texts, pot and stack the library
        // was given for the tab's solve are the ones the build sends.
        const QJsonObject sent =
            QJsonDocument::fromJson(QCoro::waitFor(apis().getSpot(tab->getSolver()->solverData())).toUtf8()).object();
        const SituationGameResult situation =
            QCoro::waitFor(situationGame(6, MatchType::Cash, 100, TablePosition::BU, false));
        QVERIFY(situation.game.has_value());
        SolverBuilder presolve;
        applySituationGame(presolve, *situation.game, TablePosition::BU, 100, MatchType::Cash);
        presolve.flopCards = CardItem::parseCardItems(QStringLiteral("Th9h8d"));
        const SolverSetup build = QCoro::waitFor(presolve.setup());
        QCOMPARE(sent.value("oop_range").toString(), build.oopRange);
        QCOMPARE(sent.value("ip_range").toString(), build.ipRange);
        QCOMPARE(sent.value("pot").toInt(), build.startingPot);
        QCOMPARE(sent.value("stack").toInt(), build.effectStack);

        // The finished solve is kept in the solved-flop cache.
        const QDir solved(QStringLiteral("flopcache/solved"));
        QCOMPARE(solved.entryList(QDir::Files).size(), 1);
        QCOMPARE(view->bar()->content().flopBlock->cards.size(), 3);
        expectViewsShowSolver(view);

        // A class selected in the grid filters the table; hovering another class changes nothing until the
        // selection is pressed away.
        const RangeDetails& strategy = *tab->activeNodeDetails();
        const RangeCardPair selected = classWithHands(strategy, 2, {});
        const RangeCardPair hovered = classWithHands(strategy, 1, selected);
        PokerHandGrid* grid = postflop->grid();
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCenter(grid, selected));
        QVERIFY(QTest::qWaitFor([&] { return tab->selectedCardPair == selected; }));
        QTest::mouseMove(grid, cellCenter(grid, hovered));
        QVERIFY(QTest::qWaitFor([&] { return tab->hoveredCardPair == hovered; }));
        QTest::qWait(20);
        expectTableShowsClass(postflop->table()->detailModel(), strategy, selected);
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCenter(grid, selected));
        QVERIFY(QTest::qWaitFor([&] { return !tab->selectedCardPair.has_value(); }));
        QTest::qWait(20);
        expectTableShowsClass(postflop->table()->detailModel(), strategy, hovered);
        QTest::mouseMove(grid, cellCenter(grid, classWithoutStrategy(strategy)));
        QVERIFY(QTest::qWaitFor([&] { return !tab->hoveredCardPair.has_value(); }));

        // Sorting: EV from high to low, then EQ from low to high, then EQ from high to low.
        PostflopDetailTable* table = postflop->table();
        pressTitle(table, static_cast<int>(DetailColumn::EV));
        expectSorted(table, [](const CardPairActionDetail& row) { return row.ev; }, true);
        pressTitle(table, static_cast<int>(DetailColumn::EQ));
        expectSorted(table, [](const CardPairActionDetail& row) { return row.eq; }, false);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), static_cast<int>(DetailColumn::EQ));
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        pressTitle(table, static_cast<int>(DetailColumn::EQ));
        expectSorted(table, [](const CardPairActionDetail& row) { return row.eq; }, true);
        const int rowsBefore = table->detailModel()->rowCount();
        pressTitle(table, kFirstActionColumn);
        QVERIFY((tab->detailSortStates[TablePosition::BB] == DetailSortState{static_cast<int>(DetailColumn::EQ), 4}));
        QCOMPARE(table->detailModel()->rowCount(), rowsBefore);

        // The range summary: one row per action, the whole range, then the categories on the board; a press
        // on the flush draws filters the table and the grid to those hands, a second press clears it.
        RangeSummaryTable* summary = postflop->summary();
        QVERIFY(summary->isVisible());
        const RangeSummaryModel* figures = summary->summaryModel();
        QCOMPARE(figures->summary().actions.size(), tab->currentActions()->size());
        QCOMPARE(figures->data(figures->index(static_cast<int>(tab->currentActions()->size()), 0)).toString(),
                 QStringLiteral("Whole range"));
        int flushDrawRow = -1;
        for (int row = figures->firstCategoryRow(); row < figures->rowCount(); ++row) {
            if (figures->categoryAt(row)->category == HandCategory(DrawCategory::FlushDraw)) {
                flushDrawRow = row;
            }
        }
        QVERIFY(flushDrawRow > 0);
        const QModelIndex flushDraws = figures->index(flushDrawRow, 0);
        summary->scrollTo(flushDraws);
        QTest::mouseClick(summary->viewport(), Qt::LeftButton, {}, summary->visualRect(flushDraws).center());
        QVERIFY(QTest::qWaitFor([&] { return tab->selectedCategory.has_value(); }));
        QTest::qWait(20);
        const int drawRows = table->detailModel()->rowCount();
        QVERIFY(drawRows > 0 && drawRows < rowsBefore);
        for (const CardPairActionDetail& row : table->detailModel()->rows()) {
            QVERIFY2(row.cardFreq.cardPair.first.suit() == CardSuit::hearts &&
                         row.cardFreq.cardPair.second.suit() == CardSuit::hearts,
                     qPrintable(row.cardFreq.cardPair.toString()));
        }
        // No offsuit class or pair holds two hearts: every one of them is drawn out of the range, though the
        // range holds some.
        int offsuitInRange = 0;
        for (const PokerHandCard& cell : grid->cells()) {
            if (!cell.hand.hand.suit() || cell.hand.hand.isPair()) {
                offsuitInRange += strategy.find(cell.hand.hand) != nullptr ? 1 : 0;
                QVERIFY2(!cell.rightBottomText.has_value(), qPrintable(cell.hand.hand.toString()));
            }
        }
        QVERIFY(offsuitInRange > 0);
        QTest::mouseClick(summary->viewport(), Qt::LeftButton, {}, summary->visualRect(flushDraws).center());
        QVERIFY(QTest::qWaitFor([&] { return !tab->selectedCategory.has_value(); }));
        QTest::qWait(20);
        QCOMPARE(table->detailModel()->rowCount(), rowsBefore);

        expectDisplayModes(postflop, tab);
        expectEquityChart(postflop, tab);
        expectOtherPlayer(postflop, tab);
        expectExport(postflop);

        // The big blind bets, the button calls: the turn picker opens by itself without the flop cards.
        clickAction(view, QStringLiteral("flop"), TablePosition::BB, QStringLiteral("Bet"));
        QVERIFY(QTest::qWaitFor([&] { return activeSeatIs(tab, TablePosition::BU); }, kSolveWaitMs));
        expectViewsShowSolver(view);
        // The hands the button (all but) always folds to the bet, and whether it holds hands with the turn card.
        QSet<QString> folded;
        bool holdsTurnCard = false;
        for (const auto& [hand, value] : QCoro::waitFor(tab->getSolver()->getCardEvAndEQAndEQRAndWeightAndNormalize(
                 TablePosition::BU))) {
            const QString text = hand.first.toString() + hand.second.toString();
            holdsTurnCard = holdsTurnCard || (value.weight > 0 && text.contains(QStringLiteral("2c")));
            const double* fold = value.action2strategy.find(QStringLiteral("Fold"));
            if (value.weight > 0 && fold != nullptr && *fold > 0.9999) {
                folded.insert(text);
            }
        }
        QVERIFY(holdsTurnCard);
        clickAction(view, QStringLiteral("flop"), TablePosition::BU, QStringLiteral("Call"));
        SelectPokersDialog* turnPicker = waitForPicker();
        QVERIFY(turnPicker->tableCard(CardItem::fromStr(QStringLiteral("Th")))->isMasked());

        // Escape closes the turn picker without a card: the hand waits on the flop with an empty turn place
        // on the bar, and the table keeps the button's action columns.
        QTest::keyClick(turnPicker, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
        QVERIFY(QTest::qWaitFor([&] {
            const ActionBarContent& content = view->bar()->content();
            return content.turnBlock &&
                   content.turnBlock->cards == QList<std::optional<CardItem>>{std::nullopt};
        }));
        QVERIFY(tab->stage == TableStage::Flop);
        QVERIFY(!tab->turnCard().has_value());
        QTest::qWait(20);
        QVERIFY(postflop->table()->isVisible());
        QVERIFY(postflop->table()->detailModel()->columnCount() > kFirstActionColumn);
        QCOMPARE(postflop->streetLabel()->text(), QStringLiteral("Flop Active Players: "));
        // The place opens the picker again.
        clickTarget(view, QStringLiteral("board:turn"));
        typeCards(QStringLiteral("2c"), 1);
        QVERIFY(QTest::qWaitFor([&] { return tab->stage == TableStage::Turn && activeSeatIs(tab, TablePosition::BB); },
                                kSolveWaitMs));
        QVERIFY(tab->turnCard() == CardItem::fromStr(QStringLiteral("2c")));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().turnBlock->cards.first().has_value(); }));
        expectViewsShowSolver(view);
        // On the turn only live hands show: none holding the turn card, none the button folded, in either
        // player's grid (and so in the tables, which list the grid's hands); the button's shown hands are
        // exactly those whose reach is above the display threshold.
        QSet<QString> shownByButton;
        for (const auto& [seat, details] : *tab->activeNodeAllPosDetails()) {
            for (const auto& [cardPair, detail] : details) {
                for (const CardPairActionDetail& hand : detail.cardItems) {
                    const QString text = handText(hand);
                    QVERIFY2(!text.contains(QStringLiteral("2c")), qPrintable(text));
                    QVERIFY2(seat != TablePosition::BU || !folded.contains(text), qPrintable(text));
                    if (seat == TablePosition::BU) {
                        shownByButton.insert(text);
                    }
                }
            }
        }
        const CardValues buttonOnTurn =
            QCoro::waitFor(tab->getSolver()->getCardEvAndEQAndEQRAndWeightAndNormalize(TablePosition::BU));
        double largestReach = 0;
        for (const auto& [hand, value] : buttonOnTurn) {
            largestReach = std::max(largestReach, value.weight);
        }
        QSet<QString> live;
        for (const auto& [hand, value] : buttonOnTurn) {
            if (value.weight > largestReach * Solver::kLiveReachShare) {
                live.insert(hand.first.toString() + hand.second.toString());
            }
        }
        QCOMPARE(shownByButton, live);

        // A bet on the turn: the bar scrolls to the button's new node; while the bet is played the table
        // keeps its columns.
        clickAction(view, QStringLiteral("turn"), TablePosition::BB, QStringLiteral("Bet"));
        QTest::qWait(20);
        QVERIFY(postflop->table()->detailModel()->columnCount() > kFirstActionColumn);
        QVERIFY(QTest::qWaitFor([&] { return activeSeatIs(tab, TablePosition::BU); }, kSolveWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().turnBlocks.size() == 2; }));
        expectNewestBlockInView(view->bar());
        clickAction(view, QStringLiteral("turn"), TablePosition::BU, QStringLiteral("Call"));
        typeCards(QStringLiteral("5s"), 1);
        QVERIFY(QTest::qWaitFor([&] { return tab->stage == TableStage::River && activeSeatIs(tab, TablePosition::BB); },
                                kSolveWaitMs));
        QVERIFY(tab->riverCard() == CardItem::fromStr(QStringLiteral("5s")));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().riverBlocks.size() == 1; }));
        expectNewestBlockInView(view->bar());
        expectViewsShowSolver(view, false);
        QCOMPARE(postflop->streetLabel()->text(), QStringLiteral("River Active Players: "));

        // A click on the flop's first node shows it: the line of players names the flop.
        clickBlockHeader(view, QStringLiteral("node:flop:0"));
        QVERIFY(QTest::qWaitFor(
            [&] { return postflop->streetLabel()->text() == QStringLiteral("Flop Active Players: "); }));

        // The big blind checks on the flop instead: the later streets go, the solver replays the line and
        // the button decides after the check.
        clickAction(view, QStringLiteral("flop"), TablePosition::BB, QStringLiteral("Check"));
        QVERIFY(QTest::qWaitFor([&] { return tab->stage == TableStage::Flop && activeSeatIs(tab, TablePosition::BU); },
                                kSolveWaitMs));
        QVERIFY(QTest::qWaitFor([&] {
            const ActionBarContent& content = view->bar()->content();
            return !content.turnBlock && content.turnBlocks.isEmpty() && content.flopBlocks.size() == 2;
        }));
        QVERIFY(!tab->turnCard().has_value());
        QVERIFY(QCoro::waitFor(tab->getSolver()->getCurrentPlayer()) == TablePosition::BU);
        expectViewsShowSolver(view);
        QVERIFY2(log.aboveInfo().empty(), joined(log.aboveInfo()).c_str());

        // The folded preflop line takes the hand back to its decisions; the flop place offers the picker
        // again.
        QVERIFY(view->bar()->content().preflopSummary.has_value());
        QCOMPARE(view->bar()->content().preflopSummary->decisions.size(), 2);
        clickTarget(view, QStringLiteral("preflop:summary"));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().showsPreflopLine; }));
        QVERIFY(tab->stage == TableStage::Preflop);
        QVERIFY(tab->flopCards().isEmpty());
        QVERIFY(tab->directSolverProxy() == nullptr);
        QVERIFY(QTest::qWaitFor([&] { return view->currentDetail() == view->preflopDetail(); }));
        QVERIFY(view->bar()->buttonTarget(QStringLiteral("preflop"), TablePosition::BB,
                                          QStringLiteral("Call")) != nullptr);
        QVERIFY(view->bar()->content().flopBlock.has_value());
        expectNewestBlockInView(view->bar());
        clickTarget(view, QStringLiteral("board:flop"));
        SelectPokersDialog* flopPicker = waitForPicker();
        QVERIFY(flopPicker != nullptr);
        clickThroughWindow(flopPicker->cancelButton());
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
        QVERIFY(tab->stage == TableStage::Preflop);

        // "New hand": the same table and hero, a line without decisions.
        clickTarget(view, QStringLiteral("newhand"));
        QVERIFY(QTest::qWaitFor([&] { return !view->bar()->content().newHandEnabled; }));
        QVERIFY(view->bar()->target(QStringLiteral("newhand")) == nullptr);
        QVERIFY(tab->heroPos() == TablePosition::BU);
        QCOMPARE(tab->maxBB(), 100);
        QVERIFY(!tab->preflopActiveNodes().has_value());
        QVERIFY(!view->bar()->content().flopBlock.has_value());
        QCOMPARE(view->bar()->content().preflopBlocks.size(), 6);

        // The first decision enables "New hand" where it stood: the seats' blocks stay under the pointer.
        const QString secondSeat = QStringLiteral("node:preflop:1");
        QVERIFY(view->bar()->target(secondSeat) != nullptr);
        const QRectF secondSeatBefore = view->bar()->target(secondSeat)->rect;
        clickAction(view, QStringLiteral("preflop"), TablePosition::UTG, QStringLiteral("Fold"));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().newHandEnabled; }));
        QVERIFY(view->bar()->target(QStringLiteral("newhand")) != nullptr);
        QCOMPARE(view->bar()->target(secondSeat)->rect, secondSeatBefore);
        clickTarget(view, QStringLiteral("newhand"));
        QVERIFY(QTest::qWaitFor([&] { return !view->bar()->content().newHandEnabled; }));

        // A setup change while the flop solves: back to a fresh preflop line, the solve dropped.
        buttonOpensBigBlindCalls(view);
        typeCards(QStringLiteral("Th9h8d"), 3);
        QVERIFY(QTest::qWaitFor(
            [&] { return tab->stage == TableStage::Flop && tab->directSolverProxy() != nullptr; }));
        QVERIFY(QTest::qWaitFor([&] { return !view->bar()->content().showsPreflopLine; }));
        QComboBox* depth = view->setupRow()->stackDepthBox();
        const int other = depth->currentIndex() == 0 ? 1 : 0;
        QVERIFY(depth->count() > 1);
        const int otherDepth = depth->itemData(other).toInt();
        depth->setCurrentIndex(other);
        emit depth->activated(other);
        QVERIFY(QTest::qWaitFor([&] { return tab->maxBB() == otherDepth; }));
        QVERIFY(QTest::qWaitFor([&] { return tab->stage == TableStage::Preflop; }));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().showsPreflopLine; }));
        QVERIFY(tab->directSolverProxy() == nullptr);
        QVERIFY(tab->flopCards().isEmpty());
        QVERIFY(!view->bar()->content().newHandEnabled);
        QVERIFY(QTest::qWaitFor([&] { return view->currentDetail() == view->preflopDetail(); }));
        QVERIFY2(log.aboveInfo().empty(), joined(log.aboveInfo()).c_str());
    }

    void aSpotPickedAgainIsLoadedFromTheCache() {
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        heroOnTheButtonOpensBigBlindCalls(view);
        typeCards(QStringLiteral("Th9h8d"), 3);
        QVERIFY(QTest::qWaitFor([&] { return tab->isSolved() && tab->activePostflopNode() != nullptr; }, kSolveWaitMs));
        const QDir solved(QStringLiteral("flopcache/solved"));
        QCOMPARE(solved.entryList(QDir::Files).size(), 1);
        const RangeDetails firstStrategy = *tab->activeNodeDetails();
        // The same spot picked again is loaded from the cache, not solved (a solve would write the file anew),
        // and its root shows the same.
        const QFileInfo cachedBefore(solved.filePath(solved.entryList(QDir::Files).value(0)));
        const QDateTime writtenBefore = cachedBefore.lastModified();
        QTest::qWait(1100);
        QVERIFY(QCoro::waitFor(tab->setFlopCards(CardItem::parseCardItems(QStringLiteral("Th9h8d")), nullptr)));
        QVERIFY(QTest::qWaitFor([&] { return tab->isDirectSolved(); }, 20000));
        const QFileInfo cachedAfter(cachedBefore.absoluteFilePath());
        QCOMPARE(cachedAfter.lastModified(), writtenBefore);
        QVERIFY(cachedAfter.lastRead() > writtenBefore);
        // Equal within what the solution file keeps: each probability in 255 steps, so a class's mix within
        // half a percentage point and its EV within 0.25 BB of a 5.5 BB pot (this coarse solve keeps many small
        // probabilities, which the steps move most).
        const RangeDetails again = QCoro::waitFor(tab->getSolver()->getCurrentActionFrequencyOfPos(TablePosition::BB));
        QCOMPARE(again.size(), firstStrategy.size());
        for (const auto& [cardPair, detail] : firstStrategy) {
            const RangeActionDetail* other = again.find(cardPair);
            QVERIFY2(other != nullptr, qPrintable(cardPair.toString()));
            const QString figures = cardPair.toString() + QStringLiteral(": EV %1 then %2, fold %3 then %4")
                                                              .arg(detail.ev)
                                                              .arg(other->ev)
                                                              .arg(detail.cardFrequency.fold)
                                                              .arg(other->cardFrequency.fold);
            QVERIFY2(std::abs(other->ev - detail.ev) < 0.25 &&
                         std::abs(other->cardFrequency.fold - detail.cardFrequency.fold) < 0.5,
                     qPrintable(figures));
        }
        QCOMPARE(solved.entryList(QDir::Files).size(), 1);
    }

    // Node locking as a player does it: after the big blind checks, the button's strategy is edited (two classes
    // chosen on the grid, the largest action set to 100 % with the keyboard), locked, a second lock
    // added and removed from the list, and the spot solved again. The locked mix reads back exactly at the node,
    // both root EVs before and after are shown, the grid compares with the unlocked solution, leaving edit mode
    // keeps the lock, and the unlocked spot's cached file is not overwritten. The same spot loaded from the
    // cache takes a lock of single hands and is solved again from its file's spot.
    void aLockedStrategySolvedAgainShowsWhatChanged() {
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        heroOnTheButtonOpensBigBlindCalls(view);
        typeCards(QStringLiteral("Th9h8d"), 3);
        QVERIFY(QTest::qWaitFor([&] { return tab->isSolved() && activeSeatIs(tab, TablePosition::BB); }, kSolveWaitMs));
        const QDir solved(QStringLiteral("flopcache/solved"));
        QCOMPARE(solved.entryList(QDir::Files).size(), 1);
        const QFileInfo cached(solved.filePath(solved.entryList(QDir::Files).value(0)));
        const QDateTime written = cached.lastModified();
        const auto rootEvs = [&] {
            SeatEvs evs;
            const double pot = static_cast<double>(tab->getSolver()->startingPot()) / tab->chipsPerBigBlind();
            for (const auto& [seat, details] : *tab->activeNodeAllPosDetails()) {
                evs.append({seat, summarizeRange(details, {}, pot).ev});
            }
            return evs;
        };
        const SeatEvs before = rootEvs();
        clickAction(view, QStringLiteral("flop"), TablePosition::BB, QStringLiteral("Check"));
        QVERIFY(QTest::qWaitFor([&] { return activeSeatIs(tab, TablePosition::BU); }, kSolveWaitMs));
        const QList<int> line = *tab->activeNodeLine();
        QCOMPARE(line, QList<int>{0});
        const QStringList actions = *tab->currentActions();
        const RangeDetails unlocked = *tab->activeNodeDetails();

        PostflopView* postflop = view->postflopView();
        NodeViewBar* viewBar = postflop->viewBar();
        PokerHandGrid* grid = postflop->grid();
        const int gridHeight = grid->height();
        QVERIFY(viewBar->editButton()->isEnabled());
        QTest::mouseClick(viewBar->editButton(), Qt::LeftButton);
        StrategyLockPanel* panel = postflop->lockPanel();
        QVERIFY(QTest::qWaitFor([&] { return panel->isVisible(); }));
        QVERIFY(!postflop->summary()->isVisible());
        // The editor takes the tables' place: the grid loses nothing of its height.
        QVERIFY2(grid->height() >= gridHeight, qPrintable(QStringLiteral("%1 < %2").arg(grid->height()).arg(gridHeight)));
        QCOMPARE(panel->sliders().size(), actions.size());
        QVERIFY(panel->choiceLabel()->text().contains(trText("Whole range")));

        // Two classes chosen on the grid; the largest action takes the whole mix.
        const RangeCardPair first = classWithHands(unlocked, 2, std::nullopt);
        const RangeCardPair second = classWithHands(unlocked, 2, first);
        for (const RangeCardPair& pair : {first, second}) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, cellCenter(grid, pair));
        }
        QVERIFY(QTest::qWaitFor([&] { return tab->lockClasses.size() == 2; }));
        QVERIFY(QTest::qWaitFor([&] { return panel->choiceLabel()->text().contains(first.toString()); }));
        const int last = static_cast<int>(actions.size()) - 1;
        for (int a = 1; a < last; ++a) {
            QTest::keyClick(panel->sliders()[a], Qt::Key_Home);
        }
        QTest::keyClick(panel->sliders()[last], Qt::Key_End);
        QCOMPARE(panel->sliders()[last]->value(), 100);
        QCOMPARE(panel->shareText(0), QStringLiteral("0%"));
        QCOMPARE(panel->shareText(last), QStringLiteral("100%"));
        QTest::mouseClick(panel->lockButton(), Qt::LeftButton);
        StrategyLockList* list = panel->lockList();
        QVERIFY(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }));
        QCOMPARE(list->model()->index(0, StrategyLockModel::Player).data().toString(), QStringLiteral("BU"));
        QVERIFY(list->model()->index(0, StrategyLockModel::Line).data().toString().contains(QStringLiteral("BB")));

        // A second lock of the whole range at the node, then removed from the list: the first stays as it was.
        QTest::mouseClick(panel->wholeRangeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return tab->lockClasses.isEmpty(); }));
        QTest::mouseClick(panel->lockButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->removeButtonRect(1).center());
        QVERIFY(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }));
        const QList<NodeLock> inLibrary = QCoro::waitFor(tab->getSolver()->getNodeLocks());
        QCOMPARE(inLibrary.size(), 1);
        QCOMPARE(inLibrary[0].history, QList<std::int32_t>{0});
        QVERIFY(inLibrary[0].hands.size() >= 4);

        QTest::mouseClick(panel->solveAgainButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return tab->rootEvsAfterLocks().has_value() && tab->isSolved() &&
                                             activeSeatIs(tab, TablePosition::BU); },
                                kSolveWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return panel->evLabel()->isVisible(); }));
        QVERIFY(*tab->rootEvsBeforeLocks() == before);
        QCOMPARE(QFileInfo(cached.absoluteFilePath()).lastModified(), written);
        for (const SeatEv& seat : *tab->rootEvsAfterLocks()) {
            QVERIFY2(panel->evLabel()->text().contains(name(seat.seat) + u' '), qPrintable(panel->evLabel()->text()));
            QVERIFY(panel->evLabel()->text().contains(QString::number(seat.ev, 'f', 2)));
        }

        // At the locked node every hand of the chosen classes plays the largest action, exactly, once the bar has
        // read its nodes again.
        const auto lockedMixFault = [&]() -> QString {
            const RangeDetails locked = *tab->activeNodeDetails();
            for (const RangeCardPair& pair : {first, second}) {
                const RangeActionDetail* detail = locked.find(pair);
                if (detail == nullptr) {
                    return pair.toString() + QStringLiteral(" is gone");
                }
                for (const CardPairActionDetail& hand : detail->cardItems) {
                    for (int a = 0; a <= last; ++a) {
                        const double* frequency = hand.strategy.find(actions[a]);
                        if (frequency == nullptr || *frequency != (a == last ? 1.0 : 0.0)) {
                            return handText(hand) + u' ' + actions[a] + u' ' +
                                   (frequency ? QString::number(*frequency, 'g', 17) : QStringLiteral("none"));
                        }
                    }
                }
            }
            return {};
        };
        QTest::qWaitFor([&] { return lockedMixFault().isEmpty(); }, 60000);
        QVERIFY2(lockedMixFault().isEmpty(), qPrintable(lockedMixFault()));

        // The grid against the unlocked solution: a chosen class names its gain in the largest action.
        QVERIFY(QTest::qWaitFor([&] { return postflop->changeBox()->isVisible(); }));
        QTest::mouseClick(postflop->changeBox(), Qt::LeftButton, {}, QPoint(6, postflop->changeBox()->height() / 2));
        QVERIFY(QTest::qWaitFor([&] { return tab->showChangeVsUnlocked; }));
        const auto cellText = [&](const RangeCardPair& pair) {
            for (const PokerHandCard& cell : grid->cells()) {
                if (cell.hand.hand == pair) {
                    return cell.rightBottomText.value_or(QString());
                }
            }
            return QString();
        };
        const double was = unlocked.find(first)->strategy.find(actions[last]) != nullptr
                               ? *unlocked.find(first)->strategy.find(actions[last])
                               : 0.0;
        const long gain = std::lround((1.0 - was) * 100);
        QVERIFY(QTest::qWaitFor([&] { return cellText(first) == (gain > 0 ? QStringLiteral("+%1").arg(gain) : QStringLiteral("0")); }));

        // Leaving edit mode keeps the lock and brings the summary back.
        QTest::mouseClick(viewBar->editButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !panel->isVisible() && postflop->summary()->isVisible(); }));
        QCOMPARE(tab->strategyLocks().size(), 1);
        QVERIFY(postflop->lockEvLabel()->isVisible());

        // The spot picked again comes from the cache file. It takes locks too, here on single hands: one hand of a
        // class is left out of the lock. Solve again builds the spot's full game and solves it with the lock; the
        // EVs before are the loaded solution's, and the cache file stays the unlocked solve's.
        clickTarget(view, QStringLiteral("newhand"));
        QVERIFY(QTest::qWaitFor([&] { return !tab->preflopActiveNodes().has_value(); }));
        buttonOpensBigBlindCalls(view);
        typeCards(QStringLiteral("Th9h8d"), 3);
        QVERIFY(QTest::qWaitFor([&] { return tab->isDirectSolved() && activeSeatIs(tab, TablePosition::BB); }, 60000));
        QVERIFY(tab->strategyLocks().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return viewBar->isVisible() && viewBar->editButton()->isEnabled(); }));
        QCOMPARE(QFileInfo(cached.absoluteFilePath()).lastModified(), written);
        const SeatEvs loadedEvs = rootEvs();
        const QStringList rootActions = *tab->currentActions();
        const RangeDetails loadedRoot = *tab->activeNodeDetails();
        QTest::mouseClick(viewBar->editButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return panel->isVisible(); }));
        const RangeCardPair single = classWithHands(loadedRoot, 3, std::nullopt);
        QVERIFY(!panel->handPicker()->isVisible());
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCenter(grid, single));
        QVERIFY(QTest::qWaitFor([&] { return panel->handPicker()->isVisible(); }));
        LockHandPicker* picker = panel->handPicker();
        const QList<CardPair> classHands = picker->handModel()->hands();
        QCOMPARE(classHands.size(), loadedRoot.find(single)->cardItems.size());
        const CardPair leftOut = classHands.first();
        QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->handRect(leftOut).center());
        QVERIFY(QTest::qWaitFor([&] { return tab->lockHandsLeftOut == QList<CardPair>{leftOut}; }));
        const auto ticked = [&](int row) {
            return picker->handModel()->index(row).data(Qt::CheckStateRole).toInt() == static_cast<int>(Qt::Checked);
        };
        QVERIFY(QTest::qWaitFor([&] { return !ticked(0); }));
        QVERIFY(ticked(1));
        const int lastRoot = static_cast<int>(rootActions.size()) - 1;
        for (int a = 1; a < lastRoot; ++a) {
            QTest::keyClick(panel->sliders()[a], Qt::Key_Home);
        }
        QTest::keyClick(panel->sliders()[lastRoot], Qt::Key_End);
        QTest::mouseClick(panel->lockButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }));
        const QString listedHands = list->model()->index(0, StrategyLockModel::Hands).data().toString();
        QVERIFY2(!listedHands.contains(leftOut.toString()) && listedHands.contains(classHands[1].toString()),
                 qPrintable(listedHands));
        // Every hand left out of a class takes the hand away from the lock; with none left, nothing to lock.
        for (const CardPair& hand : classHands.mid(1)) {
            QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->handRect(hand).center());
        }
        QVERIFY(QTest::qWaitFor([&] { return !panel->lockButton()->isEnabled(); }));
        QTest::mouseClick(panel->wholeRangeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !picker->isVisible() && tab->lockHandsLeftOut.isEmpty(); }));

        QTest::mouseClick(panel->solveAgainButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return tab->rootEvsAfterLocks().has_value() && tab->isSolved() &&
                                             activeSeatIs(tab, TablePosition::BB); },
                                kSolveWaitMs));
        QVERIFY(*tab->rootEvsBeforeLocks() == loadedEvs);
        QVERIFY(QTest::qWaitFor([&] { return panel->evLabel()->isVisible(); }));
        for (const SeatEv& seat : *tab->rootEvsAfterLocks()) {
            QVERIFY(panel->evLabel()->text().contains(QString::number(seat.ev, 'f', 2)));
        }
        for (const SeatEv& seat : loadedEvs) {
            QVERIFY(panel->evLabel()->text().contains(QString::number(seat.ev, 'f', 2)));
        }
        QCOMPARE(QFileInfo(cached.absoluteFilePath()).lastModified(), written);
        QCOMPARE(solved.entryList(QDir::Files).size(), 1);
        // The library holds the lock of the kept hands only, and they play the locked action exactly.
        const QList<NodeLock> onTheGame = QCoro::waitFor(tab->getSolver()->getNodeLocks());
        QCOMPARE(onTheGame.size(), 1);
        QCOMPARE(onTheGame[0].history, QList<std::int32_t>{});
        QCOMPARE(onTheGame[0].hands.size(), classHands.size() - 1);
        const auto keptHandsFault = [&]() -> QString {
            const RangeActionDetail* detail = tab->activeNodeDetails()->find(single);
            if (detail == nullptr) {
                return single.toString() + QStringLiteral(" is gone");
            }
            for (const CardPairActionDetail& hand : detail->cardItems) {
                if (hand.cardFreq.cardPair == leftOut) {
                    continue;
                }
                const double* frequency = hand.strategy.find(rootActions[lastRoot]);
                if (frequency == nullptr || *frequency != 1.0) {
                    return handText(hand) + QStringLiteral(" plays ") +
                           (frequency ? QString::number(*frequency, 'g', 17) : QStringLiteral("none"));
                }
            }
            return {};
        };
        QTest::qWaitFor([&] { return keptHandsFault().isEmpty(); }, 20000);
        QVERIFY2(keptHandsFault().isEmpty(), qPrintable(keptHandsFault()));
    }

    void aThreeBetLineCarriesItsChipsToTheFlop() {
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        clickAction(view, QStringLiteral("preflop"), TablePosition::UTG, QStringLiteral("Raise"));
        for (TablePosition seat : {TablePosition::HJ, TablePosition::CO, TablePosition::BU, TablePosition::SB}) {
            clickAction(view, QStringLiteral("preflop"), seat, QStringLiteral("Fold"));
        }
        clickAction(view, QStringLiteral("preflop"), TablePosition::BB, QStringLiteral("Raise"));
        clickAction(view, QStringLiteral("preflop"), TablePosition::UTG, QStringLiteral("Call"));
        QPointer<SelectPokersDialog> picker = waitForPicker();
        QVERIFY(picker);
        // Both put in the big blind's 3-bet size; the small blind's 0.5 stays in the pot.
        const double threeBet = tab->getRaiseSize(TablePosition::BB, PreflopStage::FaceRFI, TablePosition::UTG);
        QVERIFY(threeBet > 2);
        const std::optional<PreflopChips> chips = tab->preflopLineChips();
        QVERIFY(chips.has_value());
        QCOMPARE(chips->pot, 2 * threeBet + 0.5);
        QCOMPARE(tab->preflopLineBehind(), 100 - threeBet);
        // The similar-flop search looks at the 3-bet pot of the big blind against the first seat.
        QVERIFY(!tab->singleRaisePot);
        QVERIFY(tab->bbVsUtg);
        picker->reject();
    }

    void aNineSeatSolveSurvivesTheSettingsPageAndStopKeepsAWalkableStrategy() {
        // A target no solve reaches in the test's time: the solve runs until Stop.
        QCoro::waitFor(Setting::instance().setTargetExploitability(0.00001));
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        QComboBox* players = view->setupRow()->playersBox();
        const int nine = players->findData(9);
        QVERIFY(nine >= 0);
        players->setCurrentIndex(nine);
        emit players->activated(nine);
        QVERIFY(QTest::qWaitFor([&] { return view->setupRow()->seatBox(TablePosition::UTG2) != nullptr; }));
        QVERIFY(QTest::qWaitFor([&] { return view->bar()->content().preflopBlocks.size() == 9; }));
        clickSeat(view, TablePosition::BU);
        QVERIFY(QTest::qWaitFor([&] { return tab->heroPos() == TablePosition::BU; }));

        for (TablePosition seat : {TablePosition::UTG, TablePosition::UTG1, TablePosition::UTG2, TablePosition::LJ,
                                   TablePosition::HJ, TablePosition::CO}) {
            clickAction(view, QStringLiteral("preflop"), seat, QStringLiteral("Fold"));
        }
        clickAction(view, QStringLiteral("preflop"), TablePosition::BU, QStringLiteral("Raise"));
        clickAction(view, QStringLiteral("preflop"), TablePosition::SB, QStringLiteral("Fold"));
        clickAction(view, QStringLiteral("preflop"), TablePosition::BB, QStringLiteral("Call"));
        typeCards(QStringLiteral("7s5s2h"), 3);

        // The panel follows the solve: iterations, exploitability against the target, time and memory.
        SolveProgressPanel* panel = view->postflopView()->progress();
        QVERIFY(QTest::qWaitFor([&] {
            const std::optional<SolveStatus> status = tab->getDirectSolveStatus();
            return status && status->iterations >= 1 && status->exploitability >= 0;
        }, kSolveWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return panel->figures()->text().contains(QStringLiteral("target 0.001%")); }, 3000));
        QCOMPARE(panel->mode(), SolveProgressPanel::Mode::Running);
        const QString figures = panel->figures()->text();
        for (const QString& part : {QStringLiteral("Iteration "), QStringLiteral("Exploitability "),
                                    QStringLiteral(" elapsed"), QStringLiteral(" left"), QStringLiteral("Memory ")}) {
            QVERIFY2(figures.contains(part), qPrintable(figures));
        }
        QVERIFY(panel->stopButton()->isVisible());
        QCOMPARE(TabData::runningSolveCount(), 1);

        // A visit to the settings page, where a setting of the game changes, keeps the tab and its solve.
        QWidget* analysisPage = root_->homePage()->currentPage();
        root_->homePage()->_onItemTapped(2);
        QVERIFY(!tab->disposed);
        QCoro::waitFor(Setting::instance().setRakeRate(0.04));
        QTest::qWait(300);
        QVERIFY(tab->isDirectSolveRunning());
        root_->homePage()->_onItemTapped(0);
        QCOMPARE(root_->homePage()->currentPage(), analysisPage);
        QCOMPARE(tabView(), view);
        QVERIFY(tab->isDirectSolveRunning());

        // Stop: the strategy reached is shown, with its exploitability, and the note on the settings.
        QVERIFY(QTest::qWaitFor([&] { return panel->stopButton()->isVisible(); }));
        QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return tab->isDirectSolved() && tab->activePostflopNode() != nullptr; }, 60000));
        QVERIFY(tab->isDirectSolveStopped());
        QVERIFY(tab->directSolveExploitability().has_value());
        QVERIFY(*tab->directSolveExploitability() > 0);
        QVERIFY(QTest::qWaitFor([&] { return panel->mode() == SolveProgressPanel::Mode::Solved; }));
        const QString outcome = panel->message()->text();
        QVERIFY2(outcome.startsWith(QStringLiteral("Stopped at ")), qPrintable(outcome));
        QVERIFY2(outcome.contains(QStringLiteral("Settings changed since this spot was solved")), qPrintable(outcome));
        QCOMPARE(TabData::runningSolveCount(), 0);
        expectViewsShowSolver(view);

        // The stopped strategy is walked like a finished one; a stopped solve is not kept in the cache.
        clickAction(view, QStringLiteral("flop"), TablePosition::BB, QStringLiteral("Check"));
        QVERIFY(QTest::qWaitFor([&] { return activeSeatIs(tab, TablePosition::BU); }, 60000));
        expectViewsShowSolver(view);
        QVERIFY(!QDir(QStringLiteral("flopcache/solved")).exists() ||
                QDir(QStringLiteral("flopcache/solved")).entryList(QDir::Files).isEmpty());
    }

    void aFailedSolveShowsItsReasonAndRetrySolves() {
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        heroOnTheButtonOpensBigBlindCalls(view);
        SolveProgressPanel* panel = view->postflopView()->progress();
        {
            // The engine refuses a game larger than the memory it may use.
            qputenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB", "1");
            typeCards(QStringLiteral("Th9h8d"), 3);
            QVERIFY(QTest::qWaitFor([&] { return panel->mode() == SolveProgressPanel::Mode::Failed; }, kSolveWaitMs));
            qunsetenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB");
        }
        QVERIFY2(panel->message()->text().contains(QStringLiteral("not enough memory for this solve")),
                 qPrintable(panel->message()->text()));
        QVERIFY(panel->retryButton()->isVisible());
        QVERIFY(!panel->bar()->isVisible());
        QVERIFY(!tab->isDirectSolveRunning());

        QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return tab->isSolved() && tab->activePostflopNode() != nullptr; }, kSolveWaitMs));
        QVERIFY(!tab->directSolveFailure().has_value());
        QVERIFY(!panel->retryButton()->isVisible());
        QVERIFY(tab->activePostflopNode()->pos == TablePosition::BB);
        expectViewsShowSolver(view);
    }

    void threePlayersOnTheFlopGetTheHeadsUpMessage() {
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        clickAction(view, QStringLiteral("preflop"), TablePosition::UTG, QStringLiteral("Raise"));
        clickAction(view, QStringLiteral("preflop"), TablePosition::HJ, QStringLiteral("Call"));
        for (TablePosition seat : {TablePosition::CO, TablePosition::BU, TablePosition::SB}) {
            clickAction(view, QStringLiteral("preflop"), seat, QStringLiteral("Fold"));
        }
        clickAction(view, QStringLiteral("preflop"), TablePosition::BB, QStringLiteral("Call"));
        typeCards(QStringLiteral("Th9h8d"), 3);
        SolveProgressPanel* panel = view->postflopView()->progress();
        QVERIFY(QTest::qWaitFor([&] { return panel->mode() == SolveProgressPanel::Mode::NotHeadsUp; }, 10000));
        QCOMPARE(panel->message()->text(),
                 QStringLiteral("The solver plays heads-up spots: more than two players reached this flop."));
        QVERIFY(!panel->bar()->isVisible());
        QVERIFY(!view->postflopView()->stateLabel()->isVisible());
        QCOMPARE(TabData::runningSolveCount(), 0);
    }

    void aHeroChangeOrAnotherFlopDuringASolveLeavesOneSolveRunning() {
        QCoro::waitFor(Setting::instance().setTargetExploitability(0.00001));
        QuintorTabView* view = tabView();
        const std::shared_ptr<TabData> tab = view->tab();
        heroOnTheButtonOpensBigBlindCalls(view);
        typeCards(QStringLiteral("Th9h8d"), 3);
        const auto running = [&] {
            const std::optional<SolveStatus> status = tab->getDirectSolveStatus();
            return status && status->running;
        };
        QVERIFY(QTest::qWaitFor(running, kSolveWaitMs));

        // Another flop picked on the bar: the first solve is cancelled before the second is built.
        const std::shared_ptr<SolverProxy> first = tab->directSolverProxy();
        clickTarget(view, QStringLiteral("board:flop"));
        typeCards(QStringLiteral("Qs7d2c"), 3);
        int most = 0;
        QVERIFY(QTest::qWaitFor([&] {
            most = std::max(most, TabData::runningSolveCount());
            return tab->directSolverProxy() != first && running();
        }, kSolveWaitMs));
        for (int i = 0; i < 20; ++i) {
            most = std::max(most, TabData::runningSolveCount());
            QTest::qWait(20);
        }
        QCOMPARE(most, 1);
        QVERIFY(!first->isRunning);

        // A hero change drops the hand and its solve: nothing runs afterwards.
        clickSeat(view, TablePosition::CO);
        QVERIFY(QTest::qWaitFor([&] { return tab->heroPos() == TablePosition::CO; }));
        // (The iteration in progress ends first: on a loaded machine that takes a few seconds.)
        QVERIFY(QTest::qWaitFor([&] { return TabData::runningSolveCount() == 0; }, 60000));
        QVERIFY(tab->directSolverProxy() == nullptr);
    }

    // A day of study in short: 30 hands in a row with real coarse solves, each on another flop, with a visit
    // to the settings page, a language switch and a theme switch between hands. Resident memory after hand 30
    // stays within 10 % of after hand 3, and neither open files nor threads grow. It takes several minutes,
    // so it runs only in the soak mode (QUINTOR_SOAK=1, as scripts/test --soak sets it).
    void aLongSessionKeepsMemoryFilesAndThreadsFlat() {
        if (qEnvironmentVariableIsEmpty("QUINTOR_SOAK")) {
            QSKIP("the long session runs in the soak mode: scripts/test --soak");
        }
        const QStringList flops = QStringLiteral(
                                      "Th9h8d,Qs7d2c,As8c3h,Kd7s6s,9c5d2h,JhJd4c,Ac4s4d,8s7h6c,KhQc2s,Td5s5c,"
                                      "7d3c2h,Ah9s3s,QdJc7h,6h5h2d,KcKs8d,Jd8c3c,As2d2c,9h8s4d,Tc7c6d,Qh4h3s,"
                                      "AdKcJs,8d6c3h,5s4c2d,JcTd9h,Kh5c5d,Qc9d6s,7c7d2s,Ah6d5c,Ts9c3d,4h3d2c")
                                      .split(u',');
        // QUINTOR_SOAK_HANDS shortens the session (the leak checker's run needs a handful of hands only); the
        // memory bound holds for the whole session.
        const int hands = qEnvironmentVariableIsSet("QUINTOR_SOAK_HANDS")
                              ? std::clamp(qEnvironmentVariableIntValue("QUINTOR_SOAK_HANDS"), 1, int(flops.size()))
                              : int(flops.size());
        MyHomePage* home = root_->homePage();
        QMenu* languages = home->languageMenu();
        QVERIFY(languages->actions().size() == 4);  // the system's language, English, 简体, 繁體
        QuintorTabView* view = tabView();
        heroOnTheButtonOpensBigBlindCalls(view);
        SessionFootprint afterThird;
        for (int hand = 1; hand <= hands; ++hand) {
            view = tabView();
            QVERIFY(view != nullptr);
            const std::shared_ptr<TabData> tab = view->tab();
            if (hand > 1) {
                clickTarget(view, QStringLiteral("board:flop"));
            }
            typeCards(flops[hand - 1], 3);
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return tab->flopCards() == CardItem::parseCardItems(flops[hand - 1]) &&
                                    tab->isDirectSolved() && tab->activeNodeDetails().has_value();
                         },
                         kSolveWaitMs),
                     qPrintable(flops[hand - 1]));
            // The first decision of the flop.
            clickAction(view, QStringLiteral("flop"), TablePosition::BB, QStringLiteral("Check"));
            QVERIFY(QTest::qWaitFor([&] { return activeSeatIs(tab, TablePosition::BU); }, kSolveWaitMs));

            // Between hands: the settings page and back, the languages, the other theme.
            home->_onItemTapped(2);
            QVERIFY(QTest::qWaitFor([&] { return home->selectedIndex() == 2; }));
            QTest::qWait(20);
            home->_onItemTapped(0);
            QVERIFY(QTest::qWaitFor([&] { return tabView() != nullptr; }));
            // Both Chinese tables, then English again, which the bar's labels are clicked by.
            for (const int language : {2, 3, 1}) {
                languages->actions()[language]->trigger();
                QTest::qWait(20);
            }
            QVERIFY(QTest::qWaitFor([] { return Translations::instance().current() == AppLocale::enUS; }));
            QTest::mouseClick(home->themeToggle(), Qt::LeftButton);
            // The old look fades out over 200 ms from a picture of the whole window, which goes with the fade:
            // the figures are read once it has gone, not with a window-sized picture still on screen.
            QVERIFY(QTest::qWaitFor([&] { return window_->findChildren<QGraphicsOpacityEffect*>().isEmpty(); }));

            const std::shared_ptr<SolverProxy> solve = tab->directSolverProxy();
            QVERIFY(solve != nullptr && solve->finalStatus.has_value() && solve->finalStatus->memoryBytes > 0);
            const SessionFootprint footprint = SessionFootprint::now(solve->finalStatus->memoryBytes);
            qInfo().noquote() << QStringLiteral("after hand %1: %2").arg(hand).arg(footprint.text());
            if (hand == std::min(3, hands)) {
                afterThird = footprint;
            }
        }
        const SessionFootprint afterLast = SessionFootprint::now(tabView()->tab()->directSolverProxy()->finalStatus->memoryBytes);
        const QString figures = QStringLiteral("after hand 3: %1; after hand %2: %3")
                                    .arg(afterThird.text())
                                    .arg(hands)
                                    .arg(afterLast.text());
        qInfo().noquote() << figures;
        if (hands == flops.size()) {
            QVERIFY2(afterLast.sessionBytes() <= afterThird.sessionBytes() * 1.10, qPrintable(figures));
        }
        QVERIFY2(afterLast.openFiles <= afterThird.openFiles, qPrintable(figures));
        QVERIFY2(afterLast.threads <= afterThird.threads, qPrintable(figures));
        // The rotating log stays within its bound: no file of it past 5 MB. (The log keeps warnings and errors
        // only, and a session without faults writes none: the bound itself is the log's own test's.)
        for (const QFileInfo& file : QDir(QStringLiteral("logs")).entryInfoList(QDir::Files)) {
            QVERIFY2(file.size() <= 5242880, qPrintable(file.fileName()));
        }
    }

  private:
    // Narrow ranges for the button's open and the big blind's call on the 100 BB table: each solve of the
    // long session takes seconds.
    static void writeNarrowHeadsUpRanges() {
        const QDir table(QDir(RangePaths::userRangeRootDir()).filePath(QStringLiteral("Cash_100BB_6Max")));
        QVERIFY(table.mkpath(QStringLiteral(".")));
        QList<RangeCardFrequency> opens = RangeCardFrequency::createCardPairsFromStr(QStringLiteral("AA,KK,QQ,AKs"));
        for (RangeCardFrequency& record : opens) {
            record = RangeCardFrequency(record.cardPair, 100.0, 0.0, 0.0, 0.0);
        }
        QList<RangeCardFrequency> calls = RangeCardFrequency::createCardPairsFromStr(QStringLiteral("JJ,TT,AQs"));
        for (RangeCardFrequency& record : calls) {
            record = RangeCardFrequency(record.cardPair, 0.0, 100.0, 0.0, 0.0);
        }
        writeTextFileAtomically(table.filePath(QStringLiteral("BU_RFI.yaml")), formatRangeFileText(opens));
        writeTextFileAtomically(table.filePath(QStringLiteral("BB_FaceRFI_from_BU.yaml")), formatRangeFileText(calls));
    }

    // A click on the seat's check box, where its mark is.
    static void clickSeat(QuintorTabView* view, TablePosition seat) {
        QCheckBox* box = view->setupRow()->seatBox(seat);
        QVERIFY(box != nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::qWait(5);
    }

    QuintorTabView* tabView() const {
        auto* page = qobject_cast<QuintorPage*>(root_->homePage()->currentPage());
        return page != nullptr ? page->currentTabView() : nullptr;
    }

    static QList<ActionBarNodeBlock> blocksOf(const ActionBarContent& content, const QString& street) {
        if (street == u"preflop") {
            return content.preflopBlocks;
        }
        return street == u"flop" ? content.flopBlocks : street == u"turn" ? content.turnBlocks : content.riverBlocks;
    }

    // Clicks, on the bar, the button of the seat's newest block on the street's line whose label starts with
    // prefix, once that button can be clicked.
    static void clickAction(QuintorTabView* view, const QString& street, TablePosition seat, const QString& prefix) {
        // The screen redraws after the previous click first, as it does between a user's clicks.
        QTest::qWait(5);
        ActionLineBar* bar = view->bar();
        const bool ready = QTest::qWaitFor([&] { return bar->buttonTarget(street, seat, prefix) != nullptr; },
                                           street == u"preflop" ? 5000 : kSolveWaitMs);
        if (!ready) {
            QStringList shown;
            for (const ActionBarNodeBlock& block : blocksOf(bar->content(), street)) {
                QStringList labels;
                for (const ActionButtonView& button : block.view.buttons) {
                    labels.append(button.label + (button.selected ? QStringLiteral("*") : QString()));
                }
                shown.append(block.view.header + u'[' + labels.join(u',') + u']' + block.view.waitingText);
            }
            QFAIL(qPrintable(QStringLiteral("no %1 button for %2 on the %3 line: %4")
                                 .arg(prefix, name(seat), street, shown.join(QStringLiteral(" | ")))));
        }
        const QPoint center = bar->buttonTarget(street, seat, prefix)->rect.center().toPoint();
        bar->ensureVisible(center.x(), center.y(), 40, 10);
        QTest::mouseClick(bar->canvas(), Qt::LeftButton, {}, center);
    }

    // On a 6-seat table: UTG, HJ and CO fold, the button raises, the small blind folds, the big blind calls.
    static void buttonOpensBigBlindCalls(QuintorTabView* view) {
        for (TablePosition seat : {TablePosition::UTG, TablePosition::HJ, TablePosition::CO}) {
            clickAction(view, QStringLiteral("preflop"), seat, QStringLiteral("Fold"));
        }
        clickAction(view, QStringLiteral("preflop"), TablePosition::BU, QStringLiteral("Raise"));
        clickAction(view, QStringLiteral("preflop"), TablePosition::SB, QStringLiteral("Fold"));
        clickAction(view, QStringLiteral("preflop"), TablePosition::BB, QStringLiteral("Call"));
    }

    // The hero takes the button, then the line of buttonOpensBigBlindCalls.
    static void heroOnTheButtonOpensBigBlindCalls(QuintorTabView* view) {
        clickSeat(view, TablePosition::BU);
        QVERIFY(QTest::qWaitFor([&] { return view->tab()->heroPos() == TablePosition::BU; }));
        buttonOpensBigBlindCalls(view);
    }

    // Clicks the bar's target of that name (scrolled into view first).
    static void clickTarget(QuintorTabView* view, const QString& name) {
        QTest::qWait(5);
        ActionLineBar* bar = view->bar();
        QVERIFY2(QTest::qWaitFor([&] { return bar->target(name) != nullptr; }, 5000), qPrintable(name));
        const QPoint center = bar->target(name)->rect.center().toPoint();
        bar->ensureVisible(center.x(), center.y(), 40, 10);
        QTest::mouseClick(bar->canvas(), Qt::LeftButton, {}, center);
    }

    // Clicks a node's block in its header, away from its buttons.
    static void clickBlockHeader(QuintorTabView* view, const QString& name) {
        ActionLineBar* bar = view->bar();
        QVERIFY2(bar->target(name) != nullptr, qPrintable(name));
        const QPoint at = bar->target(name)->rect.topLeft().toPoint() + QPoint(10, 8);
        bar->ensureVisible(at.x(), at.y(), 40, 10);
        QTest::mouseClick(bar->canvas(), Qt::LeftButton, {}, at);
    }

    // The newest block of the bar lies inside its visible width.
    static void expectNewestBlockInView(ActionLineBar* bar) {
        const auto inView = [bar] {
            const QRect newest = bar->newestBlockRect();
            return newest.left() >= 0 && newest.right() <= bar->viewport()->width();
        };
        QVERIFY2(QTest::qWaitFor(inView, 2000),
                 qPrintable(QStringLiteral("newest block at %1..%2, view %3 wide")
                                .arg(bar->newestBlockRect().left())
                                .arg(bar->newestBlockRect().right())
                                .arg(bar->viewport()->width())));
    }

    static SelectPokersDialog* waitForPicker() {
        SelectPokersDialog* picker = nullptr;
        QTest::qWaitFor(
            [&] {
                picker = qobject_cast<SelectPokersDialog*>(QApplication::activeModalWidget());
                return picker != nullptr && picker->isVisible();
            },
            20000);
        return picker;
    }

    static void typeCards(const QString& text, int count) {
        QPointer<SelectPokersDialog> picker = waitForPicker();
        QVERIFY2(picker, "the card picker did not open");
        QTest::keyClicks(picker->textField(), text);
        QCOMPARE(picker->pickedSlots().size(), count);
        QVERIFY(QTest::qWaitFor([&] { return picker.isNull() || !picker->isVisible(); }));
    }

    static bool activeSeatIs(const std::shared_ptr<TabData>& tab, TablePosition seat) {
        return tab->activePostflopNode() != nullptr && tab->activePostflopNode()->pos == seat &&
               tab->activeNodeDetails().has_value();
    }

    static QPoint cellCenter(PokerHandGrid* grid, const RangeCardPair& pair) {
        for (int i = 0; i < grid->cells().size(); ++i) {
            if (grid->cells()[i].hand.hand == pair) {
                return grid->cellRect(i).center().toPoint();
            }
        }
        return {-1, -1};
    }

    static RangeCardPair classWithHands(const RangeDetails& strategy, int atLeast, std::optional<RangeCardPair> other) {
        for (const auto& [pair, detail] : strategy) {
            if (detail.cardItems.size() >= atLeast && pair != other) {
                return pair;
            }
        }
        return strategy.begin()->first;
    }

    static RangeCardPair classWithoutStrategy(const RangeDetails& strategy) {
        for (const QList<RangeCardPair>& row : createAllCardPairsFromLeftAndTopToRightBottom()) {
            for (const RangeCardPair& pair : row) {
                if (strategy.find(pair) == nullptr) {
                    return pair;
                }
            }
        }
        return RangeCardPair(CardValue::seven, CardValue::two, false);
    }

    // The grid, the table rows with every column, and the action titles equal what the solver reports for
    // the seat to act at its current node.
    // handsExpected: the seat to act still holds hands there (its range may have run out at a later node
    // of a solve stopped at its first check).
    static void expectViewsShowSolver(QuintorTabView* view, bool handsExpected = true) {
        QTest::qWait(20);
        const std::shared_ptr<TabData> tab = view->tab();
        const TablePosition seat = tab->activePostflopNode()->pos;
        const std::shared_ptr<Solver> solver = tab->getSolver();
        QVERIFY(solver != nullptr);
        QVERIFY(QCoro::waitFor(solver->getCurrentPlayer()) == seat);
        const QStringList actions = QCoro::waitFor(solver->getCurrentActions());
        QVERIFY(tab->currentActions() == actions);
        const RangeDetails expected = QCoro::waitFor(solver->getCurrentActionFrequencyOfPos(seat));
        QVERIFY(!handsExpected || !expected.empty());

        PokerHandGrid* grid = view->postflopView()->grid();
        QCOMPARE(grid->cells().size(), 169);
        int withStrategy = 0;
        QHash<QString, CardPairActionDetail> hands;
        for (const PokerHandCard& cell : grid->cells()) {
            const RangeActionDetail* detail = expected.find(cell.hand.hand);
            if (detail == nullptr) {
                QVERIFY(!cell.rightBottomText.has_value());
                continue;
            }
            ++withStrategy;
            QCOMPARE(cell.rightBottomText.value_or(QString()), formatDetailNumber(detail->ev));
            // The tooltip gives the class's figures, then its strategy.
            const QStringList tip = cell.tooltip.value_or(QString()).split(u'\n');
            QCOMPARE(tip.size(), 6);
            QCOMPARE(tip.front(), cell.hand.hand.toString());
            QCOMPARE(tip[3], QStringLiteral("EV ") + formatDetailNumber(detail->ev));
            QCOMPARE(tip.back(), detail->cardFrequency.tooltip());
            for (const CardPairActionDetail& hand : detail->cardItems) {
                hands.insert(handText(hand), hand);
            }
        }
        QCOMPARE(withStrategy, static_cast<int>(expected.size()));

        PostflopDetailTable* table = view->postflopView()->table();
        QVERIFY(table->isVisible());
        const PostflopDetailModel* model = table->detailModel();
        QCOMPARE(model->rowCount(), static_cast<int>(hands.size()));
        QCOMPARE(model->columnCount(), kFirstActionColumn + kColumnsPerAction * static_cast<int>(actions.size()));
        for (int action = 0; action < actions.size(); ++action) {
            const int column = kFirstActionColumn + kColumnsPerAction * action;
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(),
                     TabData::beatufyActionStr(actions[action], tab->potSize()));
            QCOMPARE(model->headerData(column + 1, Qt::Horizontal).toString(), QStringLiteral("EV"));
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString hand = model->cellText(row, static_cast<int>(DetailColumn::Hand));
            const auto found = hands.constFind(hand);
            QVERIFY2(found != hands.constEnd(), qPrintable(hand));
            const CardPairActionDetail& solved = *found;
            QCOMPARE(model->cellText(row, static_cast<int>(DetailColumn::EQ)), formatDetailPercent(solved.eq * 100));
            QCOMPARE(model->cellText(row, static_cast<int>(DetailColumn::EV)), formatDetailNumber(solved.ev));
            QCOMPARE(model->cellText(row, static_cast<int>(DetailColumn::EQR)), formatDetailPercent(solved.eqr * 100));
            // Each action's EV sits beside its frequency; the hand's EV is its strategy's mix of them.
            QCOMPARE(solved.actionEv.size(), actions.size());
            double mixedEv = 0;
            for (int action = 0; action < actions.size(); ++action) {
                const int column = kFirstActionColumn + kColumnsPerAction * action;
                QCOMPARE(model->cellText(row, column),
                         formatDetailPercent(*solved.strategy.find(actions[action]) * 100));
                const double actionEv = *solved.actionEv.find(actions[action]);
                QCOMPARE(model->cellText(row, column + 1), formatDetailNumber(actionEv));
                mixedEv += *solved.strategy.find(actions[action]) * actionEv;
            }
            // (Where the opponent's line reaches none of the seat's hands, every figure is 0.)
            if (solved.reach > 0) {
                QVERIFY2(std::abs(mixedEv - solved.ev) < 1e-3 * std::max(1.0, std::abs(solved.ev)), qPrintable(hand));
            }
        }
    }

    // Each heat mode colours every class by its figure on the mode's scale, writes the figure in the cell and
    // shows the legend of the scale; the strategy mode hides it again.
    static void expectDisplayModes(PostflopView* postflop, const std::shared_ptr<TabData>& tab) {
        QComboBox* modes = postflop->viewBar()->modeBox();
        QVERIFY(postflop->viewBar()->isVisible());
        QVERIFY(!postflop->legend()->isVisible());
        const RangeDetails& details = *tab->shownSeatDetails();
        for (GridDisplayMode mode : {GridDisplayMode::EV, GridDisplayMode::EQ, GridDisplayMode::EQR}) {
            modes->setCurrentIndex(modes->findData(static_cast<int>(mode)));
            QVERIFY(QTest::qWaitFor([&] { return tab->gridMode == mode; }));
            QTest::qWait(20);
            const HeatScale scale = heatScaleOf(details, mode);
            QVERIFY(postflop->legend()->isVisible());
            QCOMPARE(postflop->legend()->labels(),
                     (QStringList{modes->currentText(), gridModeText(scale.low, mode),
                                  gridModeText((scale.low + scale.high) / 2, mode), gridModeText(scale.high, mode)}));
            int shown = 0;
            for (const PokerHandCard& cell : postflop->grid()->cells()) {
                const RangeActionDetail* detail = details.find(cell.hand.hand);
                if (detail == nullptr) {
                    continue;
                }
                ++shown;
                const double value = gridModeValue(*detail, mode);
                QCOMPARE(cell.rightBottomText.value_or(QString()), gridModeText(value, mode));
                QCOMPARE(cell.colors, QList<QColor>{heatColor(scale.fraction(value))});
                QVERIFY(cell.tooltip->contains(QStringLiteral("EQR ") + formatDetailPercent(detail->eqr * 100)));
            }
            QCOMPARE(shown, static_cast<int>(details.size()));
            // The legend is painted: its bar runs from the low colour to the high one.
            const QImage legend = postflop->legend()->grab().toImage();
            const auto near = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
                       std::abs(a.blue() - b.blue()) <= 8;
            };
            const int barY = 6;
            QVERIFY(near(legend.pixelColor(74, barY), heatColor(0.0)));
            QVERIFY(near(legend.pixelColor(legend.width() - 5, barY), heatColor(1.0)));
        }
        modes->setCurrentIndex(modes->findData(static_cast<int>(GridDisplayMode::Strategy)));
        QVERIFY(QTest::qWaitFor([&] { return tab->gridMode == GridDisplayMode::Strategy; }));
        QVERIFY(QTest::qWaitFor([&] { return !postflop->legend()->isVisible(); }));
    }

    // Two curves, out of position first, each the seat's hands by equity along its combos, with the average
    // the range summary gives.
    static void expectEquityChart(PostflopView* postflop, const std::shared_ptr<TabData>& tab) {
        const QList<EquityChart::Series>& series = postflop->chart()->series();
        QCOMPARE(series.size(), 2);
        QCOMPARE(series[0].name, name(tab->getSolver()->oopPos()));
        QCOMPARE(series[1].name, name(tab->getSolver()->ipPos()));
        for (const EquityChart::Series& seat : series) {
            const RangeDetails& details = *tab->activeNodeAllPosDetails()->find(*parseTablePosition(seat.name));
            QCOMPARE(seat.curve.points, equityCurveOf(details).points);
            QVERIFY(seat.curve.points.size() > 20);
            QCOMPARE(seat.curve.points.front().x(), 0.0);
            QVERIFY(std::abs(seat.curve.points.back().x() - 1.0) < 1e-9);
            for (qsizetype i = 1; i < seat.curve.points.size(); ++i) {
                QVERIFY(seat.curve.points[i].y() <= seat.curve.points[i - 1].y());
            }
            QVERIFY(std::abs(seat.curve.average - summarizeRange(details, {}, 1).eq) < 1e-9);
        }
    }

    // The other player's range at the node: the grid draws how much of each class it holds in its colour, the
    // summary and the table are its own, without actions; back to the player to act, all return.
    static void expectOtherPlayer(PostflopView* postflop, const std::shared_ptr<TabData>& tab) {
        const TablePosition toAct = tab->activePostflopNode()->pos;
        const int actionCount = static_cast<int>(tab->currentActions()->size());
        postflop->viewBar()->otherButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return tab->showOtherSeat; }));
        QTest::qWait(20);
        const TablePosition other = *tab->shownSeat();
        QVERIFY(other != toAct);
        QVERIFY(postflop->viewBar()->otherButton()->isChecked());
        QCOMPARE(postflop->viewBar()->otherButton()->text(), name(other) + QStringLiteral(" range"));
        const RangeDetails& details = *tab->activeNodeAllPosDetails()->find(other);
        double combos = 0;
        int hands = 0;
        for (const auto& [pair, detail] : details) {
            combos += detail.combos;
            hands += static_cast<int>(detail.cardItems.size());
        }
        const RangeSummaryModel* figures = postflop->summary()->summaryModel();
        QVERIFY(figures->summary().actions.isEmpty());
        QVERIFY(std::abs(figures->summary().combos - combos) < 1e-9);
        QCOMPARE(figures->data(figures->index(0, 0)).toString(), QStringLiteral("Whole range"));
        const PostflopDetailModel* table = postflop->table()->detailModel();
        QCOMPARE(table->columnCount(), kFirstActionColumn);
        QCOMPARE(table->rowCount(), hands);
        QCOMPARE(table->cellText(0, static_cast<int>(DetailColumn::Strategy)), QString());
        const QColor seatColor = other == tab->getSolver()->oopPos() ? kOutOfPositionColor : kInPositionColor;
        int drawn = 0;
        for (const PokerHandCard& cell : postflop->grid()->cells()) {
            if (details.find(cell.hand.hand) != nullptr) {
                ++drawn;
                QCOMPARE(cell.colors.size(), 2);
                QCOMPARE(cell.colors.front(), seatColor);
                QVERIFY(cell.hand.ratios.front().value > 0 && cell.hand.ratios.front().value <= 100);
            }
        }
        QCOMPARE(drawn, static_cast<int>(details.size()));

        postflop->viewBar()->toActButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !tab->showOtherSeat; }));
        QTest::qWait(20);
        QVERIFY(*tab->shownSeat() == toAct);
        QCOMPARE(table->columnCount(), detailColumnCount(actionCount));
        QCOMPARE(figures->summary().actions.size(), actionCount);
    }

    // The hand table saved as CSV reads back as the table shows it; the summary copied to the clipboard is
    // its rows, tab-separated.
    static void expectExport(PostflopView* postflop) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("hands"));
        PostflopView::csvPathPicker() = [path](QWidget*) { return path; };
        postflop->viewBar()->saveButton()->menu()->actions().at(1)->trigger();
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(saved.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const PostflopDetailModel* table = postflop->table()->detailModel();
        QCOMPARE(lines.size(), table->rowCount() + 1);
        QVERIFY(lines.front().startsWith(QStringLiteral("Hand,Strategy,EQ,EV,EQR,")));
        QCOMPARE(lines.front().count(u','), table->columnCount() - 1);
        QCOMPARE(lines[1].section(u',', 0, 0), table->cellText(0, 0));
        QCOMPARE(lines[1].section(u',', -1), table->cellText(0, table->columnCount() - 1));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);

        postflop->viewBar()->copyButton()->menu()->actions().at(0)->trigger();
        const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        const RangeSummaryModel* figures = postflop->summary()->summaryModel();
        QCOMPARE(copied.size(), figures->rowCount() + 1);
        QCOMPARE(copied[1].section(u'\t', 0, 0), figures->data(figures->index(0, 0)).toString());
        QCOMPARE(copied.last().section(u'\t', -1), figures->data(figures->index(figures->rowCount() - 1,
                                                                                  RangeSummaryModel::Mix),
                                                                   Qt::AccessibleTextRole)
                                                       .toString());
    }

    static void expectTableShowsClass(const PostflopDetailModel* model, const RangeDetails& strategy,
                                      const RangeCardPair& pair) {
        QCOMPARE(model->rowCount(), static_cast<int>(strategy.find(pair)->cardItems.size()));
        for (const CardPairActionDetail& row : model->rows()) {
            QVERIFY2(pair.containCardPair(row.cardFreq.cardPair), qPrintable(handText(row)));
        }
    }

    static void pressTitle(PostflopDetailTable* table, int column) {
        QHeaderView* header = table->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(20);
    }

    static void expectSorted(PostflopDetailTable* table, const std::function<double(const CardPairActionDetail&)>& key,
                             bool highToLow) {
        const QList<CardPairActionDetail>& rows = table->detailModel()->rows();
        QVERIFY(rows.size() > 2);
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const double previous = key(rows[i - 1]);
            const double current = key(rows[i]);
            QVERIFY2(highToLow ? previous >= current : previous <= current,
                     qPrintable(QStringLiteral("row %1: %2 then %3").arg(i).arg(previous).arg(current)));
        }
    }

    std::unique_ptr<TempProfile> profile_;
    std::unique_ptr<QTemporaryDir> documents_;
    std::unique_ptr<QMainWindow> window_;
    MyApp* root_ = nullptr;
};

QTEST_MAIN(AnalysisHandTest)
#include "analysis_hand_test.moc"
