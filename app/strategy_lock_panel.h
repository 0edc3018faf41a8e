#pragma once

// The strategy editor of a solved node, in place of the range summary while the page is in edit mode: the
// classes chosen on the grid (the whole range without a choice) and their single hands, each of which can be
// left out, one slider per action of the player to act
// whose shares always sum to 100 %, Lock, the list of the solve's locks with a Remove button each, and Solve
// again. Made once; refresh() shows the tab. The buttons call back to the owner, who runs the flows.

#include <QWidget>
#include <functional>
#include <memory>

class LockHandPicker;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class StrategyLockList;
class TabData;

class StrategyLockPanel : public QWidget {
    Q_OBJECT

  public:
    explicit StrategyLockPanel(std::shared_ptr<TabData> tab, QWidget* parent = nullptr);

    void refresh();

    void setOnLock(std::function<void()> handler) { onLock_ = std::move(handler); }
    void setOnRemove(std::function<void(int row)> handler);
    void setOnSolveAgain(std::function<void()> handler) { onSolveAgain_ = std::move(handler); }

    QLabel* title() const { return title_; }
    QLabel* choiceLabel() const { return choice_; }
    QPushButton* wholeRangeButton() const { return wholeRange_; }
    QLabel* handsHint() const { return handsHint_; }
    LockHandPicker* handPicker() const { return hands_; }
    // The sliders of the node's actions, in action order; the first action takes what the others leave.
    const QList<QSlider*>& sliders() const { return sliders_; }
    QString shareText(int action) const;
    QPushButton* lockButton() const { return lock_; }
    StrategyLockList* lockList() const { return list_; }
    QPushButton* solveAgainButton() const { return solveAgain_; }
    QLabel* evLabel() const { return ev_; }

  private:
    void rebuildSliders(const QStringList& actions, int pot);
    void moveSlider(int action, int value);

    std::shared_ptr<TabData> tab_;
    QLabel* title_;
    QLabel* choice_;
    QPushButton* wholeRange_;
    QLabel* handsHint_;
    LockHandPicker* hands_;
    QVBoxLayout* sliderRows_;
    QList<QWidget*> rows_;
    QList<QLabel*> names_;
    QList<QLabel*> values_;
    QList<QSlider*> sliders_;
    QStringList sliderActions_;
    int sliderPot_ = -1;
    QPushButton* lock_;
    QLabel* listTitle_;
    StrategyLockList* list_;
    QPushButton* solveAgain_;
    QLabel* ev_;
    std::function<void()> onLock_;
    std::function<void()> onSolveAgain_;
    bool refreshing_ = false;
};

// "BB 2.10 → 1.85 · BU 3.40 → 3.65": each player's root EV in big blinds before and after the locks; empty
// before a solve with locks.
QString rootEvChangeText(const TabData& tab);
