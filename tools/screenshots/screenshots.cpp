// Renders the main window in its main states to PNG files (1280x720, offscreen): every page in both themes
// and the three languages, the drawer open, the card picker with masked cards and a message bar.
//   quintor-screenshots <output folder>

#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QComboBox>
#include <QTabWidget>
#include <QCursor>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <span>
#include <utility>

#include "LanguageChoice.h"
#include "PreflopRangeActionNotify.h"
#include "action_line_bar.h"
#include "home_page.h"
#include "model/TabData.h"
#include "poker_hand.h"
#include "quintor_page.h"
#include "range_builder_panel.h"
#include "node_view_bar.h"
#include "strategy_lock_panel.h"
#include "strategy_views.h"
#include "table_setup_row.h"
#include "model/HeroPreflopStrategy.h"
#include "model/PresolveQueue.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "presolve_flop.h"
#include "report_page.h"
#include "model/Setting.h"
#include "select_pokers_dialog.h"
#include "range_summary_table.h"
#include "solve_progress_panel.h"
#include "uis/SnackMessages.h"
#include "utils/tr.h"

namespace {

struct Look {
    const char* name;      // file name part
    const char* language;  // the stored language choice
};

constexpr Look kLanguages[] = {{"en", "English"}, {"zh_CN", "中文简体"}, {"zh_TW", "中文繁體"}};
// The looks of the shots that need a solve: each language once, English in both themes.
constexpr std::pair<bool, Look> kSolvedLooks[] = {
    {true, kLanguages[0]}, {false, kLanguages[1]}, {true, kLanguages[2]}};
constexpr const char* kPageNames[] = {"analysis", "presolve", "settings"};

// Whether the engine library is there for shots that solve; when not, says which shots are left out.
bool enginePresentFor(const char* shots) {
    if (qEnvironmentVariableIsSet("QUINTOR_NATIVES_LIBRARY")) {
        return true;
    }
    std::fprintf(stderr, "QUINTOR_NATIVES_LIBRARY not set: no %s screenshots\n", shots);
    return false;
}

// A main window with the shell, in the given theme and language, settled (no animation running).
class Screen {
  public:
    Screen(bool light, const char* language) {
        QSettings().setValue(Setting::kLightThemeKey, light);
        QSettings().setValue(kCurrentLangKey, QString::fromUtf8(language));
        window_.resize(1280, 720);
        root_ = new MyApp(&window_);
        window_.show();
        // The pointer rests away from every control, so nothing is drawn hovered.
        QCursor::setPos(window_.mapToGlobal(QPoint(1200, 600)));
        QTest::qWaitFor([this] { return home()->languagePair().has_value(); }, 5000);
        settle();
    }

    MyHomePage* home() const { return root_->homePage(); }

    // Switches the theme of the window on screen with the shell's theme button, and waits for its fade.
    void setTheme(bool light) {
        if (Setting::instance().lightTheme() != light) {
            QCoro::waitFor(home()->toggleTheme());
        }
        settle();
    }
    QMainWindow& window() { return window_; }

    static void settle() { QTest::qWait(450); }

    void save(const QString& path, QWidget* overlay = nullptr) {
        QImage image(window_.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        window_.render(&image);
        if (overlay != nullptr) {
            QPainter painter(&image);
            const QPoint at((image.width() - overlay->width()) / 2, (image.height() - overlay->height()) / 2);
            overlay->render(&painter, at, QRegion(), QWidget::DrawChildren);
        }
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(path));
    }

