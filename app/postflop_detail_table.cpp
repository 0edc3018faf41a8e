/*
 * Fills and draws a table of postflop hands. showRows passes the rows and the node's actions to
 * the model, which keeps both and builds the column titles from the actions and the pot. The
 * delegate then paints from the model's stored rows rather than through data(), so it needs the
 * concrete model type and an index that matches those rows. Column numbers mean the same in the
 * text, header, painting and size code: the fixed DetailColumn values are tested first, and what
 * is left goes to detailActionColumn. Columns exist only after the model has been set up, so
 * showRows adjusts header sections after setRows.
 */
#include "postflop_detail_table.h"

#include <QHeaderView>
#include <QPainter>

#include "model/TabData.h"
#include "uis/LinearColorBars.h"
#include "uis/PokerCard.h"
#include "uis/StrategyColors.h"
#include "utils/tr.h"

namespace {

// Pixels, shared by the painting, the size hint and the fixed width of the hand column. A row of
// 46 less the 3 pixel inset at top and bottom leaves 40, exactly one card face, so a larger face
// needs a larger kRowHeight.
constexpr double kCardFace = 40;
constexpr double kCardGap = 5;

// The strategy bar's parts: all-in, raise, call, fold, each only when above 0.
void strategyParts(const CardBaseFrequency& frequency, QList<QColor>& colors, QList<double>& fractions) {
    // The order here is the drawing order from left to right. Colours and fractions are appended
    // together, so entry i of one list belongs to entry i of the other; a raise of 30 becomes 0.3.
    // The lists are not cleared first, so callers pass empty ones.
    const std::pair<double, QColor> parts[] = {{frequency.allin, kHugeRaiseOrBetHeavilyColor},
                                               {frequency.raise, kRaiseColor},
                                               {frequency.call, kCallOrLimpColor},
                                               {frequency.fold, kFoldColorFaceRaise}};
    for (const auto& [value, color] : parts) {
        if (value > 0) {
            colors.append(color);
            fractions.append(value / 100);
        }
    }
}

// The strategy bar as text (its tooltip): "Allin 20.0% Raise 30.0% Fold 50.0%", parts above 0 only.
QString strategyText(const CardBaseFrequency& frequency) {
    // Same order as in strategyParts, so the text reads along the bar from left to right.
    const std::pair<double, const char*> parts[] = {
        {frequency.allin, "Allin"}, {frequency.raise, "Raise"}, {frequency.call, "Call"}, {frequency.fold, "Fold"}};
    QStringList texts;
    for (const auto& [value, word] : parts) {
        if (value > 0) {
            texts.append(trText(word) + u' ' + formatDetailPercent(value));
        }
    }
    return texts.join(u' ');
}

}  // namespace

// Takes over new rows and actions and picks the cheaper announcement: changed data when the table
// keeps its shape, a full reset otherwise.
void PostflopDetailModel::setRows(QList<CardPairActionDetail> rows, QStringList actions, int pot) {
    QStringList titles;
    for (const QString& action : actions) {
        // A failed conversion falls back to the raw action string. The titles therefore stay as
        // long as the actions, and one index serves both lists.
        try {
            titles.append(TabData::beatufyActionStr(action, pot));
        } catch (const std::exception&) {
            titles.append(action);
        }
    }
    // The titles are compared as well because they also depend on the pot: the same actions with
    // another pot may read differently. The row count must match too, since dataChanged cannot
    // tell a view that rows came or went.
    const bool sameShape = actions == actions_ && titles == actionTitles_ && rows.size() == rows_.size();
    if (sameShape) {
        rows_ = std::move(rows);
        // Without rows the bottom right index would be built from row -1 and be invalid, so
        // nothing is announced.
        if (!rows_.isEmpty()) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        }
        return;
    }
    // Views must hear of the reset before the lists change; between the two calls rows, actions
    // and titles may disagree.
    beginResetModel();
    rows_ = std::move(rows);
    actions_ = std::move(actions);
    actionTitles_ = std::move(titles);
    endResetModel();
}

int PostflopDetailModel::rowCount(const QModelIndex& parent) const {
    // A table has no child items, so a valid parent has no rows; columnCount follows the same
    // rule.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PostflopDetailModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : detailColumnCount(static_cast<int>(actions_.size()));
}

