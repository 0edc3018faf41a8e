#pragma once

// The message bar at the bottom of the main window. Messages queue up and are shown one after another,
// each until its time is up or the user presses "Dismiss".

#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

class SnackBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kShowMilliseconds = 4000;

    // The bar of the window that holds context: the main window, also when context lies in a dialog
    // opened over it. Created on first use.
    static SnackBar* of(QWidget* context);

    void enqueue(const QString& text);

    // The message on display (empty when none) and the ones still waiting.
    QString currentText() const;
    qsizetype waitingCount() const { return waiting_.size(); }

    // Hides the message on display and shows the next one, if any.
    void dismiss();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    explicit SnackBar(QWidget* window);
    void showNext();
    void place();
    void retranslate();

    QLabel* text_;
    QPushButton* dismiss_;
    QQueue<QString> waiting_;
    QTimer timer_;
};

// Shows text in the message bar of context's main window.
void showSnackMessages(const QString& text, QWidget* context);
