#pragma once

// A modal question with two buttons. It ends only through one of them: not by a click outside, not by
// Escape, not by the window's close button.

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

enum class DialogResult { Ok, Cancel };

// "DialogResult.Ok" or "DialogResult.Cancel".
QString dialogResultText(DialogResult result);

class ConfirmDialog : public QDialog {
    Q_OBJECT

  public:
    ConfirmDialog(QWidget* parent, const QString& title, const QString& message, const QString& okLabel,
                  const QString& cancelLabel);

    DialogResult answer() const { return result_; }

  public slots:
    // Escape and the other ways of rejecting a dialog do nothing here.
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void finishWith(DialogResult result);

    DialogResult result_ = DialogResult::Cancel;
    bool answered_ = false;
};

// Shows the dialog over context's window and completes with the button pressed. The Cancel button comes
// first, the OK button second.
QCoro::Task<DialogResult> showConfirmDialog(QWidget* context, QString title, QString message, QString okLabel,
                                            QString cancelLabel);
