#pragma once

// The scale of the grid's heat map under the grid: the mode's name, a bar running through the heat colours
// and the figures at its ends and middle. Hidden while the grid draws the strategy.

#include <QStringList>
#include <QWidget>

#include "model/GridDisplayMode.h"

class HeatLegend : public QWidget {
    Q_OBJECT

  public:
    explicit HeatLegend(QWidget* parent = nullptr);

    void setScale(GridDisplayMode mode, HeatScale scale);

    // The mode's name, then the figures at the low end, the middle and the high end.
    QStringList labels() const { return labels_; }

    QSize sizeHint() const override { return {300, 30}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList labels_;
};
