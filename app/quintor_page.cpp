/*
 * Shows a page of tabs, each holding one tab's setup row, action line bar and a stack of detail
 * panels, under a header with a random number that a timer renews. Changes of a tab's data reach
 * its view through notifier watches whose coalesced requests end in refresh(), which reads the
 * state afresh, rebuilds the bar's logic when needed and picks the panel to show. The page owns
 * the state that its views refer to, so teardown runs in a fixed order: timer and watches, then
 * views, then tabs.
 */
#include "quintor_page.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <cstdio>
#include <random>

#include "BaseActionNodeCollectionLogic.h"
#include "CoalescedRefresh.h"
#include "action_line_bar.h"
#include "model/ScreenContext.h"
#include "solve_progress_panel.h"
#include "model/TabData.h"
#include "range_builder_panel.h"
#include "select_pokers_dialog.h"
#include "strategy_lock_panel.h"
#include "strategy_views.h"
#include "table_setup_row.h"
#include "uis/SnackMessages.h"
#include "utils/log.h"
#include "utils/tr.h"

// The tab view as the tab state's flows see it: shown while the view is on screen, messages go to the
// window's message bar.
class WidgetScreenContext : public ScreenContext {
  public:
    explicit WidgetScreenContext(QWidget* widget) : widget_(widget) {}

    // This stays true for a view that lies behind another tab; it turns false only once the widget
    // has been destroyed.
    bool isShown() const override { return widget_ != nullptr; }
    void showMessage(const QString& text) override {
        if (widget_) {
            showSnackMessages(text, widget_);
        }
    }

  private:
    // The context is held by shared pointers and can outlive the view, so this pointer empties
    // itself when the widget goes.
    QPointer<QWidget> widget_;
};

// The animation only drives progress_ from 0 to 1; paintEvent works out the digit positions from
// it on each tick.
RollingNumber::RollingNumber(QWidget* parent) : QWidget(parent) {
    animation_.setDuration(350);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
    QFont larger = font();
    larger.setPixelSize(22);
    larger.setBold(true);
    setFont(larger);
}

// An unchanged value returns early, so header refreshes made for other reasons do not start the
// roll again. A new value arriving in mid-roll makes the number that was coming in the old one,
// and the roll begins anew from it.
void RollingNumber::setValue(int value) {
    if (value == value_) {
        return;
    }
    previous_ = value_;
    value_ = value;
    progress_ = 0;
    // start() does nothing on an animation that is already running, so it has to be stopped first.
    animation_.stop();
    animation_.start();
}

// Room for two digits plus 2 pixels on either side, which matches the left offset used in
// paintEvent.
QSize RollingNumber::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("00")) + 4, metrics.height() + 2};
}

// Digits are compared place by place, and only those that differ move: from 41 to 47 the 4 stands
// still. The old text is read at every index of the new one, so it must be at least as long.
void RollingNumber::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(rect());
    const QString now = text(value_);
    const QString before = text(previous_);
    const QFontMetrics metrics(font());
    const int digitWidth = metrics.horizontalAdvance(u'0');
    const int height = rect().height();
    for (int i = 0; i < now.size(); ++i) {
        const QRect box(2 + i * digitWidth, 0, digitWidth, height);
        if (now[i] == before[i] || progress_ >= 1) {
            painter.drawText(box, Qt::AlignCenter, QString(now[i]));
            continue;
        }
        // The old digit leaves upwards while the new one comes in from below.
        const int offset = static_cast<int>(progress_ * height);
        // With a height of 30 and progress 0.4 the offset is 12: the old digit is drawn 12 pixels
        // up and the new one 18 pixels down, so the two stay exactly one height apart.
        painter.drawText(box.translated(0, -offset), Qt::AlignCenter, QString(before[i]));
        painter.drawText(box.translated(0, height - offset), Qt::AlignCenter, QString(now[i]));
    }
}

