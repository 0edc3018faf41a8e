/*
 * Paints equity curves as a chart with a percent grid and a legend. setSeries() stores the curves
 * and asks for a repaint; paintEvent() then rebuilds the whole picture from series_ and the
 * current size, keeping nothing between paints. One mapping turns fractions from 0 to 1 into
 * pixels, and the grid, curves and average lines all go through it.
 */
#include "equity_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "uis/ThemeColors.h"
#include "utils/tr.h"

namespace {

constexpr double kAxisWidth = 34;
constexpr double kLegendHeight = 18;
constexpr double kMargin = 6;
// Room for half of the x axis's last label.
constexpr double kRightMargin = 22;

}  // namespace

EquityChart::EquityChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(120);
}

void EquityChart::setSeries(QList<Series> series) {
    series_ = std::move(series);
    update();
}

void EquityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = ThemeColors::onSurface(this);
    const QColor grid = ThemeColors::outline(this);
    // Below the plot 14 pixels stay free for the x labels. At 300 by 150 the plot is 244 wide and
    // 106 high: 300 - 34 - 22 and 150 - 12 - 18 - 14.
    const QRectF plot(kAxisWidth, kMargin + kLegendHeight, width() - kAxisWidth - kRightMargin,
                      height() - 2 * kMargin - kLegendHeight - 14);
    if (plot.width() <= 0 || plot.height() <= 0) {
        return;
    }
    // Takes fractions, not percentages, and flips y, since widget coordinates grow downwards: y =
    // 1 lands on plot.top().
    const auto at = [&plot](double x, double y) {
        return QPointF(plot.left() + x * plot.width(), plot.bottom() - y * plot.height());
    };

    // Axes and grid lines at every quarter.
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double f = quarter / 4.0;
        painter.setPen(QPen(grid, quarter == 0 ? 1.0 : 0.5));
        painter.drawLine(at(0, f), at(1, f));
        painter.setPen(text);
        const QString label = QString::number(quarter * 25) + u'%';
        painter.drawText(QRectF(0, at(0, f).y() - 7, kAxisWidth - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                         label);
        painter.drawText(QRectF(at(f, 0).x() - 20, plot.bottom() + 1, 40, 13),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }

    double legendX = plot.left();
    for (const Series& series : series_) {
        // An empty curve gets no legend entry either; front() below needs at least one point.
        if (series.curve.isEmpty()) {
            continue;
        }
        QPainterPath path;
        const QList<QPointF>& points = series.curve.points;
        path.moveTo(at(points.front().x(), points.front().y()));
        for (const QPointF& point : points) {
            path.lineTo(at(point.x(), point.y()));
        }
        painter.setPen(QPen(series.color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(QPen(series.color, 1, Qt::DashLine));
        painter.drawLine(at(0, series.curve.average), at(1, series.curve.average));

        const QString entry = series.name + QStringLiteral(" · EQ ") +
                              QString::number(series.curve.average * 100, 'f', 1) + u'%';
        painter.fillRect(QRectF(legendX, kMargin + 4, 12, 4), series.color);
        painter.setPen(text);
        const double entryWidth = painter.fontMetrics().horizontalAdvance(entry);
        painter.drawText(QRectF(legendX + 16, kMargin - 2, entryWidth + 4, kLegendHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, entry);
        // Swatch and gap take 16 pixels, and 18 more separate this entry from the next.
        legendX += 16 + entryWidth + 18;
    }
}
