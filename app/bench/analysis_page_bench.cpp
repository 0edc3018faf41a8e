// The analysis page's responsiveness with a solved flop of 1326 hands behind the detail table (both seats
// hold every hand): the time of one hover over the strategy grid (the hover handler, the filter of the
// table and the repaint of the tab), the time of one change notification's refresh and repaint of the whole
// tab, and during a solve the gaps between the ticks of a one-second timer (the event loop must stay free);
// then, moving between the big blind's first node and the button's node after its check, the refresh and
// repaint of every view of the node (grid, legend, equity chart, range summary and categories, hand table)
// with the node's figures already read from the library.
//   analysis_page_bench                 the 1326-hand spot above
//   analysis_page_bench --default-spot  the button's default spot instead (BU opens 2.5, BB calls, Th 9h 8d,
//                                       100 BB stacks and the default ranges)
// (QUINTOR_NATIVES_LIBRARY names the solver library when it is not beside the program)

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "PostflopActionNode.h"
#include "action_line_bar.h"
#include "home_page.h"
#include "model/HeroPreflopStrategy.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "model/Setting.h"
#include "model/TabData.h"
#include "poker_hand.h"
#include "postflop_detail_table.h"
#include "quintor_page.h"
#include "quintor_page_state.h"
#include "select_pokers_dialog.h"
#include "strategy_views.h"
#include "table_setup_row.h"

namespace {

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {};
    }
    return {values[values.size() / 2], values[values.size() * 95 / 100], values.back()};
}

void print(const char* what, const Figures& figures) {
    std::printf("%-44s median %6.2f ms   p95 %6.2f ms   max %6.2f ms\n", what, figures.median, figures.p95, figures.max);
}

