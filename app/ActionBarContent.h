#pragma once

// What the action-line bar under an analysis tab's table shows, as plain data: the bar's logic
// (BaseActionNodeCollectionLogic) describes it, the screen draws it and forwards the clicks.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "ActionNode.h"
#include "model/poker_card.h"

// One node's block together with the node that receives its clicks.
struct ActionBarNodeBlock {
    std::shared_ptr<ActionNode> node;
    ActionNodeBlockView view;

    bool operator==(const ActionBarNodeBlock&) const = default;
};

// The block of a street's board cards: "Flop Cards( ... )" with three places, or the turn or river
// block with one. An empty place is none.
struct BoardCardsBlockView {
    QString label;
    QList<std::optional<CardItem>> cards;

    bool operator==(const BoardCardsBlockView&) const = default;
};

// The similar presolved flop block: the state part (the check box that switches to the cached flop's
// solution, or the text saying there is none) and the selection part (which cached situation to look for).
struct SimilarFlopBlockView {
    // The cached flop's name (its cards, as "AhKd2c"), none when no similar flop was found.
    std::optional<QString> presolvedName;
    // "Use presolved flop:<name>", translated; empty without a name.
    QString useLabel;
    bool useChecked = false;
    // The similar flop is in use but its solution is not ready yet.
    bool showSpinner = false;
    // "No similar presolved flop, please create first", translated; empty when there is a name.
    QString noResultText;

    // The selection boxes: "Single Raise Pot" / "3Bet Pot" and "BB vs UTG" / "BB vs Button" always show
    // opposite states.
    bool singleRaisePot = true;
    bool bbVsUtg = true;

    bool operator==(const SimilarFlopBlockView&) const = default;
};

// The preflop line folded into one block once the flop is reached: its title ("Preflop", translated) and
// the decisions other than folds, as "BU Raise 2.5". A click on it returns to the preflop line.
struct PreflopSummaryView {
    QString title;
    QStringList decisions;

    bool operator==(const PreflopSummaryView&) const = default;
};

struct ActionBarContent {
    // Before the flop the bar shows only the preflop line; from the flop on only the postflop part.
    bool showsPreflopLine = true;
    QList<ActionBarNodeBlock> preflopBlocks;
    // "New hand" (translated), first in the bar; empty when the button is not shown. Before the hand's first
    // decision it stands disabled, so the blocks after it never move under the player's pointer.
    QString newHandLabel;
    bool newHandEnabled = false;
    // From the flop on: the preflop line folded, first in the postflop part.
    std::optional<PreflopSummaryView> preflopSummary;

    // The postflop part, in drawing order. Blocks of streets not reached are absent. A street whose card
    // is awaited (its picker was closed without a card) shows its block with an empty place, so that a
    // click opens the picker again; on the preflop line that is the flop block after the line.
    std::optional<BoardCardsBlockView> flopBlock;
    std::optional<SimilarFlopBlockView> similarFlopBlock;
    QList<ActionBarNodeBlock> flopBlocks;
    std::optional<BoardCardsBlockView> turnBlock;
    QList<ActionBarNodeBlock> turnBlocks;
    std::optional<BoardCardsBlockView> riverBlock;
    QList<ActionBarNodeBlock> riverBlocks;

    bool operator==(const ActionBarContent&) const = default;
};
