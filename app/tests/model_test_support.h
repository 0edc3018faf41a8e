#pragma once

// Readable failure output for the poker model's values and a small builder for hand classes that does not
// go through the parser under test.

#include <QString>
#include <ostream>
#include <stdexcept>
#include <string>

#include "model/RangeCardFrequency.h"
#include "model/poker_card.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const CardItem& card, std::ostream* out) {
    *out << card.toString().toStdString();
}
inline void PrintTo(const RangeCardPair& cardPair, std::ostream* out) {
    *out << cardPair.toString().toStdString() << (cardPair.suit() ? "(suited flag)" : "(offsuit flag)");
}
inline void PrintTo(const RangeCardFrequency& frequency, std::ostream* out) {
    *out << frequency.toString().toStdString() << (frequency.cardPair.suit() ? "" : "(offsuit flag)");
}

// The rank of a letter "2".."9", "T", "J", "Q", "K", "A".
inline CardValue rankOf(char letter) {
    const std::string letters = "23456789TJQKA";
    const auto index = letters.find(letter);
    if (index == std::string::npos) {
        throw std::invalid_argument(std::string("bad rank letter in test: ") + letter);
    }
    return static_cast<CardValue>(index);
}

// "AA" (suited flag true), "AKs", "AKo"; "QQo" for the rarely built pair with the offsuit flag.
inline RangeCardPair handClass(const std::string& text) {
    const bool suited = text.size() == 2 ? true : text[2] == 's';
    return RangeCardPair(rankOf(text[0]), rankOf(text[1]), suited);
}

inline CardItem card(const std::string& text) {
    const std::string suits = "shdc";
    return CardItem(static_cast<CardSuit>(suits.find(text[1])), rankOf(text[0]));
}
