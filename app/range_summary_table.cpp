/*
 * Turns the figures of a range into a flat table and paints the mix column as bars. A row's kind
 * follows from its number alone: the summary's actions come first, then one row for the whole
 * range, then the hand categories. setFigures replaces the figures in a model reset; after that
 * the view asks data() for texts, and the delegate asks it for colours and fractions under two
 * roles of their own. A click takes the way back, from row to category to the handler, if one is
 * set.
 */
#include "range_summary_table.h"

#include <QHeaderView>
#include <QPainter>

#include "model/DetailTableRows.h"
#include "model/TabData.h"
#include "uis/LinearColorBars.h"
#include "uis/StrategyColors.h"
#include "utils/tr.h"

namespace {

constexpr int kRowHeight = 24;

QVariantList actionColors(const QStringList& actions) {
    QVariantList colors;
    for (const QString& action : actions) {
        colors.append(actionKindColor(detailActionKindOf(action)));
    }
    return colors;
}

}  // namespace

// All figures change inside one model reset, so a view can't ask for rows of the new summary while
// the old categories are still in place. The action names have to be at least as many as the
// summary's action rows and in the same order, since data() indexes both with one row number.
void RangeSummaryModel::setFigures(RangeSummary summary, QList<CategoryRow> categories, QStringList actions,
                                   int pot) {
    beginResetModel();
    summary_ = std::move(summary);
    categories_ = std::move(categories);
    actions_ = std::move(actions);
    pot_ = pot;
    endResetModel();
}

// Takes the rows above the categories off the row number: with 3 actions, row 6 gives index 2,
// while row 1 gives -3 and is turned down, as is a row past the end. The result is a copy, so it
// outlives a later setFigures.
std::optional<CategoryRow> RangeSummaryModel::categoryAt(int row) const {
    const int index = row - firstCategoryRow();
    if (index < 0 || index >= categories_.size()) {
        return std::nullopt;
    }
    return categories_[index];
}

int RangeSummaryModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children. With 3 actions and
    // 5 categories the top level has 4 + 5 = 9 rows; before any figures are set it has just the
    // total row.
    return parent.isValid() ? 0 : firstCategoryRow() + static_cast<int>(categories_.size());
}

int RangeSummaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RangeSummaryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row();
    const int actionCount = static_cast<int>(summary_.actions.size());
    // An action row gets a single colour here and the single fraction 1.0 under kMixRole, which
    // makes a bar filled with that action's colour. The total row answers neither role, so the
    // delegate finds no colours there and draws nothing.
    if (role == kColorsRole && index.column() == Mix) {
        if (row < actionCount) {
            return QVariantList{actionColors({actions_[row]}).value(0)};
        }
        return row > actionCount ? actionColors(actions_) : QVariant();
    }
    if (role == kMixRole && index.column() == Mix) {
        if (row < actionCount) {
            return QVariantList{1.0};
        }
        if (row == actionCount) {
            return {};
        }
        QVariantList mix;
        for (double part : categories_[row - firstCategoryRow()].mix) {
            mix.append(part);
        }
        return mix;
    }
    // The bar's parts in words, for export and screen readers.
    if (role == Qt::AccessibleTextRole && index.column() == Mix && row >= firstCategoryRow()) {
        const QList<double>& mix = categories_[row - firstCategoryRow()].mix;
        QStringList parts;
        for (qsizetype j = 0; j < mix.size() && j < actions_.size(); ++j) {
            parts.append(TabData::beatufyActionStr(actions_[j], pot_) + u' ' + formatDetailPercent(mix[j] * 100));
        }
        return parts.join(QStringLiteral(" / "));
    }
    if (role == Qt::TextAlignmentRole) {
        return index.column() == Group ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (row < actionCount) {
        const ActionShareRow& action = summary_.actions[row];
        switch (index.column()) {
            case Group:
                return TabData::beatufyActionStr(action.action, pot_);
            case Combos:
                return formatDetailNumber(action.combos);
            case Share:
                return formatDetailPercent(action.share * 100);
            case EV:
                // An action that no combos take has no average EV, so its cell stays empty instead
                // of showing a number.
                return action.combos > 0 ? QVariant(formatDetailNumber(action.ev)) : QVariant();
            default:
                return {};
        }
    }
    if (row == actionCount) {
        switch (index.column()) {
            case Group:
                return trText(QT_TRANSLATE_NOOP("Quintor", "Whole range"));
            case Combos:
                return formatDetailNumber(summary_.combos);
            case Share:
                return formatDetailPercent(100);
            case EV:
                return formatDetailNumber(summary_.ev);
            case EQ:
                return formatDetailPercent(summary_.eq * 100);
            case EQR:
                return formatDetailPercent(summary_.eqr * 100);
            default:
                return {};
        }
    }
    const CategoryRow& category = categories_[row - firstCategoryRow()];
    switch (index.column()) {
        case Group:
            return category.name();
        case Combos:
            return formatDetailNumber(category.combos);
        case Share:
            return formatDetailPercent(category.share * 100);
        case EQ:
            return formatDetailPercent(category.eq * 100);
        default:
            return {};
    }
}

QVariant RangeSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case Group:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Range"));
        case Combos:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Combos"));
        case Share:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Share"));
        case EV:
            return QStringLiteral("EV");
        case EQ:
            return QStringLiteral("EQ");
        case EQR:
            return QStringLiteral("EQR");
        default:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Mix"));
    }
}

void RangeSummaryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariantList colors = index.data(RangeSummaryModel::kColorsRole).toList();
    const QVariantList mix = index.data(RangeSummaryModel::kMixRole).toList();
    // Colours and fractions are paired by index below, so lists of different lengths draw no bar.
    // The empty lists of the total row and of the other columns end here too.
    if (colors.isEmpty() || colors.size() != mix.size()) {
        return;
    }
    QList<QColor> barColors;
    QList<double> fractions;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        barColors.append(colors[i].value<QColor>());
        fractions.append(mix[i].toDouble());
    }
    const QRectF bar = QRectF(option.rect).adjusted(4, 6, -4, -6);
    LinearColorBars::paint(*painter, bar, barColors, fractions, option.palette.color(QPalette::Mid));
}

RangeSummaryTable::RangeSummaryTable(QWidget* parent)
    : QTableView(parent), model_(new RangeSummaryModel(this)) {
    setModel(model_);
    setItemDelegate(new RangeSummaryDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The call without a section sets the mode of all columns, so the stretch for Mix has to come
    // after it. The call for one section needs that column to exist, which is why the model is set
    // first.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(RangeSummaryModel::Mix, QHeaderView::Stretch);
    // The handler gets a local copy of the category, so it may set new figures on the model while
    // it runs. Action rows and the total row give no category, and a click there does nothing.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (const std::optional<CategoryRow> category = model_->categoryAt(index.row());
            category && onCategory_) {
            onCategory_(*category);
        }
    });
}
