#pragma once

// A horizontal bar split into coloured parts, part i as wide as fractions[i] of the bar, one after
// another from the left; what the parts leave free shows the background colour.

#include <QColor>
#include <QList>
#include <QWidget>

class LinearColorBars : public QWidget {
    Q_OBJECT

  public:
    LinearColorBars(double height, QList<QColor> colors, QList<double> fractions, QColor background,
                    QWidget* parent = nullptr);

    void setParts(QList<QColor> colors, QList<double> fractions);

    // The bar's drawing, for table cells that paint bars without a widget. An empty colour list paints
    // nothing at all.
    static void paint(QPainter& painter, const QRectF& bar, const QList<QColor>& colors,
                      const QList<double>& fractions, const QColor& background);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double height_;
    QList<QColor> colors_;
    QList<double> fractions_;
    QColor background_;
};
