#pragma once

// The presolve batch page: pick a heads-up situation and a flop set, queue builds that solve every flop of
// the set into the situation's cache folder, and watch them run one after the other. The page stays alive
// while the user visits other pages, so its builds go on.

#include <QAbstractTableModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>

#include "KeepAlivePage.h"
#include "StateNotifys.h"
#include "model/PresolveQueue.h"
#include "model/SolveEstimate.h"
#include "model/StrategicFlops.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class CoalescedRefresh;

// The measured size of one flop's solution and range files, for the sizes shown beside the flop sets.
inline constexpr double kPresolvedBytesPerFlop = 35.0 * 1024 * 1024;

// The rows of the building list: one per queued build, nine columns.
class BuildListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { No, Delete, MaxPlayer, MatchTypeColumn, MaxBB, IP, PreflopStage, FlopCount, Status, ColumnCount };
    // The build's progress (0 to 1) while it is building, else nothing; the status column's text is its
    // display role.
    static constexpr int kProgressRole = Qt::UserRole + 1;

    explicit BuildListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(QList<std::shared_ptr<BuildSnapshot>> rows, const QHash<const BuildSnapshot*, SolveEstimate>* estimates);
    std::shared_ptr<BuildSnapshot> row(int index) const { return rows_.value(index); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The status text of a build: progress and time left while building, the result once ended.
    QString statusText(const BuildSnapshot& build) const;

  private:
    QList<std::shared_ptr<BuildSnapshot>> rows_;
    const QHash<const BuildSnapshot*, SolveEstimate>* estimates_ = nullptr;
};

// Paints the status cell (a green bar on grey while building) and the delete button, and turns a click
// on the button into deleteRequested.
class BuildListDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  signals:
    void deleteRequested(int row);
};

class PresolvedFlopPage : public QWidget, public KeepAlivePage {
    Q_OBJECT

  public:
    explicit PresolvedFlopPage(QWidget* parent = nullptr);
    ~PresolvedFlopPage() override;

    bool wantKeepAlive() const override { return true; }

    // Asks the user for a folder; empty when none was chosen. Tests put their own answer here.
    static std::function<QString(QWidget* parent)>& folderPicker();
    // The flops of a set (the strategic flop lists; tests build shorter ones).
    static std::function<QStringList(FlopSet)>& flopLists();

    // The situation's cache folder for the chosen set (created when missing).
    QCoro::Task<QString> getFlopCacheDir();
    // The "Build presolved flops" button.
    QCoro::Task<> buildPresolvedFlops();
    // The "Delete Cache" button: asks, then deletes the solution and range files of the folder.
    QCoro::Task<> deleteCurrentCache();
    // The "Select Root Directory" button.
    QCoro::Task<> selectRootDirectory();
    // A row's delete button.
    QCoro::Task<> removeRow(int row);

    std::shared_ptr<PresolveQueue> queue() const { return queue_; }
    BuildListModel* buildListModel() const { return model_; }
    QTableView* buildListView() const { return table_; }
    QComboBox* seatCountBox() const { return seatCount_; }
    QComboBox* matchTypeBox() const { return matchType_; }
    QComboBox* maxBBBox() const { return maxBB_; }
    QCheckBox* utgBox() const { return vsUtg_; }
    QCheckBox* buttonBox() const { return vsButton_; }
    QCheckBox* singleRaiseBox() const { return singleRaise_; }
    QCheckBox* threeBetBox() const { return threeBet_; }
    QCheckBox* subsetBox() const { return subset_; }
    QCheckBox* fullSetBox() const { return fullSet_; }
    QLineEdit* cacheDirField() const { return cacheDir_; }
    QPushButton* deleteCacheButton() const { return deleteCache_; }
    // The situation folder's size once known (none while it is being measured).
    std::optional<qint64> cacheBytes() const { return cacheBytes_; }

  signals:
    // The page has been redrawn from its state (after a change of the queue or of a choice).
    void refreshed();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    PresolvedFlop situation(bool isSubset) const;
    void refresh();
    QCoro::Task<> refreshCache();
    void retranslate();
    void rememberProgressOf(const BuildSnapshot& build, const FlopBuildReport& report);

    int maxPlayer_ = 6;
    MatchType matchTypeChoice_ = MatchType::Cash;
    int maxBBValue_ = 100;
    TablePosition ipPos_ = TablePosition::UTG;
    int is3bet_ = 0;
    int subsetSelection_ = -1;

    std::shared_ptr<PresolveQueue> queue_;
    QHash<const BuildSnapshot*, SolveEstimate> estimates_;
    Watch<CommonChangeNotify> watch_;
    CoalescedRefresh* coalesced_;
    std::optional<qint64> cacheBytes_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QLabel* matchHeading_;
    QLabel* headUpHeading_;
    QLabel* stageHeading_;
    QLabel* cacheHeading_;
    QLabel* subsetHeading_;
    QLabel* buildingHeading_;
    QComboBox* seatCount_;
    QComboBox* matchType_;
    QComboBox* maxBB_;
    QCheckBox* vsUtg_;
    QCheckBox* vsButton_;
    QCheckBox* singleRaise_;
    QCheckBox* threeBet_;
    QCheckBox* subset_;
    QCheckBox* fullSet_;
    QLabel* subsetSize_;
    QLabel* fullSetSize_;
    QLineEdit* cacheDir_;
    QPushButton* selectRoot_;
    QPushButton* build_;
    QPushButton* deleteCache_;
    QLabel* measuring_;
    QTableView* table_;
    BuildListModel* model_;
};
