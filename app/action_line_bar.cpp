/*
 * Draws the action bar's content as one painted row and turns clicks on it into calls on the
 * logic. refresh() pulls the content and hands it to the canvas, whose layoutPieces() walks the
 * blocks from left to right and fills two lists together: the pieces to paint and the targets to
 * click. Painting and hit testing work from those lists, so a change of content, font or logic
 * takes effect through a new layout. The scroll area around the canvas sets the bar's height,
 * scrolls a newly added block into view and looks targets up by name.
 */
#include "action_line_bar.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

#include "BaseActionNodeCollectionLogic.h"
#include "uis/CircularProgress.h"
#include "uis/PokerCard.h"
#include "uis/ThemeColors.h"
#include "utils/tr.h"

namespace {

constexpr double kBlockGap = 5;
constexpr double kPadding = 6;
constexpr double kHeaderHeight = 16;
constexpr double kButtonHeight = 19;
constexpr double kButtonGap = 3;
constexpr double kCardWidth = 44;
constexpr double kCardHeight = 60;
constexpr double kCardGap = 4;
// Side of the check boxes and also of the spinners.
constexpr double kCheckSize = 14;
// Extra drop of the left part of the similar-flop block, which stands beside two rows of check
// boxes.
constexpr double kSimilarTop = 10;
// Four lines of kSummaryLine are 60 pixels, the height of a card, so a full summary frame and a
// board frame both come out 91 pixels high.
constexpr qsizetype kSummaryRows = 4;
constexpr double kSummaryLine = 15;

// Used both to measure in the layout methods and to paint in paintPiece(). The two must ask for
// the same size and weight, or texts no longer fit the rectangles computed for them.
QFont sizedFont(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// One drawn element of the bar.
struct Piece {
    // The layout methods fill a Piece by position (kind, rect, text, on, emphasised), so the order
    // of these first fields matters. The later ones are set by name.
    enum class Kind { Frame, Text, Button, Card, EmptyCard, CheckBox, Spinner };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    bool on = false;         // button selected, check box checked, frame emphasised
    bool emphasised = false;  // text or button label in the emphasis colour
    bool enabled = true;
    bool bold = false;
    bool wrap = false;
    // Must hold a value for Kind::Card, because paintPiece() dereferences it; an empty place uses
    // Kind::EmptyCard instead.
    std::optional<CardItem> card;
};

// The block drawn last (the newest node or card place), the number of blocks and the block's name (its
// target's name without a button part).
struct NewestBlock {
    QRectF rect;
    QString name;
    int blocks = 0;

    // The rectangle is left out on purpose: a block that only grew or moved, say through a longer
    // label, is still the same block and must not make the bar scroll.
    bool sameBlock(const NewestBlock& other) const { return name == other.name && blocks == other.blocks; }
};

}  // namespace

class ActionBarCanvas : public QWidget {
  public:
    explicit ActionBarCanvas(QWidget* parent) : QWidget(parent) {
        // A tick each 50 ms adds 20, so turn_ comes round after 18 ticks, 0.9 seconds.
        // layoutPieces() starts and stops the timer.
        spinTimer_.setInterval(50);
        connect(&spinTimer_, &QTimer::timeout, this, [this] {
            turn_ = (turn_ + 20) % 360;
            update();
        });
        setMouseTracking(false);
    }

    // The logic is compared as well as the content, since the callbacks in targets_ are bound to a
    // logic: equal content from another logic still needs a new layout. laidOut_ lets the first
    // call through even when it brings an empty content and no logic, which equal the initial
    // members.
    void setContent(ActionBarContent content, const std::shared_ptr<BaseActionNodeCollectionLogic>& logic) {
        // Most redraws of a tab (a hover over the grid, a progress tick) leave the bar as it is.
        if (laidOut_ && logic == logic_ && content == content_) {
            return;
        }
        laidOut_ = true;
        content_ = std::move(content);
        logic_ = logic;
        layoutPieces();
        update();
    }

