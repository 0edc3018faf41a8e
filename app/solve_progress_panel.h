#pragma once

// The exact solve of an analysis tab as the player follows it: while it runs, a bar with the iterations,
// the exploitability against the target, the time spent and left and the game's memory, with Stop; a
// failed solve's reason with Retry; the plain note that the solver plays heads-up spots; and once solved,
// how close the strategy on screen is to the equilibrium and whether the settings changed since.
//
// The panel reads the tab and draws it; its buttons call back to the owner.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class TabData;

class SolveProgressPanel : public QWidget {
    Q_OBJECT

  public:
    enum class Mode { Hidden, Building, Running, Failed, NotHeadsUp, Solved };

    explicit SolveProgressPanel(QWidget* parent = nullptr);

    void setOnStop(std::function<void()> onStop) { onStop_ = std::move(onStop); }
    void setOnRetry(std::function<void()> onRetry) { onRetry_ = std::move(onRetry); }

    void refresh(const TabData& tab);

    Mode mode() const { return mode_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* figures() const { return figures_; }
    QLabel* message() const { return message_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* retryButton() const { return retry_; }

    // "0:42", "12:05", "1:02:03".
    static QString durationText(double seconds);
    // "850 MB", "1.25 GB".
    static QString memoryText(qint64 bytes);
    // A fraction of the pot as a percentage with two decimals: 0.0123 → "1.23".
    static QString percentText(double fraction);

  private:
    void _show(Mode mode);

    QProgressBar* bar_;
    QLabel* figures_;
    QLabel* message_;
    QPushButton* stop_;
    QPushButton* retry_;
    Mode mode_ = Mode::Hidden;
    std::function<void()> onStop_;
    std::function<void()> onRetry_;
};