// Needs a row and a column within the model's counts. Columns that are not in the switch are taken
// as action columns, and the optional below is read without a test.
QString PostflopDetailModel::cellText(int row, int column) const {
    const CardPairActionDetail& detail = rows_.at(row);
    switch (column) {
        case static_cast<int>(DetailColumn::Hand):
            return detail.cardFreq.cardPair.first.toString() + detail.cardFreq.cardPair.second.toString();
        case static_cast<int>(DetailColumn::Strategy):
            // The player not to act has no strategy at the node.
            return actions_.isEmpty() ? QString() : strategyText(detail.cardFreq);
        case static_cast<int>(DetailColumn::EQ):
            // EQ and EQR are held as fractions and scaled here, 0.5 giving 50 percent. The action
            // frequencies at the end go to the formatter unscaled, being percentages already.
            return formatDetailPercent(detail.eq * 100);
        case static_cast<int>(DetailColumn::EV):
            return formatDetailNumber(detail.ev);
        case static_cast<int>(DetailColumn::EQR):
            return formatDetailPercent(detail.eqr * 100);
        default:
            break;
    }
    const std::optional<DetailActionColumn> actionColumn = detailActionColumn(column);
    const QString& action = actions_.at(actionColumn->action);
    if (actionColumn->ev) {
        // An action with no stored EV gives an empty cell, which keeps it apart from an EV of
        // zero.
        const double* ev = detail.actionEv.find(action);
        return ev != nullptr ? formatDetailNumber(*ev) : QString();
    }
    return formatDetailPercent(detailActionFrequency(detail, action));
}

QVariant PostflopDetailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    switch (role) {
        // The tooltip repeats the cell text, which puts into words the two columns drawn as
        // pictures: the cards and the strategy bar.
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return cellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
    }
}

QVariant PostflopDetailModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (section) {
            case static_cast<int>(DetailColumn::Hand):
                return trText(QT_TRANSLATE_NOOP("Quintor", "Hand"));
            case static_cast<int>(DetailColumn::Strategy):
                return trText(QT_TRANSLATE_NOOP("Quintor", "Strategy"));
            case static_cast<int>(DetailColumn::EQ):
                return QStringLiteral("EQ");
            case static_cast<int>(DetailColumn::EV):
                return QStringLiteral("EV");
            case static_cast<int>(DetailColumn::EQR):
                return QStringLiteral("EQR");
            default:
                break;
        }
        const std::optional<DetailActionColumn> actionColumn = detailActionColumn(section);
        // Sections with no action behind them get no title.
        if (!actionColumn || actionColumn->action >= actionTitles_.size()) {
            return {};
        }
        // EV columns carry just the short word; the tooltip role below adds the action it belongs
        // to.
        return actionColumn->ev ? QStringLiteral("EV") : actionTitles_.at(actionColumn->action);
    }
    if (role == Qt::ToolTipRole) {
        // The EV column's title names its action.
        const std::optional<DetailActionColumn> actionColumn = detailActionColumn(section);
        if (actionColumn && actionColumn->ev && actionColumn->action < actionTitles_.size()) {
            return QStringLiteral("EV · ") + actionTitles_.at(actionColumn->action);
        }
    }
    if (role == Qt::FontRole && section >= kFirstActionColumn) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

