#pragma once

// The single hands of the classes chosen for a lock, in the strategy editor: one checkable item per hand of
// the range at the node, ticked while the hand is in the lock. A press on a hand calls back with it, and the
// owner takes it out of the lock or puts it back. A QListView over LockHandModel that wraps its items in rows.

#include <QAbstractListModel>
#include <QListView>
#include <functional>

#include "model/RangeCardFrequency.h"

class LockHandModel : public QAbstractListModel {
    Q_OBJECT

  public:
    using QAbstractListModel::QAbstractListModel;

    // The hands shown and those left out of the lock.
    void setHands(QList<CardPair> hands, QList<CardPair> leftOut);
    const QList<CardPair>& hands() const { return hands_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The hand's text ("AhKh"), and Qt::Checked while it is in the lock.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QList<CardPair> hands_;
    QList<CardPair> leftOut_;
};

class LockHandPicker : public QListView {
    Q_OBJECT

  public:
    explicit LockHandPicker(QWidget* parent = nullptr);

    LockHandModel* handModel() const { return model_; }
    void setOnToggle(std::function<void(const CardPair&)> handler) { onToggle_ = std::move(handler); }
    // The rectangle of a hand's item in the viewport (empty when the hand is not shown).
    QRect handRect(const CardPair& hand) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    LockHandModel* model_;
    std::function<void(const CardPair&)> onToggle_;
};