QuintorTabView::QuintorTabView(QuintorPageState& page, std::shared_ptr<TabData> tab, QWidget* parent)
    : QWidget(parent),
      page_(page),
      tab_(std::move(tab)),
      picker_(std::make_shared<DialogCardPicker>(this)),
      screen_(std::make_shared<WidgetScreenContext>(this)),
      setupRow_(new TableSetupRow(tab_, [this] {
          if (page_.rangeListField) {
              page_.rangeListField->clear();
          }
      }, false, this)),
      bar_(new ActionLineBar(this)),
      detail_(new QStackedWidget(this)),
      preflop_(new PreflopDetailView(page, tab_, detail_)),
      builder_(new RangeBuilderPanel(page, tab_, detail_)),
      postflop_(new PostflopView(tab_, detail_)),
      refresh_(new CoalescedRefresh([this] { refresh(); }, this)),
      barRefresh_(new CoalescedRefresh([this] { refreshBar(); }, this)) {
    bar_->setObjectName(QStringLiteral("actionLineBar"));
    detail_->addWidget(preflop_);
    detail_->addWidget(builder_);
    detail_->addWidget(postflop_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(setupRow_);
    layout->addWidget(bar_);
    layout->addWidget(detail_, 1);

    // logic_ is looked up at the time of the click, because ensureBarLogic may have replaced it
    // since the view was built.
    postflop_->progress()->setOnRetry([this] {
        if (logic_) {
            logic_->retryFlopSolve();
        }
    });

    StrategyLockPanel* locks = postflop_->lockPanel();
    locks->setOnLock([this] { lockShownNode(); });
    locks->setOnRemove([this](int row) { removeStrategyLock(row); });
    locks->setOnSolveAgain([this] { solveAgainWithLocks(); });

    // The first two watches lead to a full refresh, while an area change redraws the bar alone.
    // They must exist before the refresh() below, which reads makerWatch_.
    postflopWatch_ = postflopNotifier().watch(tab_->id, refresh_->requester());
    makerWatch_ = PreflopRangeActionNotify::prelfopRangePercentage().watch(tab_->id, refresh_->requester());
    areaWatch_ = areaStateListener().watch(tab_->id, barRefresh_->requester());
    refresh();
}

QuintorTabView::~QuintorTabView() {
    if (logic_) {
        logic_->dispose();
    }
}

// Keeps the bar's logic while seat layout and making mode stay the same, and otherwise disposes it
// and creates another. There are only two layouts: 6 players give 6 and any other count gives 9,
// so going from 9 to 8 players keeps the logic.
void QuintorTabView::ensureBarLogic(bool duringMaking) {
    const int seats = tab_->maxPlayerCount() == 6 ? 6 : 9;
    if (logic_ && seats == logicSeats_ && duringMaking == logicMaking_) {
        return;
    }
    if (logic_) {
        logic_->dispose();
    }
    logic_ = createActionNodeCollectionLogic(tab_, duringMaking, picker_, screen_);
    logicSeats_ = seats;
    logicMaking_ = duringMaking;
    bar_->setLogic(logic_);
}

// Checks the logic here too, since an area change can arrive without a full refresh before it.
void QuintorTabView::refreshBar() {
    ensureBarLogic(makerWatch_->value().duringMaking());
    bar_->refresh();
}

void QuintorTabView::showFailure(const std::exception_ptr& failure) {
    const QString reason = QString::fromStdString(exceptionText(failure));
    logError("node lock", reason);
    showSnackMessages(reason, this);
}

// Awaits the work and turns its exception into a log entry and a message, so callers can drop the
// returned task. The view may be deleted during the wait, hence the guarded pointer taken
// beforehand and tested before any member is used.
QCoro::Task<void> QuintorTabView::showingFailure(QCoro::Task<void> work) {
    const QPointer<QuintorTabView> self(this);
    std::exception_ptr failure;
    try {
        co_await work;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        self->showFailure(failure);
    }
}

// The line text is read before any waiting, so it describes the node that is active when the call
// is made; without a logic it is empty.
QCoro::Task<void> QuintorTabView::lockShownNode() {
    return showingFailure(tab_->lockShownNode(logic_ ? logic_->lineTextOfActiveNode() : QString()));
}

QCoro::Task<void> QuintorTabView::removeStrategyLock(int index) {
    return showingFailure(tab_->removeStrategyLock(index));
}

QCoro::Task<void> QuintorTabView::solveAgainWithLocks() {
    // The bar's logic reads every node it shows again after the solve.
    if (const std::shared_ptr<BaseActionNodeCollectionLogic> logic = logic_) {
        // The local shared pointer keeps the logic alive through the wait, even if logic_ is
        // replaced or the view goes away meanwhile.
        co_await showingFailure(logic->solveAgainWithLocks());
    }
}

QWidget* QuintorTabView::currentDetail() const {
    return detail_->currentWidget();
}

void QuintorTabView::refresh() {
    const bool making = makerWatch_->value().duringMaking();
    setupRow_->setVisible(!making);
    if (!making) {
        setupRow_->refresh(false);
    }
    refreshBar();
    // The stage decides first: past preflop the postflop view is shown even while a range is being
    // made. Only the chosen panel is refreshed; the others catch up when a later refresh chooses
    // them.
    QWidget* shown = tab_->stage != TableStage::Preflop ? static_cast<QWidget*>(postflop_)
                     : making                           ? static_cast<QWidget*>(builder_)
                                                        : static_cast<QWidget*>(preflop_);
    detail_->setCurrentWidget(shown);
    if (shown == postflop_) {
        postflop_->refresh();
    } else if (shown == builder_) {
        builder_->refresh();
    } else {
        preflop_->refresh();
    }
}

void QuintorTabView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh_->request();
}