  private:
    QMainWindow window_;
    MyApp* root_;
};

QuintorTabView* analysisView(Screen& screen) {
    screen.home()->_onItemTapped(0);
    auto* page = qobject_cast<QuintorPage*>(screen.home()->currentPage());
    return page != nullptr ? page->currentTabView() : nullptr;
}

void chooseItem(QComboBox* box, int value) {
    const int item = box->findData(value);
    box->setCurrentIndex(item);
    emit box->activated(item);
    QTest::qWait(5);
}

void chooseHero(QuintorTabView* view, TablePosition seat) {
    if (QCheckBox* box = view->setupRow()->seatBox(seat)) {
        box->click();
    }
    QTest::qWait(5);
}

// Clicks the button of the seat's newest block on a street's line whose label starts with prefix, once the
// line shows it.
bool clickBar(QuintorTabView* view, const QString& street, TablePosition seat, const QString& prefix) {
    ActionLineBar* bar = view->bar();
    if (!QTest::qWaitFor([&] { return bar->buttonTarget(street, seat, prefix) != nullptr; }, 120000)) {
        return false;
    }
    const QPoint at = bar->buttonTarget(street, seat, prefix)->rect.center().toPoint();
    bar->ensureVisible(at.x(), at.y(), 40, 10);
    QTest::mouseClick(bar->canvas(), Qt::LeftButton, {}, at);
    QTest::qWait(5);
    return true;
}

bool typeIntoPicker(const QString& cards) {
    SelectPokersDialog* picker = nullptr;
    if (!QTest::qWaitFor([&] { return (picker = qobject_cast<SelectPokersDialog*>(QApplication::activeModalWidget())); },
                         20000)) {
        return false;
    }
    QTest::keyClicks(picker->textField(), cards);
    return QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
}

void pressCategory(RangeSummaryTable* summary, const HandCategory& category) {
    const RangeSummaryModel* model = summary->summaryModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (const std::optional<CategoryRow> shown = model->categoryAt(row); shown && shown->category == category) {
            summary->scrollTo(model->index(row, 0));
            QTest::mouseClick(summary->viewport(), Qt::LeftButton, {}, summary->visualRect(model->index(row, 0)).center());
            QTest::qWait(20);
            return;
        }
    }
}

void pressCell(PokerHandGrid* grid, const char* cls) {
    const RangeCardPair pair = RangeCardPair::listfromStr(QString::fromLatin1(cls)).first();
    for (int i = 0; i < grid->cells().size(); ++i) {
        if (grid->cells()[i].hand.hand == pair) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(i).center().toPoint());
            QTest::qWait(5);
            return;
        }
    }
}

