#pragma once

// The postflop detail table: one row per single two-card hand of the acting seat with its strategy bar,
// EQ, EV, EQR and one column per node action. A QTableView over PostflopDetailModel; the card faces and
// colour bars are painted by PostflopDetailDelegate, so a table of 1326 hands holds no widget per cell.
// Sorting is not Qt's: a press on a column title goes to the onSortPressed handler, which applies the
// tab's own rule and sets the rows again.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "model/DetailTableRows.h"

class PostflopDetailModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The row's single hand and frequencies, for the delegate.
    static constexpr int kRowRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces rows and columns; resets the model only when the columns change, else announces new data.
    void setRows(QList<CardPairActionDetail> rows, QStringList actions, int pot);

    const QList<CardPairActionDetail>& rows() const { return rows_; }
    const QStringList& actions() const { return actions_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows (Hand: the two cards, Strategy: its parts, the numbers as formatted).
    QString cellText(int row, int column) const;

  private:
    QList<CardPairActionDetail> rows_;
    QStringList actions_;
    QStringList actionTitles_;
};

class PostflopDetailDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PostflopDetailTable : public QTableView {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 46;

    explicit PostflopDetailTable(QWidget* parent = nullptr);

    PostflopDetailModel* detailModel() const { return model_; }

    // Called with the column index when its title is pressed.
    void setOnSortPressed(std::function<void(int column)> handler) { onSortPressed_ = std::move(handler); }

    // Shows the rows and marks the sort column.
    void showRows(QList<CardPairActionDetail> rows, QStringList actions, int pot, int sortColumn, bool ascending);

  private:
    PostflopDetailModel* model_;
    std::function<void(int)> onSortPressed_;
};
