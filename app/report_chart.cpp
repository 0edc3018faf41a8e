/*
 * Draws a legend and a row of stacked bars from the data setBars last stored. setBars keeps the
 * data and asks for a repaint; paintEvent then works out the whole layout from the current widget
 * size, so nothing has to be recomputed on a resize. Shares and action names are matched by
 * position.
 */
#include "report_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kLegendHeight = 22;
constexpr int kLabelHeight = 18;
constexpr int kMargin = 6;

}  // namespace

ReportFrequencyChart::ReportFrequencyChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ReportFrequencyChart::setBars(const QStringList& actions, const QList<Bar>& bars) {
    actions_ = actions;
    bars_ = bars;
    update();
}

QColor ReportFrequencyChart::actionColor(int index, int count) {
    // Passive actions green, the bets from orange to deep red as they grow.
    if (index == 0) {
        return QColor(0x4c, 0xaf, 0x50);
    }
    // Spreads the actions after the first evenly from 0 to 1: with 5 actions, index 1 gives 0/3 =
    // 0 (orange) and index 4 gives 3/3 = 1 (dark red). With 2 actions the divisor would be 0, so
    // the step stays 0.
    const double step = count > 2 ? static_cast<double>(index - 1) / (count - 2) : 0.0;
    return QColor::fromHsvF(0.09 * (1.0 - step), 0.85, 0.95 - 0.35 * step);
}

void ReportFrequencyChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());

    // The legend along the top.
    int x = kMargin;
    for (int a = 0; a < actions_.size(); ++a) {
        painter.fillRect(QRect(x, kMargin + 3, 12, 12), actionColor(a, actions_.size()));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(x + 16, kMargin + 3 + metrics.ascent()), actions_[a]);
        x += 16 + metrics.horizontalAdvance(actions_[a]) + 14;
    }

    if (bars_.isEmpty()) {
        return;
    }
    const QRectF plot(kMargin, kMargin + kLegendHeight, width() - 2 * kMargin,
                      height() - 2 * kMargin - kLegendHeight - kLabelHeight);
    const double slot = plot.width() / bars_.size();
    // With many bars a slot gets narrower than a pixel: 1256 bars on a plot 628 wide have slots of
    // 0.5. The minimum then keeps the bars 1 pixel wide, overlapping their neighbours, instead of
    // letting them fade.
    const double barWidth = std::max(1.0, slot * 0.8);
    for (int b = 0; b < bars_.size(); ++b) {
        const Bar& bar = bars_[b];
        const double left = plot.left() + b * slot + (slot - barWidth) / 2.0;
        double bottom = plot.bottom();
        for (int a = 0; a < bar.shares.size() && a < actions_.size(); ++a) {
            const double height = std::clamp(bar.shares[a], 0.0, 1.0) * plot.height();
            painter.fillRect(QRectF(left, bottom - height, barWidth, height),
                             actionColor(a, actions_.size()));
            bottom -= height;
        }
        // Labels only where they fit under their bar.
        if (metrics.horizontalAdvance(bar.label) <= slot) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QRectF(plot.left() + b * slot, plot.bottom() + 2, slot, kLabelHeight),
                             Qt::AlignHCenter | Qt::AlignTop, bar.label);
        }
    }
}
