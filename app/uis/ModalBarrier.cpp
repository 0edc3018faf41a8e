/*
 * Lays a half-transparent black child widget over a whole window while a dialog is open. cover
 * makes the layer and ties its removal to the dialog, and an event filter on the window keeps the
 * layer at the window's size. The window owns the layer, so the layer also goes when the window
 * does.
 */
#include "uis/ModalBarrier.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>

#include "uis/SnackMessages.h"

namespace {
const QColor kBarrierColor{0, 0, 0, 0x8a};
}  // namespace

void ModalBarrier::cover(QWidget* window, QDialog* dialog) {
    if (window == nullptr || dialog == nullptr) {
        return;
    }
    // The window may delete the barrier first, so lift checks a QPointer. Both signals can arrive
    // for one dialog, and a second deleteLater does no harm.
    QPointer<ModalBarrier> barrier = new ModalBarrier(window);
    const auto lift = [barrier] {
        if (barrier) {
            barrier->deleteLater();
        }
    };
    QObject::connect(dialog, &QDialog::finished, barrier, lift);
    QObject::connect(dialog, &QObject::destroyed, barrier, lift);
}

ModalBarrier::ModalBarrier(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
    // Messages stay readable above the dimmed window.
    if (auto* bar = window->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly); bar && bar->isVisible()) {
        bar->raise();
    }
}

bool ModalBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void ModalBarrier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBarrierColor);
}