void QuintorTabView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh_->request();
    }
}

// Tab bar, view stack and state_.tabs are filled in the same order and share one index, so a
// change to one of them must be made to all three.
QuintorPage::QuintorPage(QWidget* parent)
    : QWidget(parent),
      tabBar_(new QTabBar(this)),
      numberLabel_(new QLabel(this)),
      number_(new RollingNumber(this)),
      views_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("quintorPage"));
    setFocusPolicy(Qt::StrongFocus);
    state_.tabs.append(TabData::fromNum());

    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setDrawBase(false);
    tabBar_->setFocusPolicy(Qt::NoFocus);
    for (const std::shared_ptr<TabData>& tab : state_.tabs) {
        tabBar_->addTab(tab->getName());
        views_->addWidget(new QuintorTabView(state_, tab, views_));
    }
    // Set before the signal is connected, so the handler does not run for this initial choice.
    tabBar_->setCurrentIndex(state_.selectedTabIndex);
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        state_.selectedTabIndex = index;
        views_->setCurrentIndex(index);
    });

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 4, 10, 0);
    header->addWidget(numberLabel_);
    header->addWidget(number_);
    header->addStretch(1);
    header->addWidget(tabBar_);
    header->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(views_, 1);

    randomWatch_ = randomNotifier().watch([this] { refreshHeader(); });
    headerRefresh_ = new CoalescedRefresh([this] { refreshHeader(); }, this);
    for (const std::shared_ptr<TabData>& tab : state_.tabs) {
        tabWatches_.push_back(postflopNotifier().watch(tab->id, headerRefresh_->requester()));
    }
    randomTimer_.setInterval(kRandomPeriodMs);
    connect(&randomTimer_, &QTimer::timeout, this, [this] { renewRandomNumber(); });
    randomTimer_.start();
    // The shortcut works only while the page or one of its children has the focus, which is why
    // showEvent takes it.
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this, this, [this] { selectNextTab(); },
                                  Qt::WidgetWithChildrenShortcut);
    nextTab->setAutoRepeat(true);
    refreshHeader();
}

QuintorPage::~QuintorPage() {
    dispose();
}

QuintorTabView* QuintorPage::tabView(int index) const {
    return qobject_cast<QuintorTabView*>(views_->widget(index));
}

QuintorTabView* QuintorPage::currentTabView() const {
    return qobject_cast<QuintorTabView*>(views_->currentWidget());
}

// Seeds a new generator from the clock on each call and draws from 0 to 99, both included. The
// notifier then brings the number to the header through randomWatch_. Exceptions are logged here,
// as they must not escape into Qt's event loop.
void QuintorPage::renewRandomNumber() {
    try {
        std::mt19937 generator(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch() * 1000));
        state_.randomNumber = std::uniform_int_distribution<int>(0, 99)(generator);
        randomNotifier().read()->onChange();
    } catch (...) {
        logError("randtimer", exceptionText(std::current_exception()));
    }
}

void QuintorPage::refreshHeader() {
    numberLabel_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Random Number:")));
    number_->setValue(state_.randomNumber);
    for (int i = 0; i < state_.tabs.size(); ++i) {
        tabBar_->setTabText(i, state_.tabs[i]->getName());
    }
}

void QuintorPage::selectNextTab() {
    // Wraps from the last tab to the first: with 3 tabs, index 2 gives 3 % 3 = 0. The list must
    // not be empty, or this divides by zero.
    state_.selectedTabIndex = (state_.selectedTabIndex + 1) % static_cast<int>(state_.tabs.size());
    std::printf("tab + ctr,selectidx:%d\n", state_.selectedTabIndex);
    std::fflush(stdout);
    // The tab bar's currentChanged handler switches the view.
    tabBar_->setCurrentIndex(state_.selectedTabIndex);
}

void QuintorPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refreshHeader();
    }
}

void QuintorPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus();
}

// Timer and watches stop first, so that no notification asks for a header refresh while the views
// and tabs are being taken down.
void QuintorPage::dispose() {
    randomTimer_.stop();
    randomWatch_.reset();
    tabWatches_.clear();
    state_.rangeTextField.clear();
    state_.betSizeField.clear();
    state_.tagField.clear();
    state_.rangeListField.clear();
    state_.runDismissCallbacks();
    // The views go first (their bars let go of the tab's board), then every tab and its runners.
    while (QWidget* view = views_->widget(0)) {
        // Removing a widget from the stack does not delete it, so that is done by hand. Left to
        // QWidget's destructor, the views would outlive state_, a member they refer to.
        views_->removeWidget(view);
        delete view;
    }
    for (const std::shared_ptr<TabData>& tab : state_.tabs) {
        tab->dispose();
    }
}
