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
// (QUINTOR_NATIVES_LIBRARY names the solver library when it is not beside the program; QUINTOR_BENCH_DIR names a
// working folder kept between runs, so that a second run loads the solved spot from its cache of solved spots
// instead of solving it again)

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
#include <type_traits>
#include <cstdio>
#include <ctime>
#include <vector>

#include "PostflopActionNode.h"
#include "action_line_bar.h"
#include "equity_chart.h"
#include "heat_legend.h"
#include "node_view_bar.h"
#include "range_summary_table.h"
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

// A time in milliseconds: on the wall clock, and the main thread's own CPU time, which is what the views cost
// whatever else the machine runs (the raster engine paints on the main thread).
struct Sample {
    double wall = 0;
    double cpu = 0;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class Stopwatch {
  public:
    Stopwatch() : cpuStart_(threadCpuMs()) { wall_.start(); }
    Sample sample() const { return {static_cast<double>(wall_.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart_}; }

  private:
    QElapsedTimer wall_;
    double cpuStart_;
};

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

void print(const char* what, const std::vector<Sample>& samples) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Sample& sample : samples) {
        wall.push_back(sample.wall);
        cpu.push_back(sample.cpu);
    }
    const Figures w = summarise(wall);
    const Figures c = summarise(cpu);
    std::printf("%-48s wall median %6.2f p95 %6.2f max %6.2f ms | main-thread CPU median %6.2f p95 %6.2f ms\n", what,
                w.median, w.p95, w.max, c.median, c.p95);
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
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("QUINTOR_BENCH_DIR");
    if (!kept.isEmpty()) {
        QDir().mkpath(kept);
    }
    const QDir profile(kept.isEmpty() ? temporary.path() : QDir(kept).absolutePath());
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
    std::vector<Sample> hovers;
    std::vector<Sample> fullRepaints;
    for (int round = 0; round < 4; ++round) {
        for (int cell = 0; cell < grid->cells().size(); ++cell) {
            Stopwatch timer;
            hover(cell);
            if (round < 3) {
                QCoreApplication::processEvents();
            } else {
                view->repaint();
            }
            (round < 3 ? hovers : fullRepaints).push_back(timer.sample());
        }
    }
    print("hover: handler, filter, refresh and repaint", hovers);
    print("hover with a repaint of the whole tab", fullRepaints);

    // A change notification: the whole tab read again and repainted (no filter: all 1326 rows).
    tab->hoveredCardPair.reset();
    std::vector<Sample> refreshes;
    for (int round = 0; round < 200; ++round) {
        Stopwatch timer;
        QuintorPageState::_notifyPostChange(*tab);
        QCoreApplication::processEvents();
        view->repaint();  // every widget of the tab, whether it changed or not
        refreshes.push_back(timer.sample());
    }
    print("notification: refresh and repaint of the tab", refreshes);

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
    // What the strategy grid shows at a node once every refresh has run: the check below that the timed
    // refresh is the whole of it.
    const auto gridText = [grid] {
        QString text;
        for (const PokerHandCard& cell : grid->cells()) {
            text += cell.rightBottomText.value_or(QString()) + cell.tooltip.value_or(QString());
            for (const QColor& color : cell.colors) {
                text += color.name();
            }
        }
        return text;
    };
    QString shown[2];
    for (int node = 0; node < 2; ++node) {
        const NodeFigures& to = node == 0 ? first : second;
        tab->setActivePostflopActionNode(to.node, to.details, to.allSeats, to.actions, to.pot, to.behind);
        QTest::qWait(20);
        shown[node] = gridText();
    }
    if (shown[0] == shown[1]) {
        std::fprintf(stderr, "the two nodes draw the same grid\n");
        return 1;
    }
    // 100 moves between the two nodes, each timed from setting the node through `timed`; `after` runs outside
    // the timed part. Each returns the samples and counts the moves whose grid did not show the node yet.
    int incomplete = 0;
    const auto timeMoves = [&](const auto& timed, const auto& after) {
        std::vector<Sample> samples;
        for (int round = 0; round < 100; ++round) {
            const NodeFigures& to = round % 2 == 0 ? first : second;
            Stopwatch timer;
            tab->setActivePostflopActionNode(to.node, to.details, to.allSeats, to.actions, to.pot, to.behind);
            timed();
            samples.push_back(timer.sample());
            incomplete += gridText() != shown[round % 2] ? 1 : 0;
            after();
            QCoreApplication::processEvents();
        }
        return samples;
    };
    const auto refresh = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); };
    const auto nothing = [] {};
    // The coalesced refresh of every view (a queued call), then one paint of the whole tab, changed or not; the
    // update requests the refresh posted find nothing left to paint.
    print("another node: every view refreshed and repainted", timeMoves([&] { refresh(); view->repaint(); }, nothing));
    // As this line was measured before: every posted event handled (the refresh and the paint of what it
    // changed), then the whole tab painted a second time.
    print("  the same, the changed views painted twice",
          timeMoves([&] { QCoreApplication::processEvents(); view->repaint(); }, nothing));
    // Where a move's time goes: the refresh alone (the views' figures and models, no paint), then each view's
    // own repaint at the node.
    print("  of which the refresh without painting", timeMoves(refresh, [&] { view->repaint(); }));
    if (incomplete > 0) {
        std::fprintf(stderr, "%d moves were timed before their refresh had run\n", incomplete);
        return 1;
    }
    const auto repaintEach = [](const char* what, const QList<QWidget*>& widgets) {
        std::vector<Sample> times;
        for (int round = 0; round < 50; ++round) {
            Stopwatch timer;
            for (QWidget* widget : widgets) {
                if (widget->isVisible()) {
                    widget->repaint();
                }
            }
            times.push_back(timer.sample());
        }
        print(what, times);
    };
    const auto widgetsOf = [view](auto* typed) {
        QList<QWidget*> widgets;
        for (auto* widget : view->findChildren<std::remove_pointer_t<decltype(typed)>*>()) {
            widgets.append(widget);
        }
        return widgets;
    };
    repaintEach("  repaint: strategy grid", widgetsOf(static_cast<PokerHandGrid*>(nullptr)));
    repaintEach("  repaint: heat legend", widgetsOf(static_cast<HeatLegend*>(nullptr)));
    repaintEach("  repaint: range summary", widgetsOf(static_cast<RangeSummaryTable*>(nullptr)));
    repaintEach("  repaint: hand table", widgetsOf(static_cast<PostflopDetailTable*>(nullptr)));
    repaintEach("  repaint: equity chart", widgetsOf(static_cast<EquityChart*>(nullptr)));
    repaintEach("  repaint: node view bar", widgetsOf(static_cast<NodeViewBar*>(nullptr)));
    repaintEach("  repaint: action line bar", widgetsOf(static_cast<ActionLineBar*>(nullptr)));
    repaintEach("  repaint: the whole tab", {view});
    return 0;
}
