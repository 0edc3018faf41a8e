#pragma once

// A card picker that answers from a script, the way the modal dialog would: in a later turn of the event
// loop, with the cards queued by the test (or "closed without cards"). It records every request, and a
// request without a queued answer waits until the test queues one.

#include <QCoro/QCoroTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

#include "CardPicker.h"

class ScriptedCardPicker : public CardPicker {
  public:
    ScriptedCardPicker() : state_(std::make_shared<State>()) {}
    // Requests still waiting are answered "closed without cards".
    ~ScriptedCardPicker() override { state_->closed = true; }
    ScriptedCardPicker(const ScriptedCardPicker&) = delete;
    ScriptedCardPicker& operator=(const ScriptedCardPicker&) = delete;

    // The answer to the next request: card text such as "Qs Jh 2h".
    void queueCards(const QString& cards) { state_->answers.push_back(CardItem::parseCardItems(cards)); }
    // The next request is closed without cards.
    void queueClose() { state_->answers.push_back(std::nullopt); }

    // Every request so far, oldest first.
    const QList<CardPickRequest>& requests() const { return state_->requests; }
    // Requests that are waiting for an answer right now.
    int waitingCount() const { return state_->waiting; }

    QCoro::Task<std::optional<QList<CardItem>>> pickCards(CardPickRequest request) override {
        const std::shared_ptr<State> state = state_;
        state->requests.append(request);
        ++state->waiting;
        do {
            QTimer turn;
            turn.setSingleShot(true);
            turn.start(std::chrono::milliseconds(1));
            co_await turn;
        } while (state->answers.empty() && !state->closed);
        --state->waiting;
        if (state->answers.empty()) {
            co_return std::nullopt;
        }
        std::optional<QList<CardItem>> answer = state->answers.front();
        state->answers.pop_front();
        co_return answer;
    }

  private:
    struct State {
        QList<CardPickRequest> requests;
        std::deque<std::optional<QList<CardItem>>> answers;
        int waiting = 0;
        bool closed = false;
    };
    std::shared_ptr<State> state_;
};