// A solve the engine refuses (the memory it may use lowered to 1 MB), then the same flop retried and stopped
// after its first check: the failure with Retry and the stopped strategy with its exploitability.
void renderSolveOutcomes(const QDir& out, bool light, const Look& look) {
    if (!qEnvironmentVariableIsSet("QUINTOR_NATIVES_LIBRARY")) {
        return;
    }
    const QString suffix = QStringLiteral("%1_%2.png").arg(light ? "light" : "dark", look.name);
    QCoro::waitFor(Setting::instance().setTargetExploitability(0.00001));
    Screen screen(light, look.language);
    QuintorTabView* view = analysisView(screen);
    const std::shared_ptr<TabData> tab = view->tab();
    chooseHero(view, TablePosition::BU);
    for (TablePosition seat : {TablePosition::UTG, TablePosition::HJ, TablePosition::CO}) {
        clickBar(view, QStringLiteral("preflop"), seat, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
    }
    clickBar(view, QStringLiteral("preflop"), TablePosition::BU, trText(QT_TRANSLATE_NOOP("Quintor", "Raise")));
    clickBar(view, QStringLiteral("preflop"), TablePosition::SB, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
    clickBar(view, QStringLiteral("preflop"), TablePosition::BB, trText(QT_TRANSLATE_NOOP("Quintor", "Call")));
    SolveProgressPanel* panel = view->postflopView()->progress();
    qputenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB", "1");
    const bool picked = typeIntoPicker(QStringLiteral("7s5s2h"));
    const bool failed =
        picked && QTest::qWaitFor([&] { return panel->mode() == SolveProgressPanel::Mode::Failed; }, 120000);
    qunsetenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB");
    if (!failed) {
        std::fprintf(stderr, "the solve did not fail as asked\n");
        return;
    }
    Screen::settle();
    screen.save(out.filePath(QStringLiteral("analysis_solve_failed_") + suffix));

    panel->retryButton()->click();
    QTest::qWaitFor(
        [&] {
            const std::optional<SolveStatus> status = tab->getDirectSolveStatus();
            return status && status->exploitability >= 0;
        },
        300000);
    // Stopped a few checks in, where the strategy has taken shape.
    QTest::qWaitFor(
        [&] {
            const std::optional<SolveStatus> status = tab->getDirectSolveStatus();
            return status && status->exploitability >= 0 && status->exploitability < 0.2;
        },
        300000);
    panel->stopButton()->click();
    QTest::qWaitFor([&] { return tab->isSolved() && tab->activePostflopNode() != nullptr; }, 300000);
    Screen::settle();
    screen.save(out.filePath(QStringLiteral("analysis_solve_stopped_") + suffix));
}

// Node locks at the flop node on display: edit mode with three classes chosen, one of their hands left out
// and a mix set, the lock list after Solve again with both root EVs before and after, and the grid's change
// against the unlocked solution.
void renderLocks(QuintorTabView* view, const std::function<void(const char*)>& shot) {
    const std::shared_ptr<TabData> tab = view->tab();
    PostflopView* postflop = view->postflopView();
    // The node can be edited once the solve has finished and the page has read the node: on a busy machine
    // that is later than the solve's end that the caller waited for.
    QTest::qWaitFor([&] { return !tab->strategyEditBlock().has_value(); }, 600000);
    if (const std::optional<QString> block = tab->strategyEditBlock()) {
        std::fprintf(stderr, "no lock screenshots: %s\n", qPrintable(*block));
        return;
    }
    postflop->viewBar()->editButton()->click();
    QTest::qWait(20);
    // The first three classes of the range at the node (copied: a press redraws the page).
    QStringList classes;
    if (const std::optional<RangeDetails> details = tab->activeNodeDetails()) {
        for (const auto& [pair, detail] : *details) {
            if (classes.size() < 3) {
                classes.append(pair.toString());
            }
        }
    }
    for (const QString& cls : classes) {
        pressCell(postflop->grid(), cls.toLatin1().constData());
    }
    const QList<CardPair> hands = tab->lockHandsOfChoice();
    if (hands.size() > 1) {
        tab->toggleLockHand(hands.first());
    }
    StrategyLockPanel* panel = postflop->lockPanel();
    if (panel->sliders().size() > 1) {
        panel->sliders().last()->setValue(80);
    }
    panel->lockButton()->click();
    QTest::qWaitFor([&] { return tab->strategyLocks().size() == 1; }, 20000);
    shot("lock_edit");
    panel->solveAgainButton()->click();
    if (!QTest::qWaitFor([&] { return tab->rootEvsAfterLocks().has_value() && tab->isSolved(); }, 7200000)) {
        std::fprintf(stderr, "the locked spot was not solved in two hours: no lock list screenshots\n");
        return;
    }
    QTest::qWaitFor([&] { return !tab->isDirectSolveRunning() && tab->activeNodeDetails().has_value(); }, 60000);
    QTest::qWait(50);
    shot("lock_solved");
    postflop->viewBar()->editButton()->click();
    postflop->changeBox()->click();
    QTest::qWait(20);
    shot("lock_change");
    postflop->changeBox()->click();
    QTest::qWait(20);
}

// On 6 seats: folds to the button, who opens; the small blind folds and the big blind calls.
void buttonOpensBigBlindCalls(QuintorTabView* view) {
    for (TablePosition seat : {TablePosition::UTG, TablePosition::HJ, TablePosition::CO}) {
        clickBar(view, QStringLiteral("preflop"), seat, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
    }
    clickBar(view, QStringLiteral("preflop"), TablePosition::BU, trText(QT_TRANSLATE_NOOP("Quintor", "Raise")));
    clickBar(view, QStringLiteral("preflop"), TablePosition::SB, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
    clickBar(view, QStringLiteral("preflop"), TablePosition::BB, trText(QT_TRANSLATE_NOOP("Quintor", "Call")));
}

// Saves a lock shot in the look's theme and in the other one, then goes back to the look's theme.
std::function<void(const char*)> lockShot(Screen& screen, const QDir& out, bool light, const Look& look) {
    return [&screen, out, light, look](const char* name) {
        for (const bool lookLight : {light, !light}) {
            screen.setTheme(lookLight);
            screen.save(out.filePath(QStringLiteral("analysis_%1_%2_%3.png")
                                         .arg(QString::fromLatin1(name), lookLight ? "light" : "dark", look.name)));
        }
        screen.setTheme(light);
    };
}

// The lock shots alone (--locks): in each look the button's flop is solved at a coarse target, then locked.
void renderLockShots(const QDir& out) {
    if (!enginePresentFor("lock")) {
        return;
    }
    QCoro::waitFor(Setting::instance().setTargetExploitability(0.1));
    for (const auto& [light, look] : kSolvedLooks) {
        Screen screen(light, look.language);
        QuintorTabView* view = analysisView(screen);
        const std::shared_ptr<TabData> tab = view->tab();
        chooseItem(view->setupRow()->playersBox(), 6);
        if (tab->heroPos() != TablePosition::BU) {
            chooseHero(view, TablePosition::BU);
        }
        buttonOpensBigBlindCalls(view);
        if (!typeIntoPicker(QStringLiteral("Th9h8d")) ||
            !QTest::qWaitFor([&] { return tab->isSolved() && tab->activePostflopNode() != nullptr; }, 7200000)) {
            std::fprintf(stderr, "the flop was not solved: no lock screenshots\n");
            continue;
        }
        renderLocks(view, lockShot(screen, out, light, look));
    }
}

// The analysis page with the shipped ranges and real solves (stopped at their first check): the preflop
// detail on 9 and 6 seats with and without random colours, the range builder, a flop being solved, the
// solved flop filtered by a class, and the turn.
void renderAnalysis(const QDir& out) {
    if (!enginePresentFor("solved analysis")) {
        return;
    }
    // Solved far enough that every line keeps hands in both ranges.
    QCoro::waitFor(Setting::instance().setTargetExploitability(0.02));
    for (const auto& [light, look] : kSolvedLooks) {
        const QString suffix = QStringLiteral("%1_%2.png").arg(light ? "light" : "dark", look.name);
        const auto shot = [&](Screen& screen, const char* name) {
            Screen::settle();
            screen.save(out.filePath(QStringLiteral("analysis_%1_").arg(QString::fromLatin1(name)) + suffix));
        };
        Screen screen(light, look.language);
        QuintorTabView* view = analysisView(screen);
        const std::shared_ptr<TabData> tab = view->tab();

        // 9 seats: the cut-off faces the lojack's open.
        chooseItem(view->setupRow()->playersBox(), 9);
        chooseHero(view, TablePosition::CO);
        for (TablePosition seat : {TablePosition::UTG, TablePosition::UTG1, TablePosition::UTG2}) {
            clickBar(view, QStringLiteral("preflop"), seat, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
        }
        clickBar(view, QStringLiteral("preflop"), TablePosition::LJ, trText(QT_TRANSLATE_NOOP("Quintor", "Raise")));
        clickBar(view, QStringLiteral("preflop"), TablePosition::HJ, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
        shot(screen, "preflop_9max");

        // 6 seats, the button opens; then in random colours.
        chooseItem(view->setupRow()->playersBox(), 6);
        chooseHero(view, TablePosition::BU);
        for (TablePosition seat : {TablePosition::UTG, TablePosition::HJ, TablePosition::CO}) {
            clickBar(view, QStringLiteral("preflop"), seat, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
        }
        shot(screen, "preflop_6max");
        view->preflopDetail()->randomBox()->click();
        shot(screen, "preflop_random");
        view->preflopDetail()->randomBox()->click();

        // The range builder with three classes selected and the raise/call sliders.
        view->preflopDetail()->builderBox()->click();
        QTest::qWait(20);
        RangeBuilderPanel* builder = view->rangeBuilder();
        builder->multipleBox()->click();
        QTest::qWait(5);
        for (const char* cls : {"A5s", "A4s", "KJo"}) {
            pressCell(builder->grid(), cls);
        }
        emit builder->modeBox()->activated(1);
        QTest::qWait(5);
        builder->slider(RangeSlider::Raise)->setValue(40);
        builder->slider(RangeSlider::Call)->setValue(35);
        shot(screen, "range_builder");
        PreflopRangeActionNotify::prelfopRangePercentage().read(tab->id)->clearSelectCards();
        builder->builderBox()->click();
        QTest::qWait(20);

        // To the flop: the button opens, the big blind calls; the flop is solved.
        buttonOpensBigBlindCalls(view);
        // Solved anew in every look, not loaded from the solved-spot cache, so that the solve's progress shows.
        QDir(QStringLiteral("flopcache/solved")).removeRecursively();
        if (!typeIntoPicker(QStringLiteral("Th9h8d"))) {
            std::fprintf(stderr, "the flop picker did not open\n");
            return;
        }
        // The progress panel once the first check has measured the exploitability.
        QTest::qWaitFor(
            [&] {
                tab->getDirectSolverProgress();
                const std::optional<SolveStatus> status = tab->getDirectSolveStatus();
                return (status && status->exploitability >= 0) || tab->isDirectSolved();
            },
            120000);
        shot(screen, "flop_solving");
        // However long the solve takes on this machine: a shot of a solved page taken while it still solves
        // would show the progress instead.
        if (!QTest::qWaitFor([&] { return tab->isSolved() && tab->activePostflopNode() != nullptr; }, 7200000)) {
            std::fprintf(stderr, "the flop was not solved in two hours: no solved analysis shots\n");
            continue;
        }
        QTest::qWait(50);
        pressCell(view->postflopView()->grid(), "KQs");
        shot(screen, "flop_solved");
        pressCell(view->postflopView()->grid(), "KQs");
        // The range filtered to its flush draws by a press on that category.
        pressCategory(view->postflopView()->summary(), DrawCategory::FlushDraw);
        shot(screen, "flop_category");
        pressCategory(view->postflopView()->summary(), DrawCategory::FlushDraw);
        // The grid's heat maps, then the other player's range at the node.
        QComboBox* modes = view->postflopView()->viewBar()->modeBox();
        for (const auto& [mode, name] : {std::pair{GridDisplayMode::EV, "flop_ev"}, std::pair{GridDisplayMode::EQ, "flop_eq"},
                                         std::pair{GridDisplayMode::EQR, "flop_eqr"},
                                         std::pair{GridDisplayMode::Strategy, ""}}) {
            modes->setCurrentIndex(modes->findData(static_cast<int>(mode)));
            if (*name != 0) {
                shot(screen, name);
            }
        }
        view->postflopView()->viewBar()->otherButton()->click();
        shot(screen, "flop_other_player");
        view->postflopView()->viewBar()->toActButton()->click();
        view->postflopView()->lowerViews()->setCurrentIndex(1);
        shot(screen, "flop_equity_chart");
        view->postflopView()->lowerViews()->setCurrentIndex(0);
        renderLocks(view, lockShot(screen, out, light, look));

        clickBar(view, QStringLiteral("flop"), TablePosition::BB, trText(QT_TRANSLATE_NOOP("Quintor", "Check")));
        clickBar(view, QStringLiteral("flop"), TablePosition::BU, trText(QT_TRANSLATE_NOOP("Quintor", "Bet")));
        clickBar(view, QStringLiteral("flop"), TablePosition::BB, trText(QT_TRANSLATE_NOOP("Quintor", "Call")));
        if (!typeIntoPicker(QStringLiteral("2c"))) {
            continue;
        }
        QTest::qWaitFor(
            [&] { return tab->stage == TableStage::Turn && tab->activeNodeDetails().has_value(); }, 60000);
        shot(screen, "turn");

        // A bet and a call on the turn, then the river: the bar has followed the action to its right end.
        clickBar(view, QStringLiteral("turn"), TablePosition::BB,
                 trText(QT_TRANSLATE_NOOP("Quintor", "Bet")));
        clickBar(view, QStringLiteral("turn"), TablePosition::BU,
                 trText(QT_TRANSLATE_NOOP("Quintor", "Call")));
        if (typeIntoPicker(QStringLiteral("5s"))) {
            QTest::qWaitFor(
                [&] { return tab->stage == TableStage::River && tab->activeNodeDetails().has_value(); },
                60000);
            shot(screen, "river");
        }
    }
    for (const auto& [light, look] : kSolvedLooks) {
        renderSolveOutcomes(out, light, look);
    }
}

// A similar presolved flop in use: a 10 BB tab of the tiny ranges on a flop near a cached one.
void renderSimilarFlop(const QDir& out, bool light, const Look& look) {
    Screen screen(light, look.language);
    QuintorTabView* view = analysisView(screen);
    const std::shared_ptr<TabData> tab = view->tab();
    chooseItem(view->setupRow()->stackDepthBox(), 10);
    chooseHero(view, TablePosition::UTG);
    clickBar(view, QStringLiteral("preflop"), TablePosition::UTG, trText(QT_TRANSLATE_NOOP("Quintor", "Raise")));
    for (TablePosition seat : {TablePosition::HJ, TablePosition::CO, TablePosition::BU, TablePosition::SB}) {
        clickBar(view, QStringLiteral("preflop"), seat, trText(QT_TRANSLATE_NOOP("Quintor", "Fold")));
    }
    clickBar(view, QStringLiteral("preflop"), TablePosition::BB, trText(QT_TRANSLATE_NOOP("Quintor", "Call")));
    if (!typeIntoPicker(QStringLiteral("AhKc3d"))) {
        return;
    }
    QTest::qWaitFor([&] { return view->bar()->target(QStringLiteral("similar:use")) != nullptr; }, 60000);
    if (const ActionBarTarget* use = view->bar()->target(QStringLiteral("similar:use"))) {
        QTest::mouseClick(view->bar()->canvas(), Qt::LeftButton, {}, use->rect.center().toPoint());
    }
    QTest::qWaitFor([&] { return tab->usePresolvedFlop() && tab->isSolved() && tab->activeNodeDetails().has_value(); },
                    120000);
    Screen::settle();
    screen.save(out.filePath(QStringLiteral("analysis_similar_flop_%1_%2.png").arg(light ? "light" : "dark", look.name)));
}

// Writes a user range file of the screenshot profile; the big blind calls its range (an opening range would be
// left empty by the calling-range filter).
void writeUserRange(const QString& relative, const char* range) {
    const QString path = QDir(RangePaths::userRangeRootDir()).filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QList<RangeCardFrequency> records = RangeCardFrequency::createCardPairsFromStr(range);
    if (relative.contains(QStringLiteral("FaceRFI"))) {
        for (RangeCardFrequency& record : records) {
            record = RangeCardFrequency(record.cardPair, 0, 100, 0, 0);
        }
    }
    writeTextFileAtomically(path, formatRangeFileText(records));
}

// The presolve page with one build finished, one running and one waiting: real solves of narrow ranges
// from a range library of its own, a flop or two each, the running one held at an unreachable target.
void renderPresolveBuilds(const QDir& out, const QString& profile) {
    if (!enginePresentFor("presolve build")) {
        return;
    }
    RangePaths::setDocumentsDir(QDir(profile).filePath("documents"));
    RangePaths::setAssetRoot(QDir(profile).filePath("assets"));
    HeroPreflopStrategy::resetLibrary();
    for (const char* folder : {"Cash_10BB_6Max", "Cash_100BB_9Max"}) {
        writeUserRange(QString::fromLatin1(folder) + "/BB_FaceRFI_from_UTG.yaml", "AA,KK,AKs");
        writeUserRange(QString::fromLatin1(folder) + "/UTG_RFI.yaml", "QQ,JJ,AQs");
    }
    QCoro::Task<> ranges = HeroPreflopStrategy::initPreflopRanges(true);
    QTest::qWaitFor([&ranges] { return ranges.isReady(); }, 60000);
    PresolvedFlopPage::flopLists() = [](FlopSet set) {
        return set == FlopSet::Subset184 ? QStringList{"AsKd2c", "7c6c5d"} : QStringList{"Kh7d2c", "9s8s3d", "QhJc4c"};
    };

    for (const auto& [light, look] : {std::pair{true, kLanguages[0]}, std::pair{false, kLanguages[1]}}) {
        Screen screen(light, look.language);
        screen.home()->_onItemTapped(1);
        auto* page = qobject_cast<PresolvedFlopPage*>(screen.home()->currentPage());
        QCoro::waitFor(Setting::instance().setMaxSolveThreadNumber(1));
        QCoro::waitFor(Setting::instance().setTargetExploitability(10.0));
        // Finished: 6-max 10 BB, the short subset list.
        page->maxBBBox()->setCurrentIndex(page->maxBBBox()->findData(10));
        emit page->maxBBBox()->activated(page->maxBBBox()->currentIndex());
        page->subsetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        if (!page->queue()) {
            std::fprintf(stderr, "the solver library could not be opened: no presolve build screenshots\n");
            return;
        }
        QTest::qWaitFor([page] { return page->queue()->buildList[0]->isSuccess.has_value(); }, 120000);
        // Running: 9-max 100 BB, held at an unreachable target; waiting: behind it.
        QCoro::waitFor(Setting::instance().setTargetExploitability(1e-9));
        page->seatCountBox()->setCurrentIndex(page->seatCountBox()->findData(9));
        emit page->seatCountBox()->activated(page->seatCountBox()->currentIndex());
        page->maxBBBox()->setCurrentIndex(page->maxBBBox()->findData(100));
        emit page->maxBBBox()->activated(page->maxBBBox()->currentIndex());
        page->fullSetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        page->subsetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        QTest::qWaitFor([page] { return page->queue()->currentSolver != nullptr; }, 60000);
        Screen::settle();
        screen.save(out.filePath(QStringLiteral("presolve_builds_%1_%2.png").arg(light ? "light" : "dark", look.name)));
        const auto rows = page->queue()->buildList;
        for (qsizetype row = rows.size() - 1; row >= 0; --row) {
            QCoro::waitFor(page->removeRow(static_cast<int>(row)));
        }
        QTest::qWaitFor([page] { return page->queue()->currentSolver == nullptr; }, 60000);
        QCoro::waitFor(Setting::instance().setTargetExploitability(10.0));
        // The cancelled full-set build leaves a situation without solved flops; the finished subset is the
        // cache the similar-flop search is to find.
        QDir(QDir(profile).filePath("flopcache/all")).removeRecursively();
        renderSimilarFlop(out, light, look);
        // The two solved flops stay for the next language; the cache lives in the temporary profile.
        QDir(QDir(profile).filePath("flopcache")).removeRecursively();
    }
}

// The reports page over a situation the screenshot profile solves for real: fourteen flops of a 20 BB
// button-against-big-blind spot with ranges of its own, built through the presolve page at a coarse target;
// then a flop of the report opened on the analysis page.
void renderReports(const QDir& out, const QString& profile) {
    if (!enginePresentFor("report")) {
        return;
    }
    RangePaths::setDocumentsDir(QDir(profile).filePath("documents"));
    RangePaths::setAssetRoot(QDir(profile).filePath("assets"));
    HeroPreflopStrategy::resetLibrary();
    writeUserRange(QStringLiteral("Cash_20BB_6Max/BU_RFI.yaml"), "55+,A7s+,KTs+,QTs+,JTs,T9s,ATo+,KJo+");
    writeUserRange(QStringLiteral("Cash_20BB_6Max/BB_FaceRFI_from_BU.yaml"),
                   "22-99,A2s-AJs,K9s+,Q9s+,J9s+,T9s,98s,87s,ATo-AQo,KJo+,QJo");
    QCoro::Task<> ranges = HeroPreflopStrategy::initPreflopRanges(true);
    QTest::qWaitFor([&ranges] { return ranges.isReady(); }, 60000);
    PresolvedFlopPage::flopLists() = [](FlopSet) {
        return QStringList{"AsKd2c", "AhQh7d", "KsTs4s", "Kh7d2c", "QhJc4c", "JdTd9c", "Th9h8d",
                           "9s8s3d", "8h8d2s", "7c6c5d", "6h5h2c", "5c4d2h", "AhAd7c", "Qs8h2d"};
    };
    QString folder;
    {
        Screen screen(true, kLanguages[0].language);
        screen.home()->_onItemTapped(1);
        auto* page = qobject_cast<PresolvedFlopPage*>(screen.home()->currentPage());
        QCoro::waitFor(Setting::instance().setMaxSolveThreadNumber(2));
        QCoro::waitFor(Setting::instance().setTargetExploitability(0.3));
        page->maxBBBox()->setCurrentIndex(page->maxBBBox()->findData(20));
        emit page->maxBBBox()->activated(page->maxBBBox()->currentIndex());
        page->buttonBox()->click();
        page->subsetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        if (!page->queue() || page->queue()->buildList.isEmpty()) {
            std::fprintf(stderr, "the solver library could not be opened: no report screenshots\n");
            return;
        }
        QTest::qWaitFor([page] { return page->queue()->buildList[0]->isSuccess.has_value(); }, 1800000);
        const auto& build = *page->queue()->buildList[0];
        std::fprintf(stderr, "report situation %s: %s %s\n", qPrintable(build.cacheDir),
                     build.isSuccess.value_or(false) ? "built" : "not built", qPrintable(build.errorMessage));
        folder = QStringLiteral("subsets/") + QFileInfo(build.cacheDir).fileName();
    }
    const auto showReport = [&folder](Screen& screen) -> ReportPage* {
        screen.home()->_onItemTapped(3);
        auto* page = qobject_cast<ReportPage*>(screen.home()->currentPage());
        QTest::qWaitFor([page] { return page->situationBox()->count() > 0; }, 10000);
        const int item = page->situationBox()->findText(folder);
        page->situationBox()->setCurrentIndex(item);
        bool shown = false;
        QObject::connect(page, &ReportPage::reportShown, page, [&shown] { shown = true; });
        emit page->situationBox()->activated(item);
        QTest::qWaitFor([&shown] { return shown; }, 120000);
        page->dimensionBox()->setCurrentIndex(page->dimensionBox()->findData(QStringLiteral("High card")));
        // The flops from the most checked to the most bet.
        page->flopTable()->sortByColumn(1, Qt::DescendingOrder);
        return page;
    };
    for (const bool light : {true, false}) {
        for (const Look& look : kLanguages) {
            Screen screen(light, look.language);
            showReport(screen);
            Screen::settle();
            screen.save(out.filePath(QStringLiteral("reports_%1_%2.png").arg(light ? "light" : "dark", look.name)));
        }
    }
    for (const auto& [light, look] : {std::pair{true, kLanguages[0]}, std::pair{false, kLanguages[1]}}) {
        Screen screen(light, look.language);
        ReportPage* page = showReport(screen);
        page->openFlopAt(0);
        auto* analysis = qobject_cast<QuintorPage*>(screen.home()->currentPage());
        if (analysis == nullptr) {
            continue;
        }
        const std::shared_ptr<TabData> tab = analysis->currentTabView()->tab();
        QTest::qWaitFor([&] { return tab->usePresolvedFlop() && tab->isSolved() && tab->activeNodeDetails().has_value(); },
                        120000);
        Screen::settle();
        screen.save(out.filePath(QStringLiteral("report_opened_flop_%1_%2.png").arg(light ? "light" : "dark", look.name)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // --analysis renders the analysis page's shots only; --reports the reports page's only; --locks the
    // analysis page's lock shots only.
    const bool analysisOnly = argc == 3 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--analysis");
    const bool reportsOnly = argc == 3 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--reports");
    const bool locksOnly = argc == 3 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--locks");
    if (argc != 2 && !analysisOnly && !reportsOnly && !locksOnly) {
        std::fprintf(stderr, "usage: quintor-screenshots <output folder> [--analysis | --reports | --locks]\n");
        return 2;
    }
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QDir().mkpath(out.path());

    // A profile of its own: the renders never touch the user's settings or files.
    QTemporaryDir profile;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.filePath("settings"));
    QDir::setCurrent(profile.path());
    QCoro::Task<> ranges = HeroPreflopStrategy::initPreflopRanges();
    QTest::qWaitFor([&ranges] { return ranges.isReady(); }, 60000);

    if (reportsOnly) {
        renderReports(out, profile.path());
        return 0;
    }
    if (locksOnly) {
        renderLockShots(out);
        return 0;
    }
    for (const bool light : {true, false}) {
        const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const Look& look : analysisOnly ? std::span<const Look>() : std::span<const Look>(kLanguages)) {
            Screen screen(light, look.language);
            for (int page = 0; page < 3; ++page) {
                screen.home()->_onItemTapped(page);
                Screen::settle();
                screen.save(out.filePath(QStringLiteral("%1_%2_%3.png").arg(kPageNames[page], theme, look.name)));
            }
            screen.home()->_onItemTapped(0);
            screen.home()->openDrawer();
            Screen::settle();
            screen.save(out.filePath(QStringLiteral("drawer_%1_%2.png").arg(theme, look.name)));
            screen.home()->closeDrawer();
            Screen::settle();

            CardPickRequest request;
            request.cardCount = 1;
            request.excludedCards = CardItem::parseCardItems("Qs Jh 2h");
            SelectPokersDialog picker(request, &screen.window());
            picker.show();
            picker._clickAtPokerCard(CardItem::fromStr("Kd"));
            picker._removeSelectedCardByIndex(0);
            picker._onTextChange(QStringLiteral("Jh"));  // refused: shows why in the message bar
            Screen::settle();
            screen.save(out.filePath(QStringLiteral("card_picker_%1_%2.png").arg(theme, look.name)), &picker);
            picker.close();
        }
    }
    renderAnalysis(out);
    if (!analysisOnly) {
        renderPresolveBuilds(out, profile.path());
        renderReports(out, profile.path());
    }
    return 0;
}
