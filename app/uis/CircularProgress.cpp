/*
 * Draws a progress ring with a free function and wraps it in a widget that supplies value,
 * highlight colour and angle. A timer turns the angle and repaints; setValue, showEvent and
 * hideEvent keep it running just while the widget is visible without a value.
 */
#include "uis/CircularProgress.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

void paintProgressArc(QPainter& painter, const QRectF& box, const QColor& color, std::optional<double> value,
                      int turn) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = std::max(2.0, box.width() / 8);
    // The pen straddles its path, so the circle is inset by half the pen width: an 18-pixel box
    // gives a 2.25 pen and a 1.125 inset.
    const QRectF circle = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QColor track = color;
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, width));
    painter.drawEllipse(circle);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    if (value) {
        const double share = std::clamp(*value, 0.0, 1.0);
        // Angles are sixteenths of a degree, anticlockwise from three o'clock, so this starts at
        // the top and the minus sign runs it clockwise: 0.25 spans -1440, a quarter turn.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(share * 360 * 16));
    } else {
        painter.drawArc(circle, -turn * 16, 100 * 16);
    }
    painter.restore();
}

CircularProgress::CircularProgress(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] {
        turn_ = (turn_ + 20) % 360;
        update();
    });
}

void CircularProgress::setValue(std::optional<double> value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    updateTimer();
    update();
}

void CircularProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintProgressArc(painter, QRectF(rect()), palette().color(QPalette::Highlight), value_, turn_);
}

void CircularProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void CircularProgress::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

void CircularProgress::updateTimer() {
    if (!value_ && isVisible()) {
        timer_.start();
    } else {
        timer_.stop();
    }
}
