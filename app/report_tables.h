#pragma once

// The two tables of the reports page: a model of the report's flops (the board, then one column per report
// column) and a model of its texture groups in one dimension, with the delegate that draws a board as card
// faces. Both give their numbers under kSortRole, so that a sorting proxy orders rows by value.

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>

#include "model/ReportTable.h"
#include "model/SituationReport.h"

// One row per flop: "Flop", then the report's columns.
class FlopReportModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int kSortRole = Qt::UserRole + 1;
    // The flop's file, for opening it elsewhere.
    static constexpr int kPathRole = Qt::UserRole + 2;
    // The flop's groups, one "|dimension:group|" after the other, for filtering the flops by a group.
    static constexpr int kGroupsRole = Qt::UserRole + 3;
    // The text kGroupsRole holds for one group.
    static QString groupKey(const QString& dimension, const QString& group);

    using QAbstractTableModel::QAbstractTableModel;

    void setReport(const SituationReport& report);
    const QList<ReportColumn>& columns() const { return columns_; }
    const FlopReportRow& flopRow(int row) const { return rows_[row]; }
    // The language changed: the headers are read again.
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_.size();
    }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QList<FlopReportRow> rows_;
    QList<ReportColumn> columns_;
};

// The groups of one dimension: "Group", "Flops", "Weight", then the weighted averages of the report's
// columns.
class GroupReportModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int kSortRole = FlopReportModel::kSortRole;
    static constexpr int kLeadingColumns = 3;

    using QAbstractTableModel::QAbstractTableModel;

    void setReport(const SituationReport& report);
    // Shows the groups of this dimension (one of flopGroupDimensions).
    void setDimension(const QString& dimension);
    const QString& dimension() const { return dimension_; }
    // The language changed: the headers and group names are read again.
    void retranslate();
    const QList<ReportGroupRow>& shownRows() const { return shown_; }
    const QList<ReportColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : shown_.size();
    }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void pickRows();

    QList<ReportGroupRow> all_;
    QList<ReportGroupRow> shown_;
    QList<ReportColumn> columns_;
    QString dimension_;
};

// Draws the flop column's text ("AsKhQd") as three card faces side by side; other cells as usual.
class BoardCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
