#pragma once

// The list of a solve's strategy locks: one row per lock with its node's line, the player, the hands and the
// mix, and a Remove button drawn in the last column; a press on it calls back with the lock's row. A QTableView
// over StrategyLockModel, the button painted by a delegate.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "model/StrategyLocks.h"

class StrategyLockModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Line, Player, Hands, Mix, Remove, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setLocks(QList<StrategyLock> locks);
    const QList<StrategyLock>& locks() const { return locks_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QList<StrategyLock> locks_;
};

class StrategyLockRemoveDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class StrategyLockList : public QTableView {
    Q_OBJECT

  public:
    explicit StrategyLockList(QWidget* parent = nullptr);

    StrategyLockModel* lockModel() const { return model_; }
    void setOnRemove(std::function<void(int row)> handler) { onRemove_ = std::move(handler); }
    // The rectangle of a row's Remove button, in the viewport.
    QRect removeButtonRect(int row) const;

  private:
    StrategyLockModel* model_;
    std::function<void(int)> onRemove_;
};