bool clickBar(QuintorTabView* view, TablePosition seat, const QString& prefix,
              const QString& street = QStringLiteral("preflop")) {
    QTest::qWait(5);
    const ActionBarTarget* target = view->bar()->buttonTarget(street, seat, prefix);
    if (target != nullptr) {
        QTest::mouseClick(view->bar()->canvas(), Qt::LeftButton, {}, target->rect.center().toPoint());
    }
    return target != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir profile;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.filePath("settings"));
    QDir::setCurrent(profile.path());
    RangePaths::setDocumentsDir(profile.filePath("documents"));
    const bool defaultSpot = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--default-spot");
    // The default spot plays the shipped ranges; the other one only the user ranges written below.
    if (!defaultSpot) {
        RangePaths::setAssetRoot(profile.filePath("assets"));
    }
    // Both seats play every hand at 20 big blinds: 1326 rows, a small tree.
    QList<RangeCardFrequency> everything;
    for (const RangeCardFrequency& record : RangeCardFrequency::createCardPairsFromStr("22+,A2+,K2+,Q2+,J2+,T2+,92+,82+,72+,62+,52+,42+,32")) {
        everything.append(record);
    }
    QList<RangeCardFrequency> calling;
    for (const RangeCardFrequency& record : everything) {
        calling.append(RangeCardFrequency(record.cardPair, 0, 100, 0, 0));
    }
    const QString folder = QDir(RangePaths::userRangeRootDir()).filePath("Cash_20BB_6Max");
    QDir().mkpath(folder);
    writeTextFileAtomically(folder + "/BU_RFI.yaml", formatRangeFileText(everything));
    writeTextFileAtomically(folder + "/BB_FaceRFI_from_BU.yaml", formatRangeFileText(calling));
    QCoro::waitFor(HeroPreflopStrategy::initPreflopRanges());
    QCoro::waitFor(Setting::instance().setTargetExploitability(0.02));
    if (!defaultSpot) {
        QCoro::waitFor(Setting::instance().setEffectStackSize(20));
    }

    QMainWindow window;
    window.resize(1280, 720);
    auto* root = new MyApp(&window);
    window.show();
    QTest::qWaitForWindowExposed(&window);
    auto* page = qobject_cast<QuintorPage*>(root->homePage()->currentPage());
    QuintorTabView* view = page->currentTabView();
    const std::shared_ptr<TabData> tab = view->tab();
    if (!defaultSpot) {
        QComboBox* depth = view->setupRow()->stackDepthBox();
        depth->setCurrentIndex(depth->findData(20));
        emit depth->activated(depth->currentIndex());
        QTest::qWait(5);
    }
    view->setupRow()->seatBox(TablePosition::BU)->click();
    for (TablePosition seat : {TablePosition::UTG, TablePosition::HJ, TablePosition::CO}) {
        clickBar(view, seat, QStringLiteral("Fold"));
    }
    clickBar(view, TablePosition::BU, QStringLiteral("Raise"));
    clickBar(view, TablePosition::SB, QStringLiteral("Fold"));
    clickBar(view, TablePosition::BB, QStringLiteral("Call"));
    SelectPokersDialog* picker = nullptr;
    QTest::qWaitFor([&] { return (picker = qobject_cast<SelectPokersDialog*>(QApplication::activeModalWidget())); }, 20000);
    if (picker == nullptr) {
        std::fprintf(stderr, "the flop picker did not open\n");
        return 1;
    }

    // During the solve: a one-second timer's ticks.
    std::vector<double> gaps;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setInterval(1000);
    qint64 last = -1;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0) {
            gaps.push_back(static_cast<double>(now - last));
        }
        last = now;
    });
    clock.start();
    ticker.start();
    QTest::keyClicks(picker->textField(), defaultSpot ? QStringLiteral("Th9h8d") : QStringLiteral("Kd8s4c"));
    QTest::qWaitFor([&] { return tab->isSolved() && tab->activeNodeDetails().has_value(); }, 1800000);
    ticker.stop();
    const double solveSeconds = static_cast<double>(clock.elapsed()) / 1000;
    QTest::qWait(50);

    PostflopView* postflop = view->postflopView();
    PokerHandGrid* grid = postflop->grid();
    std::printf("solved in %.1f s; detail table rows: %d\n", solveSeconds, postflop->table()->detailModel()->rowCount());
    std::printf("%-44s %zu ticks, longest gap %.0f ms\n", "one-second timer during the solve", gaps.size() + 1,
                gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));

    // Hover: a move onto each cell in turn, the refresh it causes and the paint of what the refresh marked
    // dirty; then the same with a forced repaint of the whole tab (the worst case).
    const auto hover = [grid](int cell) {
        const QPointF at = grid->cellRect(cell).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QCoreApplication::processEvents();
    };
    std::vector<double> hovers;
    std::vector<double> fullRepaints;
    for (int round = 0; round < 4; ++round) {
        for (int cell = 0; cell < grid->cells().size(); ++cell) {
            QElapsedTimer timer;
            timer.start();
            hover(cell);
            if (round < 3) {
                QCoreApplication::processEvents();
            } else {
                view->repaint();
            }
            (round < 3 ? hovers : fullRepaints).push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    print("hover: handler, filter, refresh and repaint", summarise(hovers));
    print("hover with a repaint of the whole tab", summarise(fullRepaints));

    // A change notification: the whole tab read again and repainted (no filter: all 1326 rows).
    tab->hoveredCardPair.reset();
    std::vector<double> refreshes;
    for (int round = 0; round < 200; ++round) {
        QElapsedTimer timer;
        timer.start();
        QuintorPageState::_notifyPostChange(*tab);
        QCoreApplication::processEvents();
        view->repaint();  // every widget of the tab, whether it changed or not
        refreshes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    print("notification: refresh and repaint of the tab", summarise(refreshes));

    // Moving between two nodes: each node's figures as the bar's click reads them, then set and shown.
    struct NodeFigures {
        std::shared_ptr<PostFlopActionNode> node;
        std::optional<RangeDetails> details;
        std::optional<SeatRangeDetails> allSeats;
        std::optional<QStringList> actions;
        int pot = 0;
        int behind = 0;
    };
    const auto capture = [&tab] {
        return NodeFigures{tab->activePostflopNode(), tab->activeNodeDetails(), tab->activeNodeAllPosDetails(),
                           tab->currentActions(), tab->potSize(), tab->behindSize()};
    };
    const NodeFigures first = capture();
    const TablePosition firstSeat = first.node->pos;
    if (!clickBar(view, firstSeat, QStringLiteral("Check"), QStringLiteral("flop")) ||
        !QTest::qWaitFor([&] { return tab->activePostflopNode() && tab->activePostflopNode()->pos != firstSeat &&
                                      tab->activeNodeDetails().has_value(); }, 120000)) {
        std::fprintf(stderr, "the check on the flop was not played\n");
        return 1;
    }
    QTest::qWait(50);
    const NodeFigures second = capture();
    std::vector<double> moves;
    for (int round = 0; round < 100; ++round) {
        const NodeFigures& to = round % 2 == 0 ? first : second;
        QElapsedTimer timer;
        timer.start();
        tab->setActivePostflopActionNode(to.node, to.details, to.allSeats, to.actions, to.pot, to.behind);
        QCoreApplication::processEvents();
        view->repaint();
        moves.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    print("another node: every view refreshed and repainted", summarise(moves));
    return 0;
}
