/*
 * Paints a row of coloured parts, either as a widget or straight onto another painter. The widget
 * keeps only the colours, fractions, background and height, and its paintEvent passes them to the
 * static paint, so both uses look the same.
 */
#include "uis/LinearColorBars.h"

#include <QPainter>
#include <algorithm>

LinearColorBars::LinearColorBars(double height, QList<QColor> colors, QList<double> fractions,
                                 QColor background, QWidget* parent)
    : QWidget(parent),
      height_(height),
      colors_(std::move(colors)),
      fractions_(std::move(fractions)),
      background_(std::move(background)) {
    setFixedHeight(qRound(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LinearColorBars::setParts(QList<QColor> colors, QList<double> fractions) {
    colors_ = std::move(colors);
    fractions_ = std::move(fractions);
    update();
}

void LinearColorBars::paint(QPainter& painter, const QRectF& bar, const QList<QColor>& colors,
                            const QList<double>& fractions, const QColor& background) {
    if (colors.isEmpty()) {
        return;
    }
    painter.fillRect(bar, background);
    double left = bar.left();
    // With lists of unequal length the shorter one decides, and surplus colours or fractions are
    // ignored.
    const qsizetype parts = std::min(colors.size(), fractions.size());
    for (qsizetype i = 0; i < parts; ++i) {
        // Each width is a share of the whole bar, not of what is left: on a 200-pixel bar, 0.5 and
        // 0.25 cover 0 to 100 and 100 to 150, leaving 50 for the background.
        const double width = fractions[i] * bar.width();
        painter.fillRect(QRectF(left, bar.top(), width, bar.height()), colors[i]);
        left += width;
    }
    if (left < bar.right()) {
        painter.fillRect(QRectF(left, bar.top(), bar.right() - left, bar.height()), background);
    }
}

QSize LinearColorBars::sizeHint() const {
    return {100, qRound(height_)};
}

void LinearColorBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), colors_, fractions_, background_);
}
