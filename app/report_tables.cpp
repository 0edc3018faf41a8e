/*
 * Feeds two sortable Qt tables from one report and paints board cells as card faces. Each model
 * copies what it needs in setReport, and data() then answers by role: display text for the view,
 * raw values for sorting and, for flops, a path and group keys. The group model keeps the groups
 * of all dimensions and shows the subset that pickRows copies out for the current one, so it needs
 * both a report and a dimension before it has rows to show. A language change leaves the rows
 * alone and only makes views ask again for texts.
 */
#include "report_tables.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <limits>

#include "model/FlopStudyGroups.h"
#include "model/ReportFigureText.h"
#include "model/poker_card.h"
#include "report_texts.h"
#include "uis/PokerCard.h"
#include "utils/tr.h"

namespace {

// A figure under the sort role: a flop without the figure sorts below every number.
QVariant sortValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant(-std::numeric_limits<double>::infinity());
}

// Shared by both models, so a figure looks and sorts alike in either table. The display text comes
// from the column's kind of figure, while sorting uses the unrounded number.
QVariant figureData(const std::optional<double>& value, const ReportColumn& column, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return reportFigureText(value, column.figure);
        case FlopReportModel::kSortRole:
            return sortValue(value);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

}  // namespace

// ---- flops ------------------------------------------------------------------------------------------

void FlopReportModel::setReport(const SituationReport& report) {
    // Rows and columns change together inside the reset, because a new report can bring another
    // set of columns and views must drop every old index first.
    beginResetModel();
    rows_ = report.flops;
    columns_ = reportColumns(report);
    endResetModel();
}

// For example, dimension "Pairing" and group "Paired" give "|Pairing:Paired|". The closing bar
// keeps a substring search for one group from matching another whose name merely begins the same
// way.
QString FlopReportModel::groupKey(const QString& dimension, const QString& group) {
    return u'|' + dimension + u':' + group + u'|';
}

// The range is valid even without a report, since the flop column always exists: columnCount() is
// then 1 and the range is 0 to 0.
void FlopReportModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int FlopReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + columns_.size();
}

QVariant FlopReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const FlopReportRow& row = rows_[index.row()];
    // The roles handled before the column check describe the whole flop, so they give the same
    // answer in every column of the row.
    if (role == kPathRole) {
        return row.path;
    }
    if (role == Qt::ToolTipRole) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Double-click a flop to open it on the analysis page"));
    }
    if (role == kGroupsRole) {
        QString keys;
        // The groups are worked out from the board on each request and not stored. Keys are joined
        // without a separator, so neighbours meet as "||".
        for (const FlopGroup& group : flopGroups(row.board)) {
            keys += groupKey(group.dimension, group.group);
        }
        return keys;
    }
    if (index.column() == 0) {
        return role == Qt::DisplayRole || role == kSortRole ? QVariant(row.flop) : QVariant();
    }
    // Column 0 is the flop itself, so view column 1 reads columns_[0]. The early return above
    // keeps this index from going below zero.
    const ReportColumn& column = columns_[index.column() - 1];
    return figureData(column.value(row), column, role);
}

QVariant FlopReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == 0) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Flop"));
    }
    // The comparison is <= because sections are shifted by one: with 4 report columns, section 4
    // is the last valid one and reads columns_[3].
    return section <= columns_.size() ? reportColumnTitle(columns_[section - 1]) : QVariant();
}

// ---- groups -----------------------------------------------------------------------------------------

void GroupReportModel::setReport(const SituationReport& report) {
    beginResetModel();
    // all_ must be filled before pickRows(), which copies from it. Keeping every dimension lets
    // setDimension switch without the report.
    all_ = reportGroupRows(report);
    columns_ = reportColumns(report);
    pickRows();
    endResetModel();
}

void GroupReportModel::setDimension(const QString& dimension) {
    beginResetModel();
    dimension_ = dimension;
    pickRows();
    endResetModel();
}

// Call it only between beginResetModel and endResetModel, as it replaces the rows without telling
// the views. The order of all_ is kept, and column 0 sorts by that order.
void GroupReportModel::pickRows() {
    shown_.clear();
    for (const ReportGroupRow& row : all_) {
        if (row.dimension == dimension_) {
            shown_.append(row);
        }
    }
}

void GroupReportModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // With no rows, rowCount() - 1 would be -1 and the range would have no valid corners. Only
    // column 0 holds translated names, so only it is announced.
    if (!shown_.isEmpty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
    }
}

int GroupReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLeadingColumns + columns_.size();
}

QVariant GroupReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size()) {
        return {};
    }
    const ReportGroupRow& row = shown_[index.row()];
    switch (index.column()) {
        case 0:
            // The groups' own order (by their place in the dimension) is their row order.
            return role == Qt::DisplayRole ? QVariant(reportGroupTitle(row.group))
                   : role == kSortRole     ? QVariant(index.row())
                                           : QVariant();
        case 1:
        case 2: {
            const int count = index.column() == 1 ? row.flops : row.weight;
            if (role == Qt::TextAlignmentRole) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return role == Qt::DisplayRole || role == kSortRole ? QVariant(count) : QVariant();
        }
        default: {
            // The three leading columns are taken off to reach the report's own: view column 3 is
            // average 0.
            const int column = index.column() - kLeadingColumns;
            return figureData(row.averages.value(column), columns_[column], role);
        }
    }
}

QVariant GroupReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case 0:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Group"));
        case 1:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Flops"));
        case 2:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Weight"));
        default:
            return section - kLeadingColumns < columns_.size()
                       ? QVariant(reportColumnTitle(columns_[section - kLeadingColumns]))
                       : QVariant();
    }
}

// ---- the board cell ---------------------------------------------------------------------------------

namespace {

constexpr double kFaceWidth = 34;
constexpr double kFaceHeight = 26;
constexpr double kFaceGap = 2;

}  // namespace

void BoardCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The cell's background and selection only: the faces stand for the text.
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    // The style draws from background, which initStyleOption has filled with the index's own data,
    // so selection and hover look as in other cells.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);
    const QList<CardItem> cards = CardItem::parseCardItems(index.data().toString());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The faces are centred in the row's height: in a row 30 high, a face of 26 starts 2 below the
    // top.
    const double top = option.rect.top() + (option.rect.height() - kFaceHeight) / 2.0;
    double left = option.rect.left() + kFaceGap;
    for (const CardItem& card : cards) {
        paintPokerCardFace(*painter, QRectF(left, top, kFaceWidth, kFaceHeight), card, 1.0);
        left += kFaceWidth + kFaceGap;
    }
    painter->restore();
}

QSize BoardCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() != 0) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // Three faces with a gap before, between and after them: 3 * (34 + 2) + 2 = 110 wide, and 26 +
    // 4 = 30 high. Changing the number of faces or the gaps in paint() means changing this too.
    return QSize(static_cast<int>(3 * (kFaceWidth + kFaceGap) + kFaceGap), static_cast<int>(kFaceHeight + 4));
}
