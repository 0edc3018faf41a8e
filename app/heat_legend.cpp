/*
 * Draws a colour bar with a name on its left and three figures beneath it. setScale() turns the
 * mode and its range into four finished texts and shows or hides the widget; paintEvent() lays
 * those texts out around a gradient. The gradient runs from 0 to 1 whatever the range, so only the
 * texts change.
 */
#include "heat_legend.h"

#include <QLinearGradient>
#include <QPainter>

#include "uis/HeatColors.h"
#include "uis/ThemeColors.h"
#include "utils/tr.h"

namespace {

constexpr double kNameWidth = 70;
constexpr double kBarHeight = 10;

}  // namespace

HeatLegend::HeatLegend(QWidget* parent) : QWidget(parent) {
    setFixedHeight(30);
}

void HeatLegend::setScale(GridDisplayMode mode, HeatScale scale) {
    setVisible(mode != GridDisplayMode::Strategy);
    // paintEvent() picks these by position, so the order must hold. A scale from 20 to 60 puts 40
    // in the middle.
    labels_ = {trText(gridDisplayModeKey(mode)), gridModeText(scale.low, mode),
               gridModeText((scale.low + scale.high) / 2, mode), gridModeText(scale.high, mode)};
    update();
}

void HeatLegend::paintEvent(QPaintEvent*) {
    // Nothing is drawn until setScale() has filled the list.
    if (labels_.size() != 4) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ThemeColors::onSurface(this));
    const QRectF area = QRectF(rect()).adjusted(2, 0, -2, 0);
    painter.drawText(QRectF(area.left(), area.top(), kNameWidth, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, labels_[0]);
    const QRectF bar(area.left() + kNameWidth, area.top() + 2, area.width() - kNameWidth, kBarHeight);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    for (double stop : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        gradient.setColorAt(stop, heatColor(stop));
    }
    painter.fillRect(bar, gradient);
    const QRectF figures(bar.left(), bar.bottom() + 1, bar.width(), area.bottom() - bar.bottom() - 1);
    painter.drawText(figures, Qt::AlignLeft | Qt::AlignTop, labels_[1]);
    painter.drawText(figures, Qt::AlignHCenter | Qt::AlignTop, labels_[2]);
    painter.drawText(figures, Qt::AlignRight | Qt::AlignTop, labels_[3]);
}
