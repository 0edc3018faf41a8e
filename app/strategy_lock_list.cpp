/*
 * Shows a solve's strategy locks as table rows and reports presses on the last column. The model
 * keeps its own list of locks and turns each into cell text on request, so nothing is cached
 * between paints. The delegate only paints the look of a button; there is no child widget to
 * press. The view therefore listens to its own clicked signal, checks the column and hands the
 * row, which is also the lock's index in the model's list, to the owner's handler.
 */
#include "strategy_lock_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "model/TabData.h"
#include "model/enum_text.h"
#include "utils/tr.h"

namespace {

// Falls back to the raw action text when the formatter throws, so one unreadable action cannot
// break the painting of the table.
QString actionLabel(const QString& action, int pot) {
    try {
        return TabData::beatufyActionStr(action, pot);
    } catch (const std::exception&) {
        return action;
    }
}

}  // namespace

void StrategyLockModel::setLocks(QList<StrategyLock> locks) {
    // The panel passes the locks at each of its refreshes. An equal list returns here, because a
    // model reset makes the view drop its state and lay out all rows again.
    if (locks == locks_) {
        return;
    }
    // The list may change only between these two calls, or the view would work with indexes into
    // the old rows.
    beginResetModel();
    locks_ = std::move(locks);
    endResetModel();
}

int StrategyLockModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(locks_.size());
}

int StrategyLockModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StrategyLockModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= locks_.size()) {
        return {};
    }
    const StrategyLock& lock = locks_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
            case Line:
                return lock.lineText;
            case Player:
                return name(lock.seat);
            case Hands:
                // The tooltip passes its own, explicit limit, while the cell uses the function's
                // default.
                return role == Qt::ToolTipRole ? lockHandsText(lock, 1326) : lockHandsText(lock);
            case Mix: {
                // Binds the lock's pot, so that the text helpers can call it with the action
                // alone. The lock is captured by reference, which holds because the label is used
                // only within this case.
                const auto label = [&lock](const QString& action) { return actionLabel(action, lock.pot); };
                // One action a line in the list, so that a narrow column never cuts an action's name.
                return role == Qt::ToolTipRole ? lockMixText(lock.actions, lock.mix, label)
                                               : lockMixLines(lock.actions, lock.mix, label);
            }
            case Remove:
                return trText(QT_TRANSLATE_NOOP("Quintor", "Remove"));
            default:
                break;
        }
    }
    return {};
}

QVariant StrategyLockModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case Line:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Node"));
        case Player:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Player"));
        case Hands:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Hands"));
        case Mix:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Mix"));
        default:
            break;
    }
    // The Remove column ends here and gets an empty heading.
    return QString();
}

void StrategyLockRemoveDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QStyleOptionButton button;
    // Leaves a gap of two pixels on each side: a cell of 80 by 24 gives a button of 76 by 20.
    button.rect = option.rect.adjusted(2, 2, -2, -2);
    button.text = index.data().toString();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    const QWidget* widget = option.widget;
    // The view's own style comes first, so the button matches its surroundings; the application's
    // style serves when the option carries no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

StrategyLockList::StrategyLockList(QWidget* parent) : QTableView(parent), model_(new StrategyLockModel(this)) {
    setModel(model_);
    setItemDelegateForColumn(StrategyLockModel::Remove, new StrategyLockRemoveDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long lines and hand lists wrap at their spaces; each row is as tall as its text.
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // At least the header and a lock of three actions, one a line: the editor scrolls rather than cut a row.
    setMinimumHeight(horizontalHeader()->sizeHint().height() + 4 * fontMetrics().lineSpacing() + 2 * frameWidth());
    // The two stretched columns, Line and Hands, share the width that the content-sized ones
    // leave.
    horizontalHeader()->setSectionResizeMode(StrategyLockModel::Line, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(StrategyLockModel::Player, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(StrategyLockModel::Hands, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(StrategyLockModel::Mix, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(StrategyLockModel::Remove, QHeaderView::ResizeToContents);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == StrategyLockModel::Remove && onRemove_) {
            onRemove_(index.row());
        }
    });
}

QRect StrategyLockList::removeButtonRect(int row) const {
    // An out-of-range row gives an invalid index and so an empty rectangle. The result moves as
    // the list scrolls.
    return visualRect(model_->index(row, StrategyLockModel::Remove));
}
