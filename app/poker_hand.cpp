/*
 * Draws poker hands as coloured cells, one per widget in PokerHandCardView or many in
 * PokerHandGrid, and passes mouse events to the handlers stored in the cards. The static makers
 * turn a hand and its frequencies or colours into a PokerHandCard; its paint fills the bands
 * through HandPainter, then adds labels and the selection frame. The grid works out cell places
 * from its current size: painting uses cellRect, while mouse and tooltip events go through cellAt,
 * its inverse. dragCell_ links press, move and release.
 */
#include "poker_hand.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

#include "uis/StrategyColors.h"

namespace {

constexpr double kLabelPixelSize = 12;
constexpr double kLabelInset = 3;
// A label's line height over its pixel size, and the smallest size a label still reads at.
constexpr double kLineHeightPerPixel = 1.25;
constexpr double kSmallestLabelPixelSize = 8;
constexpr double kSelectionFrameWidth = 2;
const QColor kSelectionFrameColor{0xee, 0xff, 0x41};

QString handClassText(const RangeCardPair& hand) {
    return hand.toString();
}

PokerHandCard wholeCellIn(const RangeCardPair& hand, const QColor& color, bool isSelected,
                          PokerHandCard::HoverHandler onHover) {
    PokerHandCard card;
    card.hand = PokerHand{hand, handClassText, {HierarchyRatio{100, {}}}};
    card.colors = {color};
    card.isSelected = isSelected;
    card.onHover = std::move(onHover);
    return card;
}

// The press handler and the options of a cell.
void applyOptions(PokerHandCard& card, PokerHandCard::PressHandler onPress, PokerHandCardOptions options) {
    card.onPress = std::move(onPress);
    card.rightBottomText = std::move(options.rightBottomText);
    card.tooltip = std::move(options.tooltip);
    // Replaces any hover handler set before, which is why wholeCell hands wholeCellIn a null one.
    card.onHover = std::move(options.onHover);
}

// A cell label laid out once per text and font: a grid repaints its 169 labels on every change, and laying
// out and shaping each label again took most of a grid's paint.
const QStaticText& laidOutLabel(const QString& text, const QFont& font) {
    // One cache for all cells, without a lock, so it is for the GUI thread. It serves one font at
    // a time: a label asked for in another size empties it.
    static QHash<QString, QStaticText> labels;
    static QString labelsFont;
    const QString fontKey = font.key();
    // Bounded: the labels of a few grids' worth of texts, made again after a change of font.
    if (fontKey != labelsFont || labels.size() > 4096) {
        labels.clear();
        labelsFont = fontKey;
    }
    auto found = labels.find(text);
    if (found == labels.end()) {
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font);
        found = labels.insert(text, label);
    }
    // The reference holds until the next call, which may clear or regrow the hash; paint finishes
    // with the first label before it asks for the second.
    return *found;
}

}  // namespace

void HandPainter::paint(QPainter& painter, const QRectF& cell) const {
    // Random mode draws by the same rule: the maker has already reduced such a cell to one band.
    (void)randomMode_;
    if (colors_.isEmpty()) {
        return;
    }
    // A single colour fills the cell whatever its ratio says.
    if (colors_.size() == 1) {
        painter.fillRect(cell, colors_.front());
        return;
    }
    double left = cell.left();
    const qsizetype bands = std::min(colors_.size(), hand_.ratios.size());
    for (qsizetype i = 0; i < bands; ++i) {
        // Ratios are percentages of the cell's width: 30 and 70 in a cell 50 wide give 15 and 35.
        // They are not scaled to a sum of 100, so a smaller sum leaves the right edge unpainted.
        const double width = hand_.ratios[i].value / 100.0 * cell.width();
        painter.fillRect(QRectF(left, cell.top(), width, cell.height()), colors_[i]);
        left += width;
    }
}

PokerHandCard PokerHandCard::defaultMaker(const RangeCardPair& hand, HoverHandler onHover, bool isSelected) {
    return wholeCellIn(hand, kFoldColorFaceRaise, isSelected, std::move(onHover));
}

PokerHandCard PokerHandCard::foldBeforeCurrentAction(const RangeCardPair& hand, bool isSelected,
                                                     HoverHandler onHover) {
    return wholeCellIn(hand, kPokerHandBkColor, isSelected, std::move(onHover));
}

