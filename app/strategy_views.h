#pragma once

// The views of an analysis tab's detail area, each made once and refreshed from the tab:
//   PreflopDetailView  the hero's preflop range at the current decision with its title, tag choice,
//                      random-colour switch and the players who reached the flop;
//   PostflopView       the active players' line with the solve's progress, then either the hero's range
//                      (nothing solved yet) or the acting seat's strategy grid and the detail table.

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class SolveProgressPanel;
class RangeSummaryTable;
class PokerHandGrid;
class PostflopDetailTable;
class NodeViewBar;
class HeatLegend;
class EquityChart;
class QuintorPageState;
class StrategyLockPanel;
class TabData;

// The chips of the players who reached the flop: rebuilt only when the seats change.
class ActivePlayerChips : public QWidget {
    Q_OBJECT

  public:
    explicit ActivePlayerChips(QWidget* parent = nullptr);

    // withHero: the hero's chip reads "<seat> (Hero)"; pressable: a chip press calls
    // _clickAtActiveNode.
    void refresh(const std::shared_ptr<TabData>& tab, bool withHero, bool pressable);
    QStringList chipTexts() const { return texts_; }

  private:
    QHBoxLayout* layout_;
    QStringList texts_;
    std::weak_ptr<TabData> tab_;
};

class PreflopDetailView : public QWidget {
    Q_OBJECT

  public:
    PreflopDetailView(QuintorPageState& page, std::shared_ptr<TabData> tab, QWidget* parent = nullptr);

    void refresh();

    PokerHandGrid* grid() const { return grid_; }
    QComboBox* tagBox() const { return tagBox_; }
    QCheckBox* randomBox() const { return randomBox_; }
    QCheckBox* builderBox() const { return builderBox_; }
    QLabel* title() const { return title_; }
    ActivePlayerChips* chips() const { return chips_; }

  private:
    QuintorPageState& page_;
    std::shared_ptr<TabData> tab_;
    QLabel* tagLabel_;
    QComboBox* tagBox_;
    QCheckBox* randomBox_;
    QLabel* title_;
    PokerHandGrid* grid_;
    QCheckBox* builderBox_;
    QLabel* activeLabel_;
    ActivePlayerChips* chips_;
    bool refreshing_ = false;
};

class PostflopView : public QWidget {
    Q_OBJECT

  public:
    explicit PostflopView(std::shared_ptr<TabData> tab, QWidget* parent = nullptr);

    void refresh();

    PokerHandGrid* grid() const { return grid_; }
    PostflopDetailTable* table() const { return table_; }
    // The range's figures per action and per hand category.
    RangeSummaryTable* summary() const { return summary_; }
    QLabel* streetLabel() const { return streetLabel_; }
    QLabel* stateLabel() const { return stateLabel_; }
    // "Pot 5.5 BB · 97.5 BB behind" for the node on display; hidden before the solve.
    QLabel* potLabel() const { return potLabel_; }
    // The solve's progress, failure or outcome; its Retry is the owner's to connect.
    SolveProgressPanel* progress() const { return progress_; }
    ActivePlayerChips* chips() const { return chips_; }
    // Which player the views show, what the grid draws, and export.
    NodeViewBar* viewBar() const { return viewBar_; }
    HeatLegend* legend() const { return legend_; }
    EquityChart* chart() const { return chart_; }
    // The hand table's page and the equity chart's, under the summary.
    QTabWidget* lowerViews() const { return lowerViews_; }
    // The strategy editor, in place of the summary and the tables while the page is in edit mode.
    StrategyLockPanel* lockPanel() const { return lockPanel_; }
    // After a solve with locks, beside the solve's outcome: each player's root EV before and after the locks
    // (outside edit mode), and the switch that makes the grid show each class's change against the unlocked
    // solution.
    QLabel* lockEvLabel() const { return lockEvLabel_; }
    QCheckBox* changeBox() const { return changeBox_; }

    // Asks where to save a table as CSV (a file dialog; tests put their own); an empty answer cancels.
    static std::function<QString(QWidget* parent)>& csvPathPicker();

  private:
    void refreshTable();
    void refreshSummary();
    void refreshNodeViews();
    // The actions of the shown seat at the node (none for the seat not to act) and the node's pot in chips.
    std::pair<QStringList, int> shownActionsAndPot() const;
    void copyTable(bool summary);
    void saveTable(bool summary);

    std::shared_ptr<TabData> tab_;
    QLabel* streetLabel_;
    ActivePlayerChips* chips_;
    QLabel* stateLabel_;
    QLabel* potLabel_;
    SolveProgressPanel* progress_;
    NodeViewBar* viewBar_;
    PokerHandGrid* grid_;
    HeatLegend* legend_;
    EquityChart* chart_;
    RangeSummaryTable* summary_;
    QTabWidget* lowerViews_;
    StrategyLockPanel* lockPanel_;
    QLabel* lockEvLabel_;
    QCheckBox* changeBox_;
    // What the summary and the chart were last made from (node revision, shown seat, board size): a refresh
    // over the same figures (a hover, a class selected) keeps them.
    struct FiguresKey {
        int revision = -1;
        bool otherSeat = false;
        qsizetype boardSize = 0;
        bool operator==(const FiguresKey&) const = default;
    };
    FiguresKey summaryKey_;
    int chartRevision_ = -1;
    PostflopDetailTable* table_;
};
