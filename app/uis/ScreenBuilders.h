#pragma once

// Small screen pieces every screen uses: rounded action chips and labels, check-box titles, padding and
// tap wrappers, a framed sub-block and the mask of a card that cannot be picked. Each builder returns a
// new widget owned by the caller (give it a parent or a layout).

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

class PokerCard;
class QCheckBox;

// A rounded rectangle holding a text that can be tapped. The chip, the rounded label and the tappable
// frame are all made of it.
class RoundedLabel : public QWidget {
    Q_OBJECT

  public:
    struct Style {
        double cornerRadius = 4;
        int horizontalPadding = 4;
        int verticalPadding = 4;
        std::optional<QColor> fill;       // default: the theme's surface colour
        std::optional<QColor> textColor;  // default: the theme's text colour on surfaces
        std::optional<int> textPixelSize;
        bool selected = false;            // fill with the theme's variant surface colour
    };

    RoundedLabel(QString text, Style style, std::function<void(const QString&)> onTap,
                 QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(QString text);
    bool isSelected() const { return style_.selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QFont textFont() const;

    QString text_;
    Style style_;
    std::function<void(const QString&)> onTap_;
    bool pressed_ = false;
};

struct ActionChipOptions {
    int horz_padding = 4;
    std::optional<QColor> textColor = std::nullopt;
    std::optional<int> textSize = std::nullopt;
    int vert_padding = 4;
};

// A chip with corner radius 4; tapping calls onTap with the chip's own text; without onTap it does not react.
RoundedLabel* createActionChip(QWidget* context, const QString& text, bool selected,
                               std::function<void(const QString&)> onTap, ActionChipOptions options = {});

// A label with corner radius 10 and padding 20 across and 5 down on the surface colour.
RoundedLabel* createRoundText(QWidget* context, const QString& text, std::function<void()> onPress = nullptr);

struct CheckBoxTitleStyle {
    double cornerRadius = 4;
    int textPixelSize = 10;
};

// A bordered box with a text and a check box; clicking calls onChanged with the new state.
QWidget* createCheckBoxTitle(QWidget* context, const QString& text, bool checked,
                             std::function<void(bool)> onChanged, CheckBoxTitleStyle style = {});

struct Padding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The element inside the given padding.
QWidget* wrapPadding(QWidget* element, Padding padding);

// The element reacting to a tap (a left press and release inside it). With useMaterial an ink ripple
// spreads from the press; without, there is no feedback and transparent parts react as well.
QWidget* wrapWithOnTap(QWidget* element, std::function<void()> onTap, bool useMaterial = true);

// The element inside a frame of the theme's outline colour (width 1, radius 8), 4 pixels clear of the
// neighbours left and right and 5 above and below; tappable when onClick is given.
QWidget* wrapWithSubBlock(QWidget* context, QWidget* element, std::function<void()> onClick = nullptr);

// A card with a mask over it that can be shown and hidden: black at 60% opacity with a red frame of width
// 2 and radius 4, the mark of a card that cannot be picked. While shown, the mask takes every mouse event,
// so the card does not react.
class MaskedPokerCard : public QWidget {
    Q_OBJECT

  public:
    explicit MaskedPokerCard(PokerCard* card, QWidget* parent = nullptr);

    PokerCard* card() const { return card_; }
    bool isMasked() const;
    void setMasked(bool masked);

  private:
    PokerCard* card_;
    QWidget* mask_;
};

// The card under the mask.
MaskedPokerCard* wrapMask(PokerCard* card);
