#pragma once

#include <QString>
#include <array>

#include "model/enum_text.h"

// The streets of a hand.
enum class TableStage { Preflop, Flop, Turn, River };

template <>
struct EnumNames<TableStage> {
    static constexpr const char* typeName = "TableStage";
    static constexpr std::array<const char*, 4> names = {"Preflop", "Flop", "Turn", "River"};
};

// Cash game or tournament; the names appear in range folder names.
enum class MatchType { Cash, MTT };

template <>
struct EnumNames<MatchType> {
    static constexpr const char* typeName = "MatchType";
    static constexpr std::array<const char*, 2> names = {"Cash", "MTT"};
};

// What a seat did at one preflop decision.
enum class PreflopActionType { Fold, Call, Raise, Allin };

template <>
struct EnumNames<PreflopActionType> {
    static constexpr const char* typeName = "PreflopActionType";
    static constexpr std::array<const char*, 4> names = {"Fold", "Call", "Raise", "Allin"};
};

// The heads-up pairing a presolved flop was solved for: big blind against the first seat or the button.
enum class HeadUpMatch { BBvsUtg, BBvsBu };

template <>
struct EnumNames<HeadUpMatch> {
    static constexpr const char* typeName = "HeadUpMatch";
    static constexpr std::array<const char*, 2> names = {"BBvsUtg", "BBvsBu"};
};

// How a pairing is shown: "BB vs UTG" or "BB vs Button".
QString displayText(HeadUpMatch match);

// The kind of a postflop action.
enum class BetAction { Fold, Check, Call, Bet, Raise, Allin };

template <>
struct EnumNames<BetAction> {
    static constexpr const char* typeName = "BetAction";
    static constexpr std::array<const char*, 6> names = {"Fold", "Check", "Call", "Bet", "Raise", "Allin"};
};