// Draws cards, bars or text depending on the column, between one save and restore of the painter.
// Nothing here asks data() for a value.
void PostflopDetailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const PostflopDetailModel*>(index.model());
    // With another model type, or a row past the stored ones, the standard painting takes over
    // instead of reading rows that are not there.
    if (model == nullptr || index.row() >= model->rows().size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const CardPairActionDetail& row = model->rows().at(index.row());
    const QRectF cell = QRectF(option.rect).adjusted(4, 3, -4, -3);
    const int column = index.column();
    painter->save();
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, option.palette.highlight());
    }
    painter->setRenderHint(QPainter::Antialiasing);
    if (column == static_cast<int>(DetailColumn::Hand)) {
        // Centres the pair: two faces and the gap take 40 + 5 + 40 = 85 pixels, so the left edge
        // lies 42.5 before the middle.
        const double left = cell.center().x() - kCardFace - kCardGap / 2;
        const double top = cell.center().y() - kCardFace / 2;
        paintPokerCardFace(*painter, QRectF(left, top, kCardFace, kCardFace), row.cardFreq.cardPair.first, 2);
        paintPokerCardFace(*painter, QRectF(left + kCardFace + kCardGap, top, kCardFace, kCardFace),
                           row.cardFreq.cardPair.second, 2);
    } else if (column == static_cast<int>(DetailColumn::Strategy)) {
        // Leaving early still has to restore the painter, or its state would leak into the next
        // cell.
        if (model->actions().isEmpty()) {
            painter->restore();
            return;
        }
        QList<QColor> colors;
        QList<double> fractions;
        strategyParts(row.cardFreq, colors, fractions);
        LinearColorBars::paint(*painter, QRectF(cell.left(), cell.center().y() - 10, cell.width(), 20), colors, fractions,
                               kPokerHandBkColor);
    } else if (const std::optional<DetailActionColumn> actionColumn = detailActionColumn(column);
               actionColumn && !actionColumn->ev) {
        // A frequency column: the number sits above a thin bar in the colour of the action's kind.
        // EV columns fail the condition and are written as plain text below.
        const QString& action = model->actions().at(actionColumn->action);
        const DetailActionKind kind = detailActionKindOf(action);
        const double value = detailActionFrequency(row, action);
        painter->setPen(option.palette.color(QPalette::Text));
        // The text gives up the lowest 9 pixels. The bar starts 7 above the bottom and is 5 high,
        // leaving 2 pixels free above and below it.
        painter->drawText(QRectF(cell.left(), cell.top(), cell.width(), cell.height() - 9), Qt::AlignCenter,
                          formatDetailPercent(value));
        LinearColorBars::paint(*painter, QRectF(cell.left(), cell.bottom() - 7, cell.width(), 5), {actionKindColor(kind)},
                               {value / 100}, kPokerHandBkColor);
    } else {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(cell, Qt::AlignCenter, model->cellText(index.row(), column));
    }
    painter->restore();
}

// The width depends on the kind of column, with EV columns narrower than frequency columns. The
// height is the same fixed row height the vertical header uses.
QSize PostflopDetailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const std::optional<DetailActionColumn> actionColumn = detailActionColumn(index.column());
    const int width = index.column() == static_cast<int>(DetailColumn::Hand) ? 2 * static_cast<int>(kCardFace) + 20
                      : index.column() == static_cast<int>(DetailColumn::Strategy) ? 120
                      : actionColumn && actionColumn->ev                          ? 56
                                                                                   : 72;
    Q_UNUSED(option);
    return {width, PostflopDetailTable::kRowHeight};
}

// The model and the delegate are children of the table, which matters because setModel and
// setItemDelegate do not take ownership.
PostflopDetailTable::PostflopDetailTable(QWidget* parent) : QTableView(parent), model_(new PostflopDetailModel(this)) {
    setModel(model_);
    setItemDelegate(new PostflopDetailDelegate(this));
    // Must come before setSortIndicatorShown below, because QTableView hides the arrow when
    // sorting is switched off. The arrow is wanted, the sorting by Qt is not.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setMinimumSectionSize(60);
    // The handler is looked up at the time of the press, so it may be set or replaced after
    // construction; without one a press does nothing here.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (onSortPressed_) {
            onSortPressed_(column);
        }
    });
}

void PostflopDetailTable::showRows(QList<CardPairActionDetail> rows, QStringList actions, int pot, int sortColumn,
                                   bool ascending) {
    model_->setRows(std::move(rows), std::move(actions), pot);
    QHeaderView* header = horizontalHeader();
    // Column 0 can be given its own mode only once the header has sections, hence after setRows.
    // It gets 2 * 40 + 16 = 96 pixels while the others share the remaining width.
    if (header->count() > 0 && header->sectionResizeMode(0) != QHeaderView::Fixed) {
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, 2 * static_cast<int>(kCardFace) + 16);
    }
    // Moves the arrow only. With Qt's sorting off, the rows stay in the order they were passed in,
    // so the caller must have sorted them to match.
    header->setSortIndicator(sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The player not to act has no strategy to show.
    setColumnHidden(static_cast<int>(DetailColumn::Strategy), model_->actions().isEmpty());
}
