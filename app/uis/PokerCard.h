#pragma once

// The face of one playing card: a rounded box in the suit's colour with the suit's symbol faintly behind
// the rank letter. PokerCard is the widget; paintPokerCardFace draws the same face anywhere (table cells).
// createEmptyPokerCardWidget is the place of a board card that has not been chosen yet.

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

#include "model/poker_card.h"

// Background colour of a face of that suit.
QColor pokerCardColor(CardSuit suit);

// The letter a face shows for a rank: "2" ... "9", "T", "J", "Q", "K", "A".
QString pokerCardRankLetter(CardValue value);

// Pixel size of the rank letter on a face of that size: half the smaller side.
double pokerCardRankFontSize(double width, double height);

// Draws a whole face into box; the symbol and the letter keep clear of horizontalPadding on both sides.
// opacity scales everything drawn (the widget fades a new card in with it).
void paintPokerCardFace(QPainter& painter, const QRectF& box, const CardItem& card, double horizontalPadding,
                        double opacity = 1.0);

class PokerCard : public QWidget {
    Q_OBJECT

  public:
    PokerCard(const CardItem& card, double width, double height, double horizontalPadding,
              QWidget* parent = nullptr);

    const CardItem& card() const { return card_; }
    double horizontalPadding() const { return horizontalPadding_; }

    // Shows another card; the new face fades in over 200 ms.
    void setCard(const CardItem& card);

    QSize sizeHint() const override;

  signals:
    // A left button went down and up again on the face.
    void tapped(const CardItem& card);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    CardItem card_;
    std::optional<CardItem> previousCard_;
    double width_;
    double height_;
    double horizontalPadding_;
    bool pressed_ = false;
    QVariantAnimation fade_;
};

// Colour of an unchosen board card's place.
inline const QColor kEmptyPokerCardColor{0x2f, 0x2f, 0x2f};

// Draws an unchosen card's place: filled box with a black border and corner radius 8.
void paintEmptyPokerCard(QPainter& painter, const QRectF& box);

// A 60x60 unchosen card's place.
QWidget* createEmptyPokerCardWidget(QWidget* parent = nullptr);
