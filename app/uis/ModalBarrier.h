#pragma once

// The dimmed layer a modal dialog puts over the window it belongs to, for as long as it is open.

#include <QWidget>

class QDialog;

class ModalBarrier : public QWidget {
    Q_OBJECT

  public:
    // Dims window until dialog finishes or goes away. Does nothing without a window.
    static void cover(QWidget* window, QDialog* dialog);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    explicit ModalBarrier(QWidget* window);
};
