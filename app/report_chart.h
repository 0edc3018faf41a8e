#pragma once

// A stacked bar chart of action frequencies: one bar per flop or group, in the order given, each bar split
// into the shares of the actions (bottom to top in the actions' order), with a legend of the actions.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class ReportFrequencyChart : public QWidget {
    Q_OBJECT

  public:
    struct Bar {
        QString label;
        QList<double> shares;  // per action, 0..1
    };

    explicit ReportFrequencyChart(QWidget* parent = nullptr);

    void setBars(const QStringList& actions, const QList<Bar>& bars);
    const QStringList& actions() const { return actions_; }
    const QList<Bar>& bars() const { return bars_; }

    // The colour of an action by its place: checks, calls and folds are the first actions, larger bets later.
    static QColor actionColor(int index, int count);

    QSize sizeHint() const override { return {640, 220}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList actions_;
    QList<Bar> bars_;
};
