#pragma once

// A small round progress indicator: an arc that grows with a value from 0 to 1, or a turning arc while
// there is no value. paintProgressArc draws the same inside other painted elements.

#include <QTimer>
#include <QWidget>
#include <optional>

class QPainter;

// turn: the spinning arc's angle in degrees; value: the share of the circle drawn, or none for a spinner.
void paintProgressArc(QPainter& painter, const QRectF& box, const QColor& color, std::optional<double> value,
                      int turn);

class CircularProgress : public QWidget {
    Q_OBJECT

  public:
    explicit CircularProgress(int diameter = 18, QWidget* parent = nullptr);

    // A value from 0 to 1, or none to spin.
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return value_; }

    QSize sizeHint() const override { return {diameter_, diameter_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void updateTimer();

    int diameter_;
    std::optional<double> value_;
    int turn_ = 0;
    QTimer timer_;
};
