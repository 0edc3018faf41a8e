#pragma once

// The analysis page: the tab bar with the random number beside it, and per tab the table setup row, the
// action-line bar and the detail area. Every view is made once and refreshed from the tab state when the
// tab's notifiers fire. Leaving the page disposes its tabs with both of their solver runners.

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <memory>
#include <vector>

#include "KeepAlivePage.h"
#include "NotifierScope.h"
#include "PreflopRangeActionNotify.h"
#include "StateNotifys.h"
#include "quintor_page_state.h"

class QStackedWidget;
class QTabBar;
class ActionLineBar;
class BaseActionNodeCollectionLogic;
class CoalescedRefresh;
class DialogCardPicker;
class PostflopView;
class PreflopDetailView;
class RangeBuilderPanel;
class TableSetupRow;
class WidgetScreenContext;

// The number beside the tab bar; a new value rolls in digit by digit.
class RollingNumber : public QWidget {
    Q_OBJECT

  public:
    explicit RollingNumber(QWidget* parent = nullptr);

    void setValue(int value);
    int value() const { return value_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text(int value) const { return QString::number(value).rightJustified(2, u'0'); }

    int value_ = 50;
    int previous_ = 50;
    double progress_ = 1;
    QVariantAnimation animation_;
};

// One tab's content: setup row, action-line bar, detail area.
class QuintorTabView : public QWidget {
    Q_OBJECT

  public:
    QuintorTabView(QuintorPageState& page, std::shared_ptr<TabData> tab, QWidget* parent = nullptr);
    ~QuintorTabView() override;

    // Reads the tab again and shows it.
    void refresh();
    // Opens a presolved flop's solution file (in a situation folder of the flop cache) on this tab: the table
    // and the preflop line become the situation's, and the flop line walks the cached solution. When it
    // cannot be opened, the message bar says why and the tab is left as it was.
    QCoro::Task<> openPresolvedFlop(QString path);

    const std::shared_ptr<TabData>& tab() const { return tab_; }
    TableSetupRow* setupRow() const { return setupRow_; }
    ActionLineBar* bar() const { return bar_; }
    PreflopDetailView* preflopDetail() const { return preflop_; }
    RangeBuilderPanel* rangeBuilder() const { return builder_; }
    PostflopView* postflopView() const { return postflop_; }
    // The detail view on display.
    QWidget* currentDetail() const;

    // The strategy editor's actions (its buttons run them); a failure is shown in the message bar.
    QCoro::Task<void> lockShownNode();
    QCoro::Task<void> removeStrategyLock(int index);
    QCoro::Task<void> solveAgainWithLocks();

  protected:
    void changeEvent(QEvent* event) override;
    // Back on screen (after another page): what changed meanwhile, as the settings, is drawn.
    void showEvent(QShowEvent* event) override;

  private:
    void ensureBarLogic(bool duringMaking);
    void refreshBar();
    void showFailure(const std::exception_ptr& failure);
    // Waits for the work and shows its failure in the message bar, if the view is still there.
    QCoro::Task<void> showingFailure(QCoro::Task<void> work);

    QuintorPageState& page_;
    std::shared_ptr<TabData> tab_;
    std::shared_ptr<DialogCardPicker> picker_;
    std::shared_ptr<WidgetScreenContext> screen_;
    std::shared_ptr<BaseActionNodeCollectionLogic> logic_;
    int logicSeats_ = 0;
    bool logicMaking_ = false;

    TableSetupRow* setupRow_;
    ActionLineBar* bar_;
    QStackedWidget* detail_;
    PreflopDetailView* preflop_;
    RangeBuilderPanel* builder_;
    PostflopView* postflop_;

    CoalescedRefresh* refresh_;
    CoalescedRefresh* barRefresh_;
    Watch<PostFlopNotify> postflopWatch_;
    Watch<PreflopRangeActionNotify> makerWatch_;
    Watch<ActionAreaStateNotify> areaWatch_;
};

// The analysis page stays alive while another page is shown: its tabs keep their line, their solver and a
// running solve.
class QuintorPage : public QWidget, public KeepAlivePage {
    Q_OBJECT

  public:
    static constexpr int kRandomPeriodMs = 5000;

    explicit QuintorPage(QWidget* parent = nullptr);
    ~QuintorPage() override;

    bool wantKeepAlive() const override { return true; }

    QuintorPageState& state() { return state_; }
    QTabBar* tabBar() const { return tabBar_; }
    RollingNumber* randomNumber() const { return number_; }
    QuintorTabView* tabView(int index) const;
    QuintorTabView* currentTabView() const;
    const QTimer& randomTimer() const { return randomTimer_; }
    // Opens a presolved flop's solution file on the tab shown (QuintorTabView::openPresolvedFlop).
    QCoro::Task<> openPresolvedFlop(QString path);

    // Control+Tab: the next tab (wrapping), printed as "tab + ctr,selectidx:<index>".
    void selectNextTab();
    // One tick of the random timer.
    void renewRandomNumber();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void dispose();
    void refreshHeader();

    QuintorPageState state_;
    QTabBar* tabBar_;
    QLabel* numberLabel_;
    RollingNumber* number_;
    QStackedWidget* views_;
    QTimer randomTimer_;
    Watch<RandomNotify> randomWatch_;
    // The tab labels follow each tab's setup.
    CoalescedRefresh* headerRefresh_;
    std::vector<Watch<PostFlopNotify>> tabWatches_;
};