// Builds the cell of a hand from its action frequencies. Normally each share above 0 becomes a
// band, from all-in at the left to fold at the right; in random mode the number picks one action
// for the whole cell. Of the makers here, this one alone sets a drag handler.
PokerHandCard PokerHandCard::commonForMaker(const RangeCardFrequency& frequency, bool isSelected,
                                            PressHandler onPress, DragEnterHandler onDragEnter,
                                            int randomNumber, bool randomMode, Options options) {
    const std::array<double, 4> shares = {frequency.allin, frequency.raise, frequency.call, frequency.fold};
    const std::array<QColor, 4> colors = {kHugeRaiseOrBetHeavilyColor, kRaiseColor, kCallOrLimpColor,
                                          kFoldColorFaceRaise};
    PokerHandCard card;
    card.hand = PokerHand{frequency.cardPair, handClassText, {}};
    if (!randomMode) {
        for (std::size_t i = 0; i < shares.size(); ++i) {
            // Ratios and colours must grow together, since HandPainter pairs them by index.
            if (shares[i] > 0) {
                card.hand.ratios.append(HierarchyRatio{shares[i], {}});
                card.colors.append(colors[i]);
            }
        }
    } else {
        double runningSum = 0;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            runningSum += shares[i];
            const bool isFold = i == shares.size() - 1;
            // Takes the first action whose running sum reaches the number. With shares 0, 30, 50,
            // 20 and number 45 the sums are 0, 30, 80, so call is drawn. The second test matters
            // for number 0: the all-in sum of 0 would already reach it, though the hand never goes
            // all-in.
            if (runningSum >= randomNumber && (isFold || runningSum > 0)) {
                card.hand.ratios.append(HierarchyRatio{100, {}});
                card.colors.append(colors[i]);
                break;
            }
        }
    }
    card.isSelected = isSelected;
    card.onDragEnter = std::move(onDragEnter);
    card.randomMode = randomMode;
    applyOptions(card, std::move(onPress), std::move(options));
    return card;
}

PokerHandCard PokerHandCard::wholeCell(const RangeCardPair& hand, const QColor& color, bool isSelected,
                                       PressHandler onPress, Options options) {
    PokerHandCard card = wholeCellIn(hand, color, isSelected, nullptr);
    applyOptions(card, std::move(onPress), std::move(options));
    return card;
}

PokerHandCard PokerHandCard::rangeShare(const RangeCardPair& hand, double share, const QColor& color,
                                        const QColor& restColor, bool isSelected, PressHandler onPress,
                                        Options options) {
    PokerHandCard card;
    // A share of 35 gives bands of 35 and 65; share has to lie between 0 and 100, or one band's
    // width would be negative.
    card.hand = PokerHand{hand, handClassText, {HierarchyRatio{share, {}}, HierarchyRatio{100 - share, {}}}};
    card.colors = {color, restColor};
    card.isSelected = isSelected;
    applyOptions(card, std::move(onPress), std::move(options));
    return card;
}

