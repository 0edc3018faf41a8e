#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>

#include "model/enum_text.h"

// The rank of a card in ascending strength; the underlying value is the rank's index (0 to 12) and
// every comparison of ranks compares these indices.
enum class CardValue { two, three, four, five, six, seven, eight, nine, ten, jack, queen, king, A };

template <>
struct EnumNames<CardValue> {
    static constexpr const char* typeName = "CardValue";
    static constexpr std::array<const char*, 13> names = {
        "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "jack", "queen", "king", "A"};
};

enum class CardSuit { spades, hearts, diamonds, clubs };

template <>
struct EnumNames<CardSuit> {
    static constexpr const char* typeName = "CardSuit";
    static constexpr std::array<const char*, 4> names = {"spades", "hearts", "diamonds", "clubs"};
};

inline constexpr int kCardValueCount = 13;

// The rank's index, 0 (two) to 12 (A).
constexpr int cardValueIndex(CardValue value) {
    return static_cast<int>(value);
}

// The rank at an index from 0 to 12; an index outside that range is an error.
CardValue cardValueFromIndex(int index);

// The rank letter: "2" ... "9", "T", "J", "Q", "K", "A".
QChar cardValueLetter(CardValue value);

// The suit letter: "s", "h", "d", "c".
QChar cardSuitLetter(CardSuit suit);

// The readable suit word ("spade", "heart", "diamond", "club"), translated.
QString cardSuitReadableWord(CardSuit suit);

// The rank for a one-character text, compared in upper case; "1" also means A. None for any other text.
std::optional<CardValue> str2CardValue(const QString& text);

// Raised for card or rank text that the system itself should have produced correctly.
class CardTextError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

namespace CardValueExtension {
// As str2CardValue, but a text that is not a rank raises CardTextError("invalid card value:" + text).
CardValue toCardValue(const QString& text);
}  // namespace CardValueExtension

// One playing card; an immutable value.
class CardItem {
  public:
    constexpr CardItem(CardSuit suit, CardValue value) : suit_(suit), value_(value) {}

    constexpr CardSuit suit() const { return suit_; }
    constexpr CardValue value() const { return value_; }

    constexpr bool operator==(const CardItem&) const = default;

    // Rank letter then suit letter, as "Ah", "Td", "2c".
    QString toString() const;

    // Rank letter, a blank and the translated suit word, as "A spade".
    QString getReadableStr() const;

    // The cards of a card text in input order; bad ranks and suits are logged and their card skipped.
    static QList<CardItem> parseCardItems(const QString& text);

    // The first card of the text; raises CardTextError when the text holds no valid card.
    static CardItem fromStr(const QString& text);

    // A new list of the cards sorted by rank, ascending or descending; equal ranks keep their order.
    static QList<CardItem> sortByValue(const QList<CardItem>& cards, bool descending);

  private:
    CardSuit suit_;
    CardValue value_;
};

size_t qHash(const CardItem& card, size_t seed = 0) noexcept;

template <>
struct std::hash<CardItem> {
    size_t operator()(const CardItem& card) const noexcept { return qHash(card); }
};
