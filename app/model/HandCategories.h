#pragma once

// What a hand holds on a board, as players sort a range: its best made category (straight flush down to no
// made hand, with pairs named by where they stand against the board) and any draws it has to a flush or a
// straight, plus overcards. Draws exist on the flop and the turn only.

#include <QList>
#include <QString>
#include <variant>

#include "model/RangeCardFrequency.h"
#include "model/poker_card.h"

enum class MadeCategory {
    StraightFlush,
    Quads,
    FullHouse,
    Flush,
    Straight,
    Set,
    Trips,
    TwoPair,
    Overpair,
    TopPair,
    SecondPair,
    ThirdPairOrLower,
    Underpair,
    AceHigh,
    NoMadeHand,
};

enum class DrawCategory {
    FlushDraw,
    OpenEnded,
    Gutshot,
    BackdoorFlushDraw,
    Overcards,
};

inline constexpr MadeCategory kMadeCategories[] = {
    MadeCategory::StraightFlush, MadeCategory::Quads,      MadeCategory::FullHouse,
    MadeCategory::Flush,         MadeCategory::Straight,   MadeCategory::Set,
    MadeCategory::Trips,         MadeCategory::TwoPair,    MadeCategory::Overpair,
    MadeCategory::TopPair,       MadeCategory::SecondPair, MadeCategory::ThirdPairOrLower,
    MadeCategory::Underpair,     MadeCategory::AceHigh,    MadeCategory::NoMadeHand};

inline constexpr DrawCategory kDrawCategories[] = {DrawCategory::FlushDraw, DrawCategory::OpenEnded,
                                                   DrawCategory::Gutshot, DrawCategory::BackdoorFlushDraw,
                                                   DrawCategory::Overcards};

// A made category or a draw.
using HandCategory = std::variant<MadeCategory, DrawCategory>;

struct HandCategories {
    MadeCategory made = MadeCategory::NoMadeHand;
    QList<DrawCategory> draws;

    bool hasDraw(DrawCategory draw) const { return draws.contains(draw); }
    // The made category is it, or the draws hold it.
    bool has(const HandCategory& category) const {
        return std::holds_alternative<MadeCategory>(category) ? made == std::get<MadeCategory>(category)
                                                              : hasDraw(std::get<DrawCategory>(category));
    }
};

// The categories of two hole cards on a board of 3 to 5 cards. Throws std::invalid_argument when the board
// has another size or a card appears twice.
//
// Made hands: the best five of the seven (or six, five) cards decide straight flush, quads, full house, flush
// and straight. Below those the hole cards must take part: three of a kind is a set (a pocket pair and one
// board card) or trips (one hole card and a board pair); two pair is each hole card pairing a board card; one
// pair is an overpair or underpair (a pocket pair above or below every board rank), else top, second or a
// lower pair by the board rank it pairs (a pocket pair between board ranks: second pair below the top rank,
// lower below the second), also on a paired board; without a pair, a hole ace is ace high.
//
// Draws (flop and turn): a flush draw holds four cards of a suit with a hole card among them; an open-ended
// draw has two or more ranks that would complete a straight using a hole card (double gutshots included), a
// gutshot one; a backdoor flush draw (flop only) holds three cards of a suit with a hole card among them and
// no flush draw; overcards are two hole cards above every board card on a hand without a pair. A hand already
// holding a flush (straight) has no flush (straight) draw.
HandCategories classifyHand(const CardPair& hand, const QList<CardItem>& board);

// The category's name as shown, translated ("Top pair", "Flush draw").
QString madeCategoryName(MadeCategory category);
QString drawCategoryName(DrawCategory category);
QString categoryName(const HandCategory& category);
