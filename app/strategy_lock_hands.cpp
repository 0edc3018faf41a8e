#include "strategy_lock_hands.h"

void LockHandModel::setHands(QList<CardPair> hands, QList<CardPair> leftOut) {
    if (hands == hands_ && leftOut == leftOut_) {
        return;
    }
    beginResetModel();
    hands_ = std::move(hands);
    leftOut_ = std::move(leftOut);
    endResetModel();
}

int LockHandModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(hands_.size());
}

QVariant LockHandModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= hands_.size()) {
        return {};
    }
    const CardPair& hand = hands_[index.row()];
    if (role == Qt::DisplayRole) {
        return hand.toString();
    }
    if (role == Qt::CheckStateRole) {
        return leftOut_.contains(hand) ? Qt::Unchecked : Qt::Checked;
    }
    return {};
}

Qt::ItemFlags LockHandModel::flags(const QModelIndex& index) const {
    // Not user-checkable: a press anywhere on the item toggles it, through the picker's callback.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

LockHandPicker::LockHandPicker(QWidget* parent) : QListView(parent), model_(new LockHandModel(this)) {
    setModel(model_);
    // Items of their own sizes (not uniform ones): each hand as wide as its text needs, so no name is cut.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSpacing(2);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height follows the size of the hands shown.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (onToggle_ && index.isValid() && index.row() < model_->hands().size()) {
            onToggle_(model_->hands()[index.row()]);
        }
    });
}

QRect LockHandPicker::handRect(const CardPair& hand) const {
    const qsizetype row = model_->hands().indexOf(hand);
    return row < 0 ? QRect() : visualRect(model_->index(static_cast<int>(row)));
}

QSize LockHandPicker::sizeHint() const {
    // Room for two rows of hands; more rows scroll.
    const int item = model_->rowCount() > 0 ? sizeHintForRow(0) : fontMetrics().height() + 4;
    return {QListView::sizeHint().width(), 2 * (item + 2 * spacing()) + 2 * frameWidth()};
}

QSize LockHandPicker::minimumSizeHint() const {
    return {QListView::minimumSizeHint().width(), sizeHint().height()};
}
