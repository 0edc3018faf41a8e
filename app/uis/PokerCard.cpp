/*
 * Draws playing card faces and the placeholder for a card not chosen yet. paintPokerCardFace
 * layers the box, the faint suit symbol and the rank letter onto a given painter; the PokerCard
 * widget calls it once at rest and twice during a fade. Symbols come from the application-wide
 * pixmap cache and are rendered when not found there. The widget keeps the outgoing card until its
 * fade ends, and reports a tap after a left press and release inside it.
 */
#include "uis/PokerCard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>
#include <array>

namespace {

constexpr double kCornerRadius = 8;
constexpr double kSymbolOpacity = 0.5;
constexpr int kFadeMilliseconds = 200;

const char* symbolResource(CardSuit suit) {
    switch (suit) {
        case CardSuit::spades:
            return ":/assets/icons/spade.svg";
        case CardSuit::hearts:
            return ":/assets/icons/heart.svg";
        case CardSuit::diamonds:
            return ":/assets/icons/diamond.svg";
        case CardSuit::clubs:
            return ":/assets/icons/club.svg";
    }
    return ":/assets/icons/spade.svg";
}

// The symbol rendered once per suit, size and pixel ratio; faces are painted often (tables, the picker).
QPixmap suitSymbol(CardSuit suit, int side, qreal devicePixelRatio) {
    const QString key = QStringLiteral("quintor-suit-%1-%2-%3")
                            .arg(static_cast<int>(suit))
                            .arg(side)
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    // The pixmap is made in device pixels: a side of 30 at ratio 1.5 gives 45. The lower bound of
    // 1 avoids a null pixmap, which cannot be painted on.
    const int physical = std::max(1, qRound(side * devicePixelRatio));
    pixmap = QPixmap(physical, physical);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(symbolResource(suit)));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, physical, physical));
    painter.end();
    // Set after painting, so that the drawing above works in device pixels; from here on the
    // pixmap measures side logical pixels when drawn.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The largest 4:3 (width to height) rectangle centred in area.
QRectF fourToThree(const QRectF& area) {
    // Tries the full width first and falls back to the full height: a 60 by 60 area gives 60 by
    // 45, while 100 by 60 would need a height of 75 and so becomes 80 by 60.
    double width = area.width();
    double height = width * 3.0 / 4.0;
    if (height > area.height()) {
        height = area.height();
        width = height * 4.0 / 3.0;
    }
    QRectF rect(0, 0, width, height);
    rect.moveCenter(area.center());
    return rect;
}

}  // namespace

QColor pokerCardColor(CardSuit suit) {
    switch (suit) {
        case CardSuit::spades:
            return QColor(0x50, 0x4f, 0x4f);
        case CardSuit::hearts:
            return QColor(0xad, 0x0e, 0x04);
        case CardSuit::diamonds:
            return QColor(0x22, 0x35, 0xc5);
        case CardSuit::clubs:
            return QColor(0x0e, 0xad, 0x2c);
    }
    return Qt::black;
}

QString pokerCardRankLetter(CardValue value) {
    static constexpr std::array<const char*, 13> kLetters = {"2", "3", "4", "5", "6", "7", "8",
                                                             "9", "T", "J", "Q", "K", "A"};
    // The enum value is the array index, so CardValue has to run from 0 to 12 in the order of
    // these letters.
    return QString::fromLatin1(kLetters[static_cast<std::size_t>(value)]);
}

double pokerCardRankFontSize(double width, double height) {
    return std::min(width, height) / 2.0;
}

void paintPokerCardFace(QPainter& painter, const QRectF& box, const CardItem& card, double horizontalPadding,
                        double opacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity);

    const QRectF frame = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(pokerCardColor(card.suit()));
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);

    // A 60 by 90 box with padding 5 leaves 50 by 90, which becomes 50 by 37.5, so the symbol is a
    // 37-pixel square in its centre.
    const QRectF content = fourToThree(box.adjusted(horizontalPadding, 0, -horizontalPadding, 0));
    const int side = std::max(1, static_cast<int>(std::min(content.width(), content.height())));
    QRectF symbolRect(0, 0, side, side);
    symbolRect.moveCenter(content.center());
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // The symbol's half strength multiplies the opacity in force, so it fades along with the face;
    // the letter then needs the full value back.
    const double outerOpacity = painter.opacity();
    painter.setOpacity(outerOpacity * kSymbolOpacity);
    painter.drawPixmap(symbolRect.topLeft(), suitSymbol(card.suit(), side, ratio));
    painter.setOpacity(outerOpacity);

    QFont font = painter.font();
    font.setBold(true);
    // The size follows the whole box, not the padded area, and is kept at 1 or more because Qt
    // rejects a pixel size of 0.
    font.setPixelSize(std::max(1, qRound(pokerCardRankFontSize(box.width(), box.height()))));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(content, Qt::AlignCenter, pokerCardRankLetter(card.value()));
    painter.restore();
}

PokerCard::PokerCard(const CardItem& card, double width, double height, double horizontalPadding,
                     QWidget* parent)
    : QWidget(parent), card_(card), width_(width), height_(height), horizontalPadding_(horizontalPadding) {
    setFixedSize(qRound(width), qRound(height));
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(card.toString());
    fade_.setDuration(kFadeMilliseconds);
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    connect(&fade_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        previousCard_.reset();
        update();
    });
}

void PokerCard::setCard(const CardItem& card) {
    if (card == card_) {
        return;
    }
    previousCard_ = card_;
    card_ = card;
    setAccessibleName(card.toString());
    // start does nothing on a running animation, so stop comes first to begin again at 0. On a
    // change in mid-fade the card that was coming in becomes the outgoing one.
    fade_.stop();
    fade_.start();
    update();
}

QSize PokerCard::sizeHint() const {
    return {qRound(width_), qRound(height_)};
}

void PokerCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    if (previousCard_ && fade_.state() == QAbstractAnimation::Running) {
        const double progress = fade_.currentValue().toDouble();
        // The two faces cross-fade: at progress 0.25 the old one is drawn at 0.75 and the new one
        // over it at 0.25.
        paintPokerCardFace(painter, box, *previousCard_, horizontalPadding_, 1.0 - progress);
        paintPokerCardFace(painter, box, card_, horizontalPadding_, progress);
        return;
    }
    paintPokerCardFace(painter, box, card_, horizontalPadding_);
}

void PokerCard::mousePressEvent(QMouseEvent* event) {
    // Another button clears the flag, so a right press during a left one cancels the tap.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PokerCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tap) {
        emit tapped(card_);
    }
}

void paintEmptyPokerCard(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kEmptyPokerCardColor);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.restore();
}

namespace {

class EmptyPokerCard : public QWidget {
  public:
    explicit EmptyPokerCard(QWidget* parent) : QWidget(parent) {
        setFixedSize(60, 60);
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintEmptyPokerCard(painter, rect());
    }
};

}  // namespace

QWidget* createEmptyPokerCardWidget(QWidget* parent) {
    return new EmptyPokerCard(parent);
}