void PokerHandCard::paint(QPainter& painter, const QRectF& rect) const {
    HandPainter(hand, randomMode, colors).paint(painter, rect);

    QFont font = painter.font();
    font.setBold(true);
    // With a figure in the corner, the two labels take a line each: in a cell too low for two lines at the
    // usual size (a grid at 1280x720) both shrink, so that they never overlap.
    const double lines = rightBottomText ? 2 : 1;
    // Two pixels go to the margins and the rest is split between the lines. With a figure, a
    // height of 27 gives 25 / 2 / 1.25 = 10 pixels, and 44 gives 16, which the clamp lowers to 12.
    const double fitting = std::floor((rect.height() - 2) / lines / kLineHeightPerPixel);
    font.setPixelSize(static_cast<int>(std::clamp(fitting, kSmallestLabelPixelSize, kLabelPixelSize)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF textArea = rect.adjusted(kLabelInset, 1, -kLabelInset, -1);
    painter.drawStaticText(textArea.topLeft(), laidOutLabel(hand.toString(), font));
    if (rightBottomText) {
        const QStaticText& label = laidOutLabel(*rightBottomText, font);
        const QSizeF size = label.size();
        painter.drawStaticText(QPointF(textArea.right() - size.width(), textArea.bottom() - size.height()), label);
    }

    if (isSelected) {
        // The pen is centred on the rectangle's line; moving in by half its width, 1 pixel, keeps
        // the frame inside the cell.
        const double half = kSelectionFrameWidth / 2;
        painter.setPen(QPen(kSelectionFrameColor, kSelectionFrameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(half, half, -half, -half));
    }
}

PokerHandCardView::PokerHandCardView(PokerHandCard card, QWidget* parent) : QWidget(parent) {
    // Without tracking, moves arrive only while a button is held, and onHover would miss plain
    // hovering.
    setMouseTracking(true);
    setCard(std::move(card));
}

void PokerHandCardView::setCard(PokerHandCard card) {
    card_ = std::move(card);
    setToolTip(card_.tooltip.value_or(QString()));
    update();
}

void PokerHandCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    card_.paint(painter, rect());
}

void PokerHandCardView::mousePressEvent(QMouseEvent*) {
    if (card_.onPress) {
        card_.onPress(card_.hand.hand, card_.isSelected);
    }
}

void PokerHandCardView::mouseMoveEvent(QMouseEvent*) {
    if (card_.onHover) {
        card_.onHover(card_.hand);
    }
}

void PokerHandCardView::enterEvent(QEnterEvent* event) {
    if (event->buttons() != Qt::NoButton && card_.onDragEnter) {
        card_.onDragEnter(card_.hand.hand);
    }
}

// At least one column, because rows, cellRect and cellAt divide by columns_.
PokerHandGrid::PokerHandGrid(int columns, QWidget* parent) : QWidget(parent), columns_(std::max(columns, 1)) {
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PokerHandGrid::setCells(QList<PokerHandCard> cells) {
    cells_ = std::move(cells);
    // The size hints depend on the row count, so the layout has to ask again.
    updateGeometry();
    update();
}

int PokerHandGrid::rows() const {
    // Rounds up: 169 cells in 13 columns make 13 rows, 170 make 14. No cells make 0, which the
    // callers raise to 1.
    return static_cast<int>((cells_.size() + columns_ - 1) / columns_);
}

QRectF PokerHandGrid::cellRect(int index) const {
    const int rowCount = std::max(rows(), 1);
    const double cellWidth = (width() - kSpacing * (columns_ - 1)) / columns_;
    const double cellHeight = (height() - kSpacing * (rowCount - 1)) / rowCount;
    const int row = index / columns_;
    const int column = index % columns_;
    return {column * (cellWidth + kSpacing), row * (cellHeight + kSpacing), cellWidth, cellHeight};
}

int PokerHandGrid::cellAt(const QPointF& point) const {
    const int rowCount = std::max(rows(), 1);
    // A cell plus its gap: (width + gap) / columns equals cellRect's cell width plus one gap, so
    // dividing by it gives the column.
    const double columnPitch = (width() + kSpacing) / columns_;
    const double rowPitch = (height() + kSpacing) / rowCount;
    // Negative points are refused before the cast, which rounds toward 0 and would put -0.5 in
    // column 0.
    if (point.x() < 0 || point.y() < 0 || columnPitch <= 0 || rowPitch <= 0) {
        return -1;
    }
    const int column = static_cast<int>(point.x() / columnPitch);
    const int row = static_cast<int>(point.y() / rowPitch);
    const int index = row * columns_ + column;
    // Without the column test, a point right of the grid would count as a cell of the next row;
    // the last test drops points in the gaps.
    if (column >= columns_ || index >= cells_.size() || !cellRect(index).contains(point)) {
        return -1;
    }
    return index;
}

QSize PokerHandGrid::sizeHint() const {
    const int side = 44;
    return {columns_ * side, std::max(rows(), 1) * side};
}

// Chooses between filling the space given, where cells may be stretched, and keeping them square
// through heightForWidth.
void PokerHandGrid::setFillArea(bool fill) {
    fillArea_ = fill;
    QSizePolicy policy(fill ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                       fill ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    policy.setHeightForWidth(!fill);
    setSizePolicy(policy);
    updateGeometry();
}

QSize PokerHandGrid::minimumSizeHint() const {
    // Cells of 16 pixels still show their label.
    return fillArea_ ? QSize(columns_ * 16, std::max(rows(), 1) * 16) : QWidget::minimumSizeHint();
}

int PokerHandGrid::heightForWidth(int width) const {
    // The cell width also serves as the cell height below, which makes the cells square.
    const double cellWidth = (width - kSpacing * (columns_ - 1)) / columns_;
    const int rowCount = std::max(rows(), 1);
    return static_cast<int>(std::ceil(cellWidth * rowCount + kSpacing * (rowCount - 1)));
}

void PokerHandGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRectF exposed = event->rect();
    for (int i = 0; i < cells_.size(); ++i) {
        const QRectF rect = cellRect(i);
        if (rect.intersects(exposed)) {
            cells_[i].paint(painter, rect);
        }
    }
}

void PokerHandGrid::mousePressEvent(QMouseEvent* event) {
    const int index = cellAt(event->position());
    // Remembers the pressed cell so that moving inside it does not count as dragging into it;
    // after a press on a gap it is -1.
    dragCell_ = index;
    if (index >= 0 && cells_[index].onPress) {
        // The handler may replace the cells; work on a copy of the one pressed.
        const PokerHandCard card = cells_[index];
        card.onPress(card.hand.hand, card.isSelected);
    }
}

void PokerHandGrid::mouseMoveEvent(QMouseEvent* event) {
    const int index = cellAt(event->position());
    if (index < 0) {
        // dragCell_ is kept over a gap, so going back into the same cell is not reported again.
        return;
    }
    // A copy, because onDragEnter may replace the cells before onHover is called.
    const PokerHandCard card = cells_[index];
    if (event->buttons() != Qt::NoButton && index != dragCell_) {
        dragCell_ = index;
        if (card.onDragEnter) {
            card.onDragEnter(card.hand.hand);
        }
    }
    if (card.onHover) {
        card.onHover(card.hand);
    }
}

void PokerHandGrid::mouseReleaseEvent(QMouseEvent*) {
    dragCell_ = -1;
}

bool PokerHandGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = cellAt(help->pos());
        if (index >= 0 && cells_[index].tooltip && !cells_[index].tooltip->isEmpty()) {
            // Given the cell's rectangle, the tip goes away when the pointer leaves the cell.
            QToolTip::showText(help->globalPos(), *cells_[index].tooltip, this, cellRect(index).toRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}
