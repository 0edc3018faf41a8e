#pragma once

// The range at the node on display in figures, above the hand table: one row per action of the player to act
// (combos taking it, share of the range, average EV, its colour), a row for the whole range (combos, EV, EQ,
// EQR), then one row per hand category on the board (combos, share, EQ, and the action mix as a stacked
// bar). A press on a category row filters the grid and the hand table to its hands; a second press clears it.
// A QTableView over RangeSummaryModel, the bars painted by a delegate.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <optional>

#include "model/RangeSummary.h"

class RangeSummaryModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Group, Combos, Share, EV, EQ, EQR, Mix, ColumnCount };
    // The row's action colours and mix (QVariantList of QColor, then of double), for the delegate.
    static constexpr int kColorsRole = Qt::UserRole + 1;
    static constexpr int kMixRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // `actions` are the node's actions when the shown seat is to act, else empty; `pot` in chips for the
    // action labels.
    void setFigures(RangeSummary summary, QList<CategoryRow> categories, QStringList actions, int pot);

    const RangeSummary& summary() const { return summary_; }
    const QList<CategoryRow>& categories() const { return categories_; }
    // The category on that row, if the row is one.
    std::optional<CategoryRow> categoryAt(int row) const;
    int firstCategoryRow() const { return static_cast<int>(summary_.actions.size()) + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    RangeSummary summary_;
    QList<CategoryRow> categories_;
    QStringList actions_;
    int pot_ = 0;
};

class RangeSummaryDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class RangeSummaryTable : public QTableView {
    Q_OBJECT

  public:
    explicit RangeSummaryTable(QWidget* parent = nullptr);

    RangeSummaryModel* summaryModel() const { return model_; }
    // Called with the category of a pressed category row.
    void setOnCategoryPressed(std::function<void(const CategoryRow&)> handler) {
        onCategory_ = std::move(handler);
    }

  private:
    RangeSummaryModel* model_;
    std::function<void(const CategoryRow&)> onCategory_;
};
