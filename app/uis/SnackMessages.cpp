/*
 * Shows short messages one at a time in a bar along the bottom of a window. showSnackMessages
 * finds or creates the window's bar and queues the text; a hidden bar shows it at once, a busy one
 * leaves it waiting. The timer and the button both lead to dismiss, which hides the bar and moves
 * on to the next message. The bar's hidden state is thus what tells whether a message is on
 * display.
 */
#include "uis/SnackMessages.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>

#include "utils/tr.h"

namespace {

constexpr int kBarHeight = 48;
const QColor kBarColor{0x32, 0x32, 0x32};
const QColor kActionColor{0x8a, 0xb4, 0xf8};

// The main window a message for context belongs to: context's own window when that is a main window, else
// the main window below a dialog (its parent chain), else any main window of the application.
QWidget* mainWindowFor(QWidget* context) {
    for (QWidget* window = context != nullptr ? context->window() : nullptr; window != nullptr;) {
        if (qobject_cast<QMainWindow*>(window) != nullptr) {
            return window;
        }
        // A dialog's parent can be a widget deep inside a window, so each step goes to the parent
        // and then up to its window.
        QWidget* parent = window->parentWidget();
        window = parent != nullptr ? parent->window() : nullptr;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) != nullptr) {
            return top;
        }
    }
    return context != nullptr ? context->window() : nullptr;
}

}  // namespace

SnackBar* SnackBar::of(QWidget* context) {
    QWidget* window = mainWindowFor(context);
    if (window == nullptr) {
        return nullptr;
    }
    // Looking among the direct children finds the bar made earlier, so messages for one window
    // share one queue.
    if (auto* bar = window->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        return bar;
    }
    return new SnackBar(window);
}

SnackBar::SnackBar(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 8, 0);
    text_ = new QLabel(this);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    QPalette textPalette = text_->palette();
    textPalette.setColor(QPalette::WindowText, Qt::white);
    text_->setPalette(textPalette);
    dismiss_ = new QPushButton(this);
    dismiss_->setFlat(true);
    dismiss_->setCursor(Qt::PointingHandCursor);
    // A click on the button must not take the keyboard focus from the field in use.
    dismiss_->setFocusPolicy(Qt::NoFocus);
    dismiss_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; }")
                                .arg(kActionColor.name()));
    layout->addWidget(text_, 1);
    layout->addWidget(dismiss_);
    retranslate();
    connect(dismiss_, &QPushButton::clicked, this, &SnackBar::dismiss);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SnackBar::dismiss);
    window->installEventFilter(this);
    hide();
}

void SnackBar::retranslate() {
    dismiss_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Dismiss")));
}

void SnackBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SnackBar::enqueue(const QString& text) {
    waiting_.enqueue(text);
    // isHidden rather than isVisible: a message queued before the window is on screen is the one on display
    // once it is, and the next waits behind it.
    if (isHidden()) {
        showNext();
    }
}

QString SnackBar::currentText() const {
    return isHidden() ? QString() : text_->text();
}

void SnackBar::dismiss() {
    // A click can come before the timeout, and stopping the timer keeps it from firing later. The
    // bar is hidden before showNext, so with an empty queue it stays hidden and the next message
    // is shown at once.
    timer_.stop();
    hide();
    showNext();
}

void SnackBar::showNext() {
    if (waiting_.isEmpty()) {
        return;
    }
    text_->setText(waiting_.dequeue());
    place();
    show();
    raise();
    timer_.start(kShowMilliseconds);
}

void SnackBar::place() {
    const QWidget* window = parentWidget();
    // In a window 800 by 600 the bar covers the 48 rows from y = 552 down.
    setGeometry(0, window->height() - kBarHeight, window->width(), kBarHeight);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    // A new child is stacked above its siblings and would cover the bar.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) {
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBarColor);
}

void showSnackMessages(const QString& text, QWidget* context) {
    // Without a window to show it in, the message is dropped.
    if (SnackBar* bar = SnackBar::of(context)) {
        bar->enqueue(text);
    }
}
