/*
 * Builds the small widgets that screens are assembled from, and the wrappers that add padding, a
 * frame, a tap or a mask to an existing element. Wrapping works by reparenting: the element goes
 * into the wrapper's layout or becomes its child, so the wrapper owns it from then on. Chips and
 * round texts are RoundedLabel with different styles, and wrapWithSubBlock nests a frame, an
 * optional tap area and an outer margin. Tappable widgets remember a left press and call their
 * handler when the left button is released inside their bounds.
 */
#include "uis/ScreenBuilders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "uis/PokerCard.h"
#include "uis/ThemeColors.h"

RoundedLabel::RoundedLabel(QString text, Style style, std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style)), onTap_(std::move(onTap)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
    setAccessibleName(text_);
}

void RoundedLabel::setText(QString text) {
    text_ = std::move(text);
    setAccessibleName(text_);
    // The size policy is fixed, so the layout has to ask for sizeHint again or the new text would
    // be squeezed into the old width.
    updateGeometry();
    update();
}

// Used for both measuring and painting, so that the size from sizeHint fits the text as drawn.
// Without a pixel size in the style the widget's own font applies.
QFont RoundedLabel::textFont() const {
    QFont font = this->font();
    if (style_.textPixelSize) {
        font.setPixelSize(*style_.textPixelSize);
    }
    return font;
}

QSize RoundedLabel::sizeHint() const {
    const QFontMetrics metrics(textFont());
    // A text 50 wide and 14 high with paddings 20 and 5 gives 91 by 24; the extra pixel is added
    // to the width alone.
    return {metrics.horizontalAdvance(text_) + 2 * style_.horizontalPadding + 1,
            metrics.height() + 2 * style_.verticalPadding};
}

void RoundedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An explicit fill wins over the selected state, which chooses only between the two theme
    // colours.
    QColor fill = style_.fill.value_or(style_.selected ? ThemeColors::surfaceVariant(this)
                                                       : ThemeColors::surface(this));
    if (pressed_) {
        fill = fill.darker(115);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), style_.cornerRadius, style_.cornerRadius);
    painter.setFont(textFont());
    painter.setPen(style_.textColor.value_or(ThemeColors::onSurface(this)));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

void RoundedLabel::mousePressEvent(QMouseEvent* event) {
    if (!onTap_ || event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget, so a label without a handler does not
        // block a tappable widget around it.
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
}

void RoundedLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    update();
    // Dragging off the label before letting go cancels the tap; Qt still sends the release here
    // because the press was taken.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The handler may close the screen this label is on; keep what it needs.
        const auto handler = onTap_;
        handler(text_);
    }
}

RoundedLabel* createActionChip(QWidget* context, const QString& text, bool selected,
                               std::function<void(const QString&)> onTap, ActionChipOptions options) {
    RoundedLabel::Style style;
    style.cornerRadius = 4;
    style.horizontalPadding = options.horz_padding;
    style.verticalPadding = options.vert_padding;
    style.textColor = options.textColor;
    style.textPixelSize = options.textSize;
    style.selected = selected;
    return new RoundedLabel(text, style, std::move(onTap), context);
}

RoundedLabel* createRoundText(QWidget* context, const QString& text, std::function<void()> onPress) {
    RoundedLabel::Style style;
    style.cornerRadius = 10;
    style.horizontalPadding = 20;
    style.verticalPadding = 5;
    std::function<void(const QString&)> onTap;
    // Wrapping an empty onPress would give a non-empty onTap, and the label would then look
    // tappable and call an empty function.
    if (onPress) {
        onTap = [onPress = std::move(onPress)](const QString&) { onPress(); };
    }
    return new RoundedLabel(text, style, std::move(onTap), context);
}

