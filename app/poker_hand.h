#pragma once

// One cell of the 13x13 hand grids: a hand class with its actions drawn as coloured bands.
//
// PokerHandCard is the immutable description of a cell (what it shows and what it does when the mouse
// acts on it), made by one of its three makers; HandPainter paints its bands. PokerHandCardView shows one
// cell as a widget; PokerHandGrid shows a whole grid of cells in a single widget, which is what the
// screens use: one widget per grid, not per cell, and dragging across cells reaches every cell entered.

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "model/RangeCardFrequency.h"

class QPainter;

// One band of a cell: its share of the cell in percent.
struct HierarchyRatio {
    double value = 0;
    QList<HierarchyRatio> children;
};

// What a cell shows: the hand class, its label and its bands in drawing order.
struct PokerHand {
    RangeCardPair hand{CardValue::A, CardValue::A, false};
    std::function<QString(const RangeCardPair&)> label;
    QList<HierarchyRatio> ratios;

    // The label function applied to the hand class.
    QString toString() const { return label ? label(hand) : hand.toString(); }
};

// Paints a cell's background bands: nothing without colours, the whole cell with exactly one colour,
// else band i from where band i-1 ended, (value / 100) of the width wide, in colours[i].
class HandPainter {
  public:
    HandPainter(const PokerHand& hand, bool randomMode, const QList<QColor>& colors)
        : hand_(hand), randomMode_(randomMode), colors_(colors) {}

    void paint(QPainter& painter, const QRectF& cell) const;

  private:
    const PokerHand& hand_;
    bool randomMode_;
    const QList<QColor>& colors_;
};

// The optional parts of a cell made by PokerHandCard::commonForMaker.
struct PokerHandCardOptions {
    std::function<void(const PokerHand& hand)> onHover = nullptr;
    std::optional<QString> rightBottomText = std::nullopt;
    std::optional<QString> tooltip = std::nullopt;
};

class PokerHandCard {
  public:
    using PressHandler = std::function<void(const RangeCardPair& hand, bool isSelected)>;
    using DragEnterHandler = std::function<void(const RangeCardPair& hand)>;
    using HoverHandler = std::function<void(const PokerHand& hand)>;
    using Options = PokerHandCardOptions;

    // A hand in range without a stored strategy: the whole cell in the fold colour; presses do nothing.
    static PokerHandCard defaultMaker(const RangeCardPair& hand, HoverHandler onHover, bool isSelected = false);

    // A hand folded before the current decision: the whole cell in the not-in-range colour.
    static PokerHandCard foldBeforeCurrentAction(const RangeCardPair& hand, bool isSelected,
                                                 HoverHandler onHover);

    // A cell for one hand class's mix. Off random mode it shows a band per action with a share above 0, in
    // the order all-in, raise, call, fold; in random mode the one action whose running sum first reaches
    // randomNumber (1 to 99) fills the cell.
    static PokerHandCard commonForMaker(const RangeCardFrequency& frequency, bool isSelected,
                                        PressHandler onPress, DragEnterHandler onDragEnter, int randomNumber,
                                        bool randomMode, Options options = {});

    // One colour over the whole cell (a heat map's cell).
    static PokerHandCard wholeCell(const RangeCardPair& hand, const QColor& color, bool isSelected,
                                   PressHandler onPress, Options options = {});

    // A band of `share` percent of the cell in `color`, the rest in `restColor` (how much of a class a range
    // holds).
    static PokerHandCard rangeShare(const RangeCardPair& hand, double share, const QColor& color,
                                    const QColor& restColor, bool isSelected, PressHandler onPress,
                                    Options options = {});

    PokerHand hand;
    QList<QColor> colors;
    bool isSelected = false;
    DragEnterHandler onDragEnter;
    PressHandler onPress;
    bool randomMode = false;
    std::optional<QString> rightBottomText;
    std::optional<QString> tooltip;
    HoverHandler onHover;

    // Draws the cell into rect: bands, label (and the bottom-right text), selection frame.
    void paint(QPainter& painter, const QRectF& rect) const;
};

// One cell as a widget.
class PokerHandCardView : public QWidget {
    Q_OBJECT

  public:
    explicit PokerHandCardView(PokerHandCard card, QWidget* parent = nullptr);

    const PokerHandCard& card() const { return card_; }
    void setCard(PokerHandCard card);

    QSize sizeHint() const override { return {56, 56}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    PokerHandCard card_;
};

// A grid of cells, row by row, in one widget. Pressing a cell calls its press handler; moving onto another
// cell with a button held calls that cell's drag-enter handler; moving calls the hovered cell's onHover;
// a resting mouse shows the cell's tooltip.
class PokerHandGrid : public QWidget {
    Q_OBJECT

  public:
    explicit PokerHandGrid(int columns = 13, QWidget* parent = nullptr);

    void setCells(QList<PokerHandCard> cells);
    const QList<PokerHandCard>& cells() const { return cells_; }

    // Where a cell lies, and which cell lies at a point (-1 for none).
    QRectF cellRect(int index) const;
    int cellAt(const QPointF& point) const;

    static constexpr double kSpacing = 2;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !fillArea_; }
    // Whether the cells stretch to whatever width and height the layout gives (the analysis page's
    // grids), rather than keeping square cells with a height that follows the width.
    void setFillArea(bool fill);
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int rows() const;

    int columns_;
    QList<PokerHandCard> cells_;
    int dragCell_ = -1;
    bool fillArea_ = false;
};
