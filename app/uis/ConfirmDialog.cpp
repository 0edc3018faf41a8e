/*
 * Asks a two-button question and hands the answer to a waiting coroutine. showConfirmDialog opens
 * the dialog and suspends until finished is emitted; a button click goes through finishWith, which
 * stores the answer and ends the dialog. Until then closeEvent turns close requests away.
 */
#include "uis/ConfirmDialog.h"

#include <QCloseEvent>
#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "uis/ModalBarrier.h"

QString dialogResultText(DialogResult result) {
    return result == DialogResult::Ok ? QStringLiteral("DialogResult.Ok") : QStringLiteral("DialogResult.Cancel");
}

ConfirmDialog::ConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                             const QString& okLabel, const QString& cancelLabel)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setModal(true);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* titleLabel = new QLabel(title, this);
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(20);
    titleLabel->setFont(titleFont);
    layout->addWidget(titleLabel);

    auto* messageLabel = new QLabel(message, this);
    messageLabel->setObjectName(QStringLiteral("message"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setFixedSize(150, 120);
    layout->addWidget(messageLabel, 0, Qt::AlignCenter);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(cancelLabel, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFlat(true);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them without a deliberate choice.
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(okLabel, this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setFlat(true);
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { finishWith(DialogResult::Cancel); });
    connect(ok, &QPushButton::clicked, this, [this] { finishWith(DialogResult::Ok); });
    ModalBarrier::cover(parent, this);
}

void ConfirmDialog::finishWith(DialogResult result) {
    // The answer is stored before done(), because done() emits finished and the coroutine waiting
    // on it reads answer() once resumed. It calls done() directly since reject() is overridden to
    // do nothing.
    result_ = result;
    answered_ = true;
    done(result == DialogResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void ConfirmDialog::closeEvent(QCloseEvent* event) {
    if (!answered_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<DialogResult> showConfirmDialog(QWidget* context, QString title, QString message, QString okLabel,
                                            QString cancelLabel) {
    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(context != nullptr ? context->window() : nullptr, title, message, okLabel, cancelLabel);
    // The dialog has to outlive its closing, as the answer is read from it afterwards; deleteLater
    // below frees it instead.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    // The parent window owns the dialog and may delete it during the wait. The QPointer is then
    // null, and a lost dialog counts as Cancel.
    const DialogResult result = dialog ? dialog->answer() : DialogResult::Cancel;
    if (dialog) {
        dialog->deleteLater();
    }
    co_return result;
}