namespace {

// A widget that draws a rounded frame around its layout.
class FramedBox : public QWidget {
  public:
    FramedBox(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeColors::outline(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

  private:
    double radius_;
};

// Spreads a translucent circle from the press point over its parent, then fades it out.
class InkRipple : public QWidget {
  public:
    explicit InkRipple(QWidget* parent) : QWidget(parent) {
        // The ripple lies over the whole tap area, so it has to let the mouse through for the area
        // to get its events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        animation_.setDuration(250);
        animation_.setStartValue(0.0);
        animation_.setEndValue(1.0);
        QObject::connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        QObject::connect(&animation_, &QVariantAnimation::finished, this, [this] { hide(); });
        hide();
    }

    void start(const QPoint& origin) {
        origin_ = origin;
        // The parent may have been resized since the last press, so the ripple takes its size at
        // each start.
        setGeometry(parentWidget()->rect());
        raise();
        show();
        animation_.start();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        const double progress = animation_.currentValue().toDouble();
        // The final radius is the diagonal, so the circle reaches the far corner from any press
        // point: on a 30 by 40 area it grows to 50, and halfway it has radius 25 and opacity 0.09.
        const double radius = progress * std::hypot(width(), height());
        QColor ink = palette().color(QPalette::Text);
        ink.setAlphaF(0.18 * (1.0 - progress));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(origin_), radius, radius);
    }

  private:
    QPoint origin_;
    QVariantAnimation animation_;
};

// Calls onTap for a left press and release inside it; its child fills it.
class TapArea : public QWidget {
  public:
    TapArea(QWidget* element, std::function<void()> onTap, bool useMaterial)
        : onTap_(std::move(onTap)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(element);
        // The element's own mouse handling would take the press; the area handles it instead.
        element->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (useMaterial) {
            ripple_ = new InkRipple(this);
        } else {
            // React on transparent parts too.
            setAttribute(Qt::WA_NoSystemBackground);
        }
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        if (pressed_ && ripple_ != nullptr) {
            ripple_->start(event->position().toPoint());
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (tap && onTap_) {
            // A copy, because the handler may delete this area, and onTap_ with it, while it is
            // still running.
            const auto handler = onTap_;
            handler();
        }
    }

  private:
    std::function<void()> onTap_;
    InkRipple* ripple_ = nullptr;
    bool pressed_ = false;
};

// Covers its parent card: black at 60% opacity, a red frame of width 2 and radius 4; takes every click.
class CardMask : public QWidget {
  public:
    explicit CardMask(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, qRound(0.6 * 255)));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setPen(QPen(QColor(0xf4, 0x43, 0x36), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches 1 pixel to each side of its path, so an inset of 1 keeps the red
        // frame inside the mask.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

QWidget* createCheckBoxTitle(QWidget* context, const QString& text, bool checked,
                             std::function<void(bool)> onChanged, CheckBoxTitleStyle style) {
    auto* box = new FramedBox(style.cornerRadius, context);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(4);
    auto* label = new QLabel(text, box);
    QFont font = label->font();
    font.setPixelSize(style.textPixelSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    auto* checkBox = new QCheckBox(box);
    checkBox->setChecked(checked);
    checkBox->setAccessibleName(text);
    // Connected after setChecked, so the initial state does not call onChanged. With box as the
    // context the connection ends when the box is destroyed.
    QObject::connect(checkBox, &QCheckBox::toggled, box, [onChanged = std::move(onChanged)](bool state) {
        if (onChanged) {
            onChanged(state);
        }
    });
    layout->addWidget(label);
    layout->addWidget(checkBox);
    return box;
}

QWidget* wrapPadding(QWidget* element, Padding padding) {
    auto* wrapper = new QWidget();
    auto* layout = new QHBoxLayout(wrapper);
    layout->setContentsMargins(padding.left, padding.top, padding.right, padding.bottom);
    layout->addWidget(element);
    return wrapper;
}

QWidget* wrapWithOnTap(QWidget* element, std::function<void()> onTap, bool useMaterial) {
    return new TapArea(element, std::move(onTap), useMaterial);
}

QWidget* wrapWithSubBlock(QWidget* context, QWidget* element, std::function<void()> onClick) {
    auto* frame = new FramedBox(8, nullptr);
    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->addWidget(element);
    QWidget* content = frame;
    if (onClick) {
        // The tap area encloses the frame but not the outer margin, so a click in the gap of 4 or
        // 5 pixels does not reach onClick.
        content = wrapWithOnTap(frame, std::move(onClick));
        // The frame itself still paints; only its mouse handling goes to the tap area.
    }
    auto* outer = new QWidget(context);
    auto* layout = new QHBoxLayout(outer);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->addWidget(content);
    return outer;
}

MaskedPokerCard::MaskedPokerCard(PokerCard* card, QWidget* parent) : QWidget(parent), card_(card) {
    // card must not be null and needs its final size here, since this widget and the mask both
    // copy it once.
    setFixedSize(card->size());
    setAttribute(Qt::WA_TranslucentBackground);
    card->setParent(this);
    card->move(0, 0);
    // Created after the card and raised, so the mask lies on top and gets the mouse events first.
    mask_ = new CardMask(this);
    mask_->setGeometry(card->rect());
    mask_->raise();
}

bool MaskedPokerCard::isMasked() const {
    // isHidden reports the mask's own setting, so after setMasked the answer holds even while the
    // screen around it is not shown.
    return !mask_->isHidden();
}

void MaskedPokerCard::setMasked(bool masked) {
    mask_->setHidden(!masked);
}

MaskedPokerCard* wrapMask(PokerCard* card) {
    return new MaskedPokerCard(card);
}
