#pragma once

// The line above a solved node's views: which player they show (the player to act, or the other player's
// range at the node), what the grid draws (strategy, EV, EQ or EQR), and the export of the range summary and
// the hand table (to the clipboard, tab-separated, or to a CSV file), and "Edit strategy" (edit mode for node
// locks, disabled with the reason as its tooltip where a node cannot take locks). It reads the tab and calls back.

#include <QWidget>
#include <functional>

#include "model/GridDisplayMode.h"

class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;
class TabData;

class NodeViewBar : public QWidget {
    Q_OBJECT

  public:
    enum class Table { Summary, Hands };

    explicit NodeViewBar(QWidget* parent = nullptr);

    void setOnSeat(std::function<void(bool other)> handler) { onSeat_ = std::move(handler); }
    void setOnMode(std::function<void(GridDisplayMode)> handler) { onMode_ = std::move(handler); }
    void setOnCopy(std::function<void(Table)> handler) { onCopy_ = std::move(handler); }
    void setOnSave(std::function<void(Table)> handler) { onSave_ = std::move(handler); }
    void setOnEdit(std::function<void(bool editing)> handler) { onEdit_ = std::move(handler); }

    void refresh(const TabData& tab);

    QPushButton* toActButton() const { return toAct_; }
    QPushButton* otherButton() const { return other_; }
    QComboBox* modeBox() const { return modeBox_; }
    QToolButton* copyButton() const { return copy_; }
    QToolButton* saveButton() const { return save_; }
    QPushButton* editButton() const { return edit_; }

  private:
    QMenu* tableMenu(const std::function<void(Table)>* handler);

    QPushButton* toAct_;
    QPushButton* other_;
    QComboBox* modeBox_;
    QToolButton* copy_;
    QToolButton* save_;
    QPushButton* edit_;
    std::function<void(bool)> onEdit_;
    std::function<void(bool)> onSeat_;
    std::function<void(GridDisplayMode)> onMode_;
    std::function<void(Table)> onCopy_;
    std::function<void(Table)> onSave_;
    bool refreshing_ = false;
};
