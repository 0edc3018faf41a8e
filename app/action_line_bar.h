#pragma once

// The action-line bar under an analysis tab's table: draws what the bar's logic describes (the preflop
// line's blocks, or from the flop on the board blocks, the similar-flop block and the street lines) in one
// painted row that scrolls horizontally, and sends clicks to the logic's operations. The row is one widget
// whatever the number of blocks; refresh() reads the logic's content again.

#include <QList>
#include <QScrollArea>
#include <QTimer>
#include <functional>
#include <memory>

#include "ActionBarContent.h"
#include "model/table_position.h"

class BaseActionNodeCollectionLogic;

// A clickable place of the bar, in the coordinates of the painted row.
struct ActionBarTarget {
    QString name;
    QRectF rect;
    std::function<void()> onClick;
};

class ActionBarCanvas;

class ActionLineBar : public QScrollArea {
    Q_OBJECT

  public:
    static constexpr int kMaxHeight = 150;
    // One click on the scroll bar's arrows, or one notch of the mouse wheel: a node block's width.
    static constexpr int kScrollStep = 135;

    explicit ActionLineBar(QWidget* parent = nullptr);
    ~ActionLineBar() override;

    void setLogic(std::shared_ptr<BaseActionNodeCollectionLogic> logic);
    const std::shared_ptr<BaseActionNodeCollectionLogic>& logic() const { return logic_; }

    // Asks the logic for its content (which also renews the preflop line when the table setup changed) and
    // draws it.
    void refresh();

    const ActionBarContent& content() const;
    // The clickable places, in drawing order. Names: "node:<street>:<index>" for a node's block,
    // "node:<street>:<index>:button:<i>" for its buttons (street: preflop, flop, turn, river), "board:flop",
    // "board:turn", "board:river", "similar:use", "similar:single", "similar:3bet", "similar:utg",
    // "similar:button".
    const QList<ActionBarTarget>& targets() const;
    // The target of that name, or none; its rectangle in this widget's coordinates.
    const ActionBarTarget* target(const QString& name) const;
    QPoint targetCenter(const QString& name) const;
    // The clickable button of the seat's newest block on a street's line ("preflop", "flop", "turn",
    // "river") whose label starts with labelPrefix, or none.
    const ActionBarTarget* buttonTarget(const QString& street, TablePosition seat, const QString& labelPrefix) const;
    QWidget* canvas() const;
    // The newest block (the last node or card place), in this widget's viewport coordinates.
    QRect newestBlockRect() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Scrolls so that the newest block is in view.
    void showNewestBlock();

    std::shared_ptr<BaseActionNodeCollectionLogic> logic_;
    ActionBarCanvas* canvas_;
    int wheelRest_ = 0;
};
