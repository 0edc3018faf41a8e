#pragma once

// The modal dialog in which the user picks board cards: by clicking them in a table of the 52 cards, or
// by typing their texts ("JcQd"). It answers the action-line controller's card requests (DialogCardPicker).

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include "CardPicker.h"
#include "model/poker_card.h"

class QLabel;
class QLineEdit;
class MaskedPokerCard;
class SlotPlace;
class RoundedLabel;

class SelectPokersDialog : public QDialog {
    Q_OBJECT

  public:
    SelectPokersDialog(const CardPickRequest& request, QWidget* parent = nullptr);

    // The picked cards, in slot order, once the dialog has closed with them.
    const std::optional<QList<CardItem>>& pickedCards() const { return picked_; }

    // The slot text: empty when no slot is filled, else each slot's card text or "##" for an empty slot.
    QString _getSelectedCardAbbrevs() const;

    const QMap<int, CardItem>& pickedSlots() const { return slots_; }
    QLineEdit* textField() const { return textField_; }
    // Why the typed text was refused, empty when it was not.
    QString refusalText() const;
    RoundedLabel* cancelButton() const { return cancelButton_; }

    // Where a card of the table is, and whether it is masked (excluded or picked).
    MaskedPokerCard* tableCard(const CardItem& card) const;
    // The place of a slot in the picked-cards line.
    QWidget* slotPlace(int index) const;

    void _clickAtPokerCard(const CardItem& card);
    void _removeSelectedCardByIndex(int index);
    void _clearAllSelected();
    void _onTextChange(const QString& text);
    void _clickOk();
    void _closeAndSendResult();
    void _handleFocusChange();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    qsizetype filledCount() const;
    bool isClearShortcut(const QKeyEvent* event) const;
    void focusTextField();
    void showTextOfSlots();
    void startCloseTimerIfComplete();
    void redraw();
    void retranslate();
    void showMissingCardsMessage();
    // Shows beside the buttons why the typed text was refused; an empty text hides it.
    void showRefusal(const QString& text);

    CardPickRequest request_;
    QMap<int, CardItem> slots_;
    std::optional<QList<CardItem>> picked_;
    QList<SlotPlace*> slotPlaces_;
    QMap<QString, MaskedPokerCard*> tableCards_;
    QLineEdit* textField_;
    QLabel* helpText_;
    RoundedLabel* clearButton_;
    RoundedLabel* okButton_;
    RoundedLabel* cancelButton_;
    QLabel* refusal_;
    QTimer closeTimer_;
};

// Answers card requests with SelectPokersDialog, opened modally over the given window.
class DialogCardPicker : public CardPicker {
  public:
    explicit DialogCardPicker(QWidget* window) : window_(window) {}

    QCoro::Task<std::optional<QList<CardItem>>> pickCards(CardPickRequest request) override;

  private:
    QPointer<QWidget> window_;
};
