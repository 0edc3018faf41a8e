#pragma once

// How the action-line controller asks the user for board cards. The screens answer with the modal card
// dialog; the controller only sees this interface, so it runs the same with any other answerer.

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

#include "model/poker_card.h"

// One question to the picker: how many cards, which cards may not be picked (those already in play) and
// the size of the card faces the dialog draws.
struct CardPickRequest {
    int cardCount = 0;
    QList<CardItem> excludedCards;
    double cardWidth = 60;
    double cardHeight = 60;

    bool operator==(const CardPickRequest&) const = default;
};

class CardPicker {
  public:
    virtual ~CardPicker() = default;

    // The picked cards in slot order, or none when the picker was closed without giving cards. Completes
    // when the user has answered; the caller checks what it gets before using it.
    virtual QCoro::Task<std::optional<QList<CardItem>>> pickCards(CardPickRequest request) = 0;
};