    const ActionBarContent& content() const { return content_; }
    const QList<ActionBarTarget>& targets() const { return targets_; }
    const NewestBlock& newest() const { return newest_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Piece& piece : pieces_) {
            paintPiece(painter, piece);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Only the index is kept until the release; -1 stands for a press beside the targets or
        // with another button.
        pressed_ = event->button() == Qt::LeftButton ? targetAt(event->position()) : -1;
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // Press and release must hit the same target, so dragging off a button cancels the click.
        // Comparing with a fresh targetAt() also proves that the index is still within targets_,
        // should a layout have shortened the list in between.
        const int pressed = std::exchange(pressed_, -1);
        if (event->button() != Qt::LeftButton || pressed < 0 || targetAt(event->position()) != pressed) {
            return;
        }
        // The click may change the content (and with it the targets) at once: run a copy.
        const std::function<void()> onClick = targets_[pressed].onClick;
        if (onClick) {
            onClick();
        }
    }

    // Text widths decide the block widths, so a new font needs a full layout and not just a
    // repaint. setContent() would not do it, as the content itself is unchanged.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
            layoutPieces();
            update();
        }
    }

  private:
    bool laidOut_ = false;
    int targetAt(const QPointF& point) const {
        // Later targets lie on top of earlier ones (a button on its block).
        for (int i = static_cast<int>(targets_.size()) - 1; i >= 0; --i) {
            if (targets_[i].rect.contains(point)) {
                return i;
            }
        }
        return -1;
    }

    void addTarget(const QString& name, const QRectF& rect, std::function<void()> onClick) {
        targets_.append(ActionBarTarget{name, rect, std::move(onClick)});
    }

    double textWidth(const QString& text, const QFont& font) const {
        return QFontMetricsF(font).horizontalAdvance(text);
    }

    // A node's block at x; returns its width.
    double layoutNode(double x, const ActionBarNodeBlock& block, const QString& street, int index) {
        const ActionNodeBlockView& view = block.view;
        const QFont headerFont = sizedFont(font(), 12, true);
        // view.width is a minimum: a header that needs more room widens the whole block, and the
        // buttons with it.
        const double width = std::max<double>(view.width, textWidth(view.header, headerFont) + 2 * kPadding);
        const double inner = width - 2 * kPadding;
        // Top of the first button: 6 + 16 + 3 = 25. Each row below adds 19 + 3 = 22.
        double y = kPadding + kHeaderHeight + kButtonGap;
        QList<QRectF> buttonRects;
        if (view.waitingText.isEmpty()) {
            const qsizetype count = view.buttons.size();
            if (view.layout == ActionButtonLayout::TwoRows && count > 1) {
                // The first row takes two buttons and the second all the rest. Three buttons with
                // an inner width of 123 give two of (123 - 3) / 2 = 60 and one of 123 below; five
                // give two above three. With two buttons the second row is empty and skipped,
                // which also avoids a division by zero.
                const qsizetype firstRow = std::min<qsizetype>(2, count);
                for (int row = 0; row < 2; ++row) {
                    const qsizetype inRow = row == 0 ? firstRow : count - firstRow;
                    if (inRow <= 0) {
                        continue;
                    }
                    const double each = (inner - kButtonGap * static_cast<double>(inRow - 1)) / static_cast<double>(inRow);
                    for (qsizetype i = 0; i < inRow; ++i) {
                        buttonRects.append(QRectF(x + kPadding + static_cast<double>(i) * (each + kButtonGap), y, each, kButtonHeight));
                    }
                    y += kButtonHeight + kButtonGap;
                }
            } else {
                for (qsizetype i = 0; i < count; ++i) {
                    buttonRects.append(QRectF(x + kPadding, y, inner, kButtonHeight));
                    y += kButtonHeight + kButtonGap;
                }
            }
        } else {
            // While a waiting text is shown buttonRects stays empty, so the node has neither drawn
            // nor clickable buttons; one button row of height is reserved in their place.
            y += kButtonHeight + kButtonGap;
        }
        // y already includes the gap after the last row, which is swapped for the bottom padding.
        // Two stacked buttons bring y from 25 to 69, so the frame is 69 - 3 + 6 = 72 high.
        const double height = std::max(y - kButtonGap + kPadding, 2 * kPadding + kHeaderHeight);
        const QRectF frame(x, 0, width, height);
        const QString name = QStringLiteral("node:%1:%2").arg(street).arg(index);
        // The callbacks share ownership of the node, so it outlives a click that makes the logic
        // drop it or the canvas rebuild its targets.
        std::shared_ptr<ActionNode> node = block.node;
        pieces_.append(Piece{Piece::Kind::Frame, frame, {}, view.activeBorder});
        // Has to come before the button targets: targetAt() searches from the end, and a block
        // added after its buttons would swallow their clicks.
        addTarget(name, frame, [node] { node->clickBlock(); });
        Piece header{Piece::Kind::Text, QRectF(x + kPadding, kPadding, inner, kHeaderHeight), view.header};
        header.emphasised = view.headerEmphasised;
        header.bold = true;
        pieces_.append(header);
        if (!view.waitingText.isEmpty()) {
            Piece waiting{Piece::Kind::Text,
                          QRectF(x + kPadding, kPadding + kHeaderHeight + kButtonGap, inner - kCheckSize - 4, 2 * kButtonHeight),
                          view.waitingText};
            waiting.wrap = true;
            pieces_.append(waiting);
            if (view.waitingSpinner) {
                pieces_.append(Piece{Piece::Kind::Spinner,
                                 QRectF(x + width - kPadding - kCheckSize, kPadding + kHeaderHeight + kButtonGap + 2,
                                        kCheckSize, kCheckSize)});
            }
        }
        for (qsizetype i = 0; i < buttonRects.size(); ++i) {
            const ActionButtonView& button = view.buttons[i];
            QRectF rect = buttonRects[i];
            // The spinner takes the right end of the pending button, whose drawn part shrinks by
            // 18 pixels, leaving 2 between the two. The click target below still uses the full
            // buttonRects[i]. A pendingIndex that matches no button shows no spinner.
            if (i == view.pendingIndex) {
                pieces_.append(Piece{Piece::Kind::Spinner,
                                     QRectF(rect.right() - kCheckSize - 2, rect.top() + (kButtonHeight - kCheckSize) / 2,
                                            kCheckSize, kCheckSize)});
                rect.setRight(rect.right() - kCheckSize - 4);
            }
            Piece piece{Piece::Kind::Button, rect, button.label, button.selected, button.emphasised};
            piece.enabled = view.buttonsEnabled;
            pieces_.append(piece);
            // Disabled buttons get no target of their own, so a click on one falls through to the
            // block's target and runs clickBlock().
            if (view.buttonsEnabled) {
                const int buttonIndex = static_cast<int>(i);
                addTarget(name + QStringLiteral(":button:%1").arg(i), buttonRects[i],
                          [node, buttonIndex] { node->clickButton(buttonIndex); });
            }
        }
        return width;
    }

    double layoutBoard(double x, const BoardCardsBlockView& block, const QString& street, std::function<void()> onTap) {
        const QFont labelFont = sizedFont(font(), 12, true);
        // A block without cards keeps the width of one place, though no card is drawn in it.
        const qsizetype places = std::max<qsizetype>(1, block.cards.size());
        // Three cards take 3 * 44 + 2 * 4 = 140 pixels, which makes the frame 152 wide unless the
        // label needs more. In that case cardX below centres the cards under it.
        const double cardsWidth = static_cast<double>(places) * kCardWidth + static_cast<double>(places - 1) * kCardGap;
        const double width = std::max(cardsWidth, textWidth(block.label, labelFont)) + 2 * kPadding;
        const QRectF frame(x, 0, width, 2 * kPadding + kHeaderHeight + kButtonGap + kCardHeight);
        pieces_.append(Piece{Piece::Kind::Frame, frame});
        Piece label{Piece::Kind::Text, QRectF(x + kPadding, kPadding, width - 2 * kPadding, kHeaderHeight), block.label};
        label.bold = true;
        pieces_.append(label);
        double cardX = x + (width - cardsWidth) / 2;
        for (const std::optional<CardItem>& card : block.cards) {
            Piece face{card ? Piece::Kind::Card : Piece::Kind::EmptyCard,
                       QRectF(cardX, kPadding + kHeaderHeight + kButtonGap, kCardWidth, kCardHeight)};
            face.card = card;
            pieces_.append(face);
            cardX += kCardWidth + kCardGap;
        }
        addTarget(QStringLiteral("board:") + street, frame, std::move(onTap));
        return width;
    }

    // Lays out a check box with its label and returns the width used, so that the caller can place
    // the next one. The target covers box and label together, 18 pixels high.
    double layoutCheck(double x, double y, const QString& name, const QString& text, bool checked,
                       std::function<void()> onClick) {
        const QFont textFont = sizedFont(font(), 11);
        const double width = kCheckSize + 4 + std::ceil(textWidth(text, textFont)) + 2;
        pieces_.append(Piece{Piece::Kind::CheckBox, QRectF(x, y + 2, kCheckSize, kCheckSize), {}, checked});
        pieces_.append(Piece{Piece::Kind::Text, QRectF(x + kCheckSize + 4, y, width - kCheckSize - 4, kCheckSize + 4), text});
        addTarget(name, QRectF(x, y, width, kCheckSize + 4), std::move(onClick));
        return width;
    }

    double layoutSimilar(double x, const SimilarFlopBlockView& view) {
        const std::weak_ptr<BaseActionNodeCollectionLogic> weak = logic_;
        // Wraps an operation on the logic into a click callback. The logic is held weakly, so a
        // callback that outlives it does nothing and does not keep it alive.
        auto run = [weak](auto operation) {
            return [weak, operation] {
                if (const auto logic = weak.lock()) {
                    operation(*logic);
                }
            };
        };
        const QFont textFont = sizedFont(font(), 11);
        double stateWidth = 0;
        const double stateX = x + kPadding;
        const double stateY = kPadding + kSimilarTop;
        if (view.presolvedName) {
            // The state is captured at layout time, so the click asks for the opposite of what the
            // user sees. The logic's new state shows after the next refresh().
            const bool checked = view.useChecked;
            stateWidth = layoutCheck(stateX, stateY, QStringLiteral("similar:use"), view.useLabel, checked,
                                     run([checked](BaseActionNodeCollectionLogic& logic) {
                                         logic.changeUsePresolvedFlop(!checked);
                                     }));
            if (view.showSpinner) {
                pieces_.append(Piece{Piece::Kind::Spinner, QRectF(stateX + stateWidth + 4, stateY + 2, kCheckSize, kCheckSize)});
                stateWidth += 4 + kCheckSize;
            }
        } else {
            // A long message wraps within 220 pixels over up to three header heights instead of
            // stretching the block.
            stateWidth = std::min(220.0, textWidth(view.noResultText, textFont) + 2);
            Piece text{Piece::Kind::Text, QRectF(stateX, stateY, stateWidth, 3 * kHeaderHeight), view.noResultText};
            text.wrap = true;
            pieces_.append(text);
        }
        const double selectionX = stateX + stateWidth + 10;
        const bool single = view.singleRaisePot;
        const bool utg = view.bbVsUtg;
        double rowOne = layoutCheck(selectionX, kPadding, QStringLiteral("similar:single"), trText(QT_TRANSLATE_NOOP("Quintor", "Single Raise Pot")),
                                    single, run([single](BaseActionNodeCollectionLogic& l) { l.changeSingleRaisePot(!single); }));
        rowOne += 8 + layoutCheck(selectionX + rowOne + 8, kPadding, QStringLiteral("similar:3bet"), trText(QT_TRANSLATE_NOOP("Quintor", "3Bet Pot")), !single,
                                  run([single](BaseActionNodeCollectionLogic& l) { l.changeSingleRaisePot(single); }));
        // The first row covers y 6 to 24, so the second starts at 30 and ends at 48.
        const double rowTwoY = kPadding + kCheckSize + 4 + 6;
        double rowTwo = layoutCheck(selectionX, rowTwoY, QStringLiteral("similar:utg"), trText(QT_TRANSLATE_NOOP("Quintor", "BB vs UTG")), utg,
                                    run([utg](BaseActionNodeCollectionLogic& l) { l.changeBbVsUtg(!utg); }));
        rowTwo += 8 + layoutCheck(selectionX + rowTwo + 8, rowTwoY, QStringLiteral("similar:button"), trText(QT_TRANSLATE_NOOP("Quintor", "BB vs Button")), !utg,
                                  run([utg](BaseActionNodeCollectionLogic& l) { l.changeBbVsUtg(utg); }));
        // The check box rows are measured from selectionX, so the block's left edge x is taken off
        // to get a width.
        const double width = selectionX + std::max(rowOne, rowTwo) + kPadding - x;
        // The frame's width is known only now, but it must be painted beneath the block's
        // contents. It is therefore inserted at piecesMark_, the index layoutPieces() noted just
        // before this block's first piece; appended, its fill would cover them.
        pieces_.insert(piecesMark_, Piece{Piece::Kind::Frame, QRectF(x, 0, width, 2 * kPadding + kSimilarTop + 3 * kHeaderHeight)});
        return width;
    }

    // The preflop line folded: its title and the decisions in columns of up to kSummaryRows lines.
    double layoutSummary(double x, const PreflopSummaryView& view, std::function<void()> onTap) {
        const QFont textFont = sizedFont(font(), 11);
        const QFont titleFont = sizedFont(font(), 12, true);
        const qsizetype columns =
            std::max<qsizetype>(1, (view.decisions.size() + kSummaryRows - 1) / kSummaryRows);
        QList<double> columnWidths(columns, 0.0);
        for (qsizetype i = 0; i < view.decisions.size(); ++i) {
            // Decisions run down a column first: index 5 is the second line of column 1. Each
            // column is as wide as its longest text.
            double& width = columnWidths[i / kSummaryRows];
            width = std::max(width, std::ceil(textWidth(view.decisions[i], textFont)) + 2);
        }
        double decisionsWidth = 0;
        for (double width : columnWidths) {
            decisionsWidth += width;
        }
        decisionsWidth += 8 * static_cast<double>(columns - 1);
        const double width =
            std::max(decisionsWidth, std::ceil(textWidth(view.title, titleFont)) + 2) + 2 * kPadding;
        // At least one line of height is kept when there are no decisions, and a second column
        // adds none.
        const qsizetype rows =
            std::min<qsizetype>(kSummaryRows, std::max<qsizetype>(1, view.decisions.size()));
        const double top = kPadding + kHeaderHeight + kButtonGap;
        const QRectF frame(x, 0, width, top + static_cast<double>(rows) * kSummaryLine + kPadding);
        pieces_.append(Piece{Piece::Kind::Frame, frame});
        Piece title{Piece::Kind::Text, QRectF(x + kPadding, kPadding, width - 2 * kPadding, kHeaderHeight),
                    view.title};
        title.bold = true;
        pieces_.append(title);
        double columnX = x + kPadding;
        for (qsizetype i = 0; i < view.decisions.size(); ++i) {
            const qsizetype column = i / kSummaryRows;
            // The first decision of a column, index 4, 8 and so on, moves columnX past the
            // previous column and its gap of 8, the same gap that decisionsWidth counts.
            if (i > 0 && i % kSummaryRows == 0) {
                columnX += columnWidths[column - 1] + 8;
            }
            const double y = top + static_cast<double>(i % kSummaryRows) * kSummaryLine;
            pieces_.append(Piece{Piece::Kind::Text, QRectF(columnX, y, columnWidths[column], kSummaryLine),
                                 view.decisions[i]});
        }
        addTarget(QStringLiteral("preflop:summary"), frame, std::move(onTap));
        return width;
    }

    // The "New hand" button, on its own beside the blocks; drawn but not clickable while disabled.
    double layoutNewHand(double x, const QString& label, bool enabled, std::function<void()> onTap) {
        const double width = std::ceil(textWidth(label, sizedFont(font(), 11))) + 2 * kPadding + 8;
        const QRectF rect(x, kPadding, width, kButtonHeight + 4);
        Piece button{Piece::Kind::Button, rect, label};
        button.enabled = enabled;
        pieces_.append(button);
        if (enabled) {
            addTarget(QStringLiteral("newhand"), rect, std::move(onTap));
        }
        return width;
    }

    // Rebuilds pieces, targets and the newest block from content_ and then sizes the canvas. The
    // order of the calls is the order on screen, and the last block laid out counts as the newest
    // one. Pointers into targets_ and indexes kept from before do not survive this.
    void layoutPieces() {
        pieces_.clear();
        targets_.clear();
        double x = 0;
        newest_ = {};
        // Runs after the layout call in its argument, so x is still that block's left edge and the
        // last target belongs to it. Keeping three name sections turns "node:flop:1:button:0" into
        // "node:flop:1", so enabling or disabling buttons does not look like a new block. The list
        // is still empty when a disabled "New hand" button comes first.
        auto advance = [this, &x](double width) {
            newest_.rect = QRectF(x, 0, width, 1);
            newest_.name = targets_.isEmpty() ? QString() : targets_.last().name.section(u':', 0, 2);
            ++newest_.blocks;
            x += width + kBlockGap;
        };
        auto nodes = [&](const QList<ActionBarNodeBlock>& blocks, const QString& street) {
            for (int i = 0; i < blocks.size(); ++i) {
                advance(layoutNode(x, blocks[i], street, i));
            }
        };
        // As with the similar-flop block, the callbacks hold the logic weakly and do nothing once
        // it is gone.
        const std::weak_ptr<BaseActionNodeCollectionLogic> weak = logic_;
        const auto flopBoard = [&] {
            if (content_.flopBlock) {
                advance(layoutBoard(x, *content_.flopBlock, QStringLiteral("flop"), [weak] {
                    if (const auto logic = weak.lock()) {
                        logic->showFlopCardSelect();
                    }
                }));
            }
        };
        const auto newHand = [&] {
            if (!content_.newHandLabel.isEmpty()) {
                advance(layoutNewHand(x, content_.newHandLabel, content_.newHandEnabled, [weak] {
                    if (const auto logic = weak.lock()) {
                        logic->startNewHand();
                    }
                }));
            }
        };
        // The folded form leaves the preflop nodes out altogether, so they have no targets until
        // the line is unfolded again.
        if (content_.showsPreflopLine) {
            newHand();
            nodes(content_.preflopBlocks, QStringLiteral("preflop"));
            flopBoard();
        } else {
            newHand();
            if (content_.preflopSummary) {
                advance(layoutSummary(x, *content_.preflopSummary, [weak] {
                    if (const auto logic = weak.lock()) {
                        logic->returnToPreflopLine();
                    }
                }));
            }
            flopBoard();
            if (content_.similarFlopBlock) {
                // Must be noted right before layoutSimilar(), which inserts its frame at this
                // index.
                piecesMark_ = pieces_.size();
                advance(layoutSimilar(x, *content_.similarFlopBlock));
            }
            nodes(content_.flopBlocks, QStringLiteral("flop"));
            if (content_.turnBlock) {
                advance(layoutBoard(x, *content_.turnBlock, QStringLiteral("turn"), [weak] {
                    if (const auto logic = weak.lock()) {
                        logic->showTurnCardSelect();
                    }
                }));
            }
            nodes(content_.turnBlocks, QStringLiteral("turn"));
            if (content_.riverBlock) {
                advance(layoutBoard(x, *content_.riverBlock, QStringLiteral("river"), [weak] {
                    if (const auto logic = weak.lock()) {
                        logic->showRiverCardSelect();
                    }
                }));
            }
            nodes(content_.riverBlocks, QStringLiteral("river"));
        }
        double height = 0;
        bool spinning = false;
        for (const Piece& piece : pieces_) {
            height = std::max(height, piece.rect.bottom());
            spinning = spinning || piece.kind == Piece::Kind::Spinner;
        }
        // x ends one gap past the last block, so the gap is taken off. With no blocks x -
        // kBlockGap is -5 and the maximum keeps the size at 1 by 1. The extra pixel leaves room
        // for the rounding of edges.
        setFixedSize(static_cast<int>(std::ceil(std::max(0.0, x - kBlockGap))) + 1, static_cast<int>(std::ceil(height)) + 1);
        // The timer runs only while a spinner is on the bar, so an idle bar causes no repaints.
        if (spinning) {
            spinTimer_.start();
        } else {
            spinTimer_.stop();
        }
    }

    void paintPiece(QPainter& painter, const Piece& piece) const {
        const QColor text = ThemeColors::onSurface(this);
        const QColor emphasis = palette().color(QPalette::Highlight);
        switch (piece.kind) {
            case Piece::Kind::Frame:
                painter.setPen(QPen(piece.on ? emphasis : ThemeColors::outline(this), piece.on ? 2 : 1));
                painter.setBrush(ThemeColors::surface(this));
                // Half a pixel inwards puts a line one pixel wide on pixel centres, so
                // antialiasing does not smear it over two rows.
                painter.drawRoundedRect(piece.rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
                break;
            case Piece::Kind::Text:
                // These must stay the sizes the layout measured with: 12 bold for headers and
                // titles, 11 for everything else.
                painter.setFont(sizedFont(font(), piece.bold ? 12 : 11, piece.bold));
                painter.setPen(piece.emphasised ? QColor(0xf0, 0x3c, 0x3c) : text);
                painter.drawText(piece.rect,
                                 Qt::AlignLeft | (piece.wrap ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine),
                                 piece.text);
                break;
            case Piece::Kind::Button: {
                QColor fill = piece.on ? emphasis : ThemeColors::surfaceVariant(this);
                QColor label = piece.on ? palette().color(QPalette::HighlightedText) : text;
                // On a selected button the highlight's own text colour wins over the emphasis
                // colour.
                if (piece.emphasised && !piece.on) {
                    label = QColor(0xf0, 0x3c, 0x3c);
                }
                if (!piece.enabled) {
                    fill.setAlphaF(0.5);
                    label.setAlphaF(0.45);
                }
                painter.setPen(QPen(ThemeColors::outline(this), 1));
                painter.setBrush(fill);
                painter.drawRoundedRect(piece.rect.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
                painter.setFont(sizedFont(font(), 11, piece.on));
                painter.setPen(label);
                painter.drawText(piece.rect, Qt::AlignCenter, piece.text);
                break;
            }
            case Piece::Kind::Card:
                paintPokerCardFace(painter, piece.rect, *piece.card, 2);
                break;
            case Piece::Kind::EmptyCard:
                painter.setPen(QPen(ThemeColors::outline(this), 1, Qt::DashLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(piece.rect.adjusted(2.5, 0.5, -2.5, -0.5), 4, 4);
                break;
            case Piece::Kind::CheckBox: {
                QStyleOptionButton option;
                option.initFrom(this);
                option.rect = piece.rect.toRect();
                option.state = QStyle::State_Enabled | (piece.on ? QStyle::State_On : QStyle::State_Off);
                style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
                break;
            }
            case Piece::Kind::Spinner:
                paintProgressArc(painter, piece.rect, emphasis, std::nullopt, turn_);
                break;
        }
    }

    ActionBarContent content_;
    std::shared_ptr<BaseActionNodeCollectionLogic> logic_;
    NewestBlock newest_;
    QList<Piece> pieces_;
    // Index in pieces_ where the similar-flop block begins; valid only during its layout.
    qsizetype piecesMark_ = 0;
    QList<ActionBarTarget> targets_;
    // Index into targets_ of the target under the pressed left button, or -1.
    int pressed_ = -1;
    QTimer spinTimer_;
    int turn_ = 0;
};

ActionLineBar::ActionLineBar(QWidget* parent) : QScrollArea(parent), canvas_(new ActionBarCanvas(this)) {
    setWidget(canvas_);
    // The canvas fixes its own size in layoutPieces(). The scroll area must not stretch it to the
    // viewport, or there would be nothing to scroll.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMaximumHeight(kMaxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

ActionLineBar::~ActionLineBar() = default;

// Only stores the logic. The canvas keeps showing the former one, with its targets, until
// refresh() is called.
void ActionLineBar::setLogic(std::shared_ptr<BaseActionNodeCollectionLogic> logic) {
    logic_ = std::move(logic);
}

void ActionLineBar::refresh() {
    if (!logic_) {
        canvas_->setContent(ActionBarContent{}, nullptr);
        return;
    }
    // A copy is needed here: setContent() overwrites the canvas's newest block in place.
    const NewestBlock before = canvas_->newest();
    canvas_->setContent(logic_->content(), logic_);
    // Room for the horizontal scroll bar is reserved whether it is showing or not, so the bar's
    // height does not jump when it appears. A canvas of 92 with a scroll bar of 14 asks for 108;
    // beyond kMaxHeight the vertical scroll bar takes over.
    const int wanted = canvas_->height() + horizontalScrollBar()->sizeHint().height() + 2;
    setMinimumHeight(std::min(kMaxHeight, wanted));
    // A new node or card place came in: bring it into view, whole when it fits. A click on an older
    // block leaves the view where the user put it.
    const NewestBlock& now = canvas_->newest();
    if (!now.sameBlock(before) && now.blocks > 0) {
        showNewestBlock();
    }
}

void ActionLineBar::showNewestBlock() {
    const QRectF block = canvas_->newest().rect;
    QScrollBar* bar = horizontalScrollBar();
    const int left = static_cast<int>(std::floor(block.left()));
    const int right = static_cast<int>(std::ceil(block.right()));
    const int visible = viewport()->width();
    // The right edge is handled first and the left edge last, so the left edge wins when the block
    // is wider than the view. With 300 visible and the bar at 0, a block from 400 to 535 scrolls
    // to 236 and is seen whole; one from 400 to 800 goes to 501 and then back to 400.
    if (right - bar->value() > visible) {
        bar->setValue(right - visible + 1);
    }
    if (left < bar->value()) {
        bar->setValue(left);
    }
}

QRect ActionLineBar::newestBlockRect() const {
    // The canvas's position inside the viewport is negative once scrolled: at a scroll value of
    // 236 a block at 400 is reported at 164.
    return canvas_->newest().rect.toAlignedRect().translated(canvas_->pos());
}

void ActionLineBar::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Set after the base class has handled the resize, so that these steps are the ones left in
    // force. A page is the view less 67 pixels, which keeps part of the old view visible: 733 for
    // a width of 800.
    horizontalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setPageStep(std::max(kScrollStep, viewport()->width() - kScrollStep / 2));
}

void ActionLineBar::wheelEvent(QWheelEvent* event) {
    // The bar scrolls sideways only: a notch of the wheel either way moves it by a node's width.
    const QPoint delta = event->angleDelta();
    // The larger of the two axes counts, so a sideways swipe and an ordinary wheel both work; on a
    // tie the vertical one is used.
    const int amount = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    wheelRest_ += amount;
    // A full notch is 120. Touchpads and fine wheels send less, so the remainder is carried over:
    // three events of 50 add up to 150, which scrolls one step and keeps 30. The division
    // truncates toward zero, so -150 likewise gives -1 and keeps -30.
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches != 0) {
        QScrollBar* bar = horizontalScrollBar();
        // A positive delta, the wheel turned away from the user, moves the view to the left.
        // setValue() clamps at both ends.
        bar->setValue(bar->value() - notches * kScrollStep);
    }
    // Accepted even when no full notch came together, so that a parent does not scroll as well.
    event->accept();
}

const ActionBarContent& ActionLineBar::content() const {
    return canvas_->content();
}

const QList<ActionBarTarget>& ActionLineBar::targets() const {
    return canvas_->targets();
}

// The pointer leads into the canvas's list and is invalid after the next layout, which a refresh()
// or a font change can cause. Use it at once or copy the target. Its rect is in canvas
// coordinates.
const ActionBarTarget* ActionLineBar::target(const QString& name) const {
    for (const ActionBarTarget& target : canvas_->targets()) {
        if (target.name == name) {
            return &target;
        }
    }
    return nullptr;
}

QPoint ActionLineBar::targetCenter(const QString& name) const {
    const ActionBarTarget* found = target(name);
    // Mapping through the canvas takes the scroll position into account, so the point may lie
    // outside the visible part. (-1, -1) means that there is no such target.
    return found ? canvas_->mapTo(this, found->rect.center().toPoint()) : QPoint(-1, -1);
}

const ActionBarTarget* ActionLineBar::buttonTarget(const QString& street, TablePosition seat,
                                                   const QString& labelPrefix) const {
    const ActionBarContent& shown = content();
    // Any name other than the first three selects the river line.
    const QList<ActionBarNodeBlock>& blocks = street == u"preflop" ? shown.preflopBlocks
                                              : street == u"flop"  ? shown.flopBlocks
                                              : street == u"turn"  ? shown.turnBlocks
                                                                   : shown.riverBlocks;
    // Searched from the end, so the first hit is the seat's newest block. If that one has no
    // matching button the search stops there and does not offer a button of an older decision.
    for (qsizetype i = blocks.size() - 1; i >= 0; --i) {
        if (blocks[i].node->pos != seat) {
            continue;
        }
        const QList<ActionButtonView>& buttons = blocks[i].view.buttons;
        for (qsizetype j = 0; j < buttons.size(); ++j) {
            if (buttons[j].label.startsWith(labelPrefix)) {
                // The name must be built just as layoutNode() builds it, from the same block and
                // button indexes. The lookup still gives none when the buttons are disabled,
                // replaced by a waiting text, or on a line that is not laid out at present.
                return target(QStringLiteral("node:%1:%2:button:%3").arg(street).arg(i).arg(j));
            }
        }
        return nullptr;
    }
    return nullptr;
}

QWidget* ActionLineBar::canvas() const {
    return canvas_;
}
