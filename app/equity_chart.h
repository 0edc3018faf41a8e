#pragma once

// Both players' equity distributions at the node: for each, its hands from the highest equity to the
// lowest along x (0 to 100 % of the range's combos) at their equity (y, 0 to 100 %), in the player's
// colour, with a dashed line at the range's average equity and a legend naming the player and that average.

#include <QColor>
#include <QList>
#include <QWidget>

#include "model/EquityCurve.h"

class EquityChart : public QWidget {
    Q_OBJECT

  public:
    struct Series {
        QString name;
        QColor color;
        EquityCurve curve;
    };

    explicit EquityChart(QWidget* parent = nullptr);

    void setSeries(QList<Series> series);
    const QList<Series>& series() const { return series_; }

    QSize sizeHint() const override { return {300, 150}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<Series> series_;
};
