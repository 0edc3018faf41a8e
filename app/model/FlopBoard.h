#pragma once

// The texture of a flop: pairing, suits, highest rank, rank family of each card and two straight
// measures. The presolved-flop store buckets cached flops by rank and family and scores them by
// structure, texture and open-ended draw count.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>

#include "model/enum_text.h"
#include "model/poker_card.h"

// How many of the three ranks are equal.
enum class FlopStructure { Trip, Paired, Unpaired };

template <>
struct EnumNames<FlopStructure> {
    static constexpr const char* typeName = "FlopStructure";
    static constexpr std::array<const char*, 3> names = {"Trip", "Paired", "Unpaired"};
};

// How many of the three suits are equal.
enum class FlopTexture { Monotone, TwoTone, Rainbow };

template <>
struct EnumNames<FlopTexture> {
    static constexpr const char* typeName = "FlopTexture";
    static constexpr std::array<const char*, 3> names = {"Monotone", "TwoTone", "Rainbow"};
};

// The highest rank of the flop, ace first; only 2-2-2 is Twotwotwo.
enum class FlopRank {
    Axx,
    Kxx,
    Qxx,
    Jxx,
    Txx,
    Ninexx,
    Eightxx,
    Sevenxx,
    Sixxx,
    Fivexx,
    Fourxx,
    Threexx,
    Twotwotwo
};

template <>
struct EnumNames<FlopRank> {
    static constexpr const char* typeName = "FlopRank";
    static constexpr std::array<const char*, 13> names = {"Axx",    "Kxx",     "Qxx",      "Jxx",   "Txx",
                                                          "Ninexx", "Eightxx", "Sevenxx",  "Sixxx", "Fivexx",
                                                          "Fourxx", "Threexx", "Twotwotwo"};
};

// How many five-rank straights hold all three ranks.
enum class FlopStraight { ZeroStraight, OneStraight, TwoStraight, ThreeStraight };

template <>
struct EnumNames<FlopStraight> {
    static constexpr const char* typeName = "FlopStraight";
    static constexpr std::array<const char*, 4> names = {"ZeroStraight", "OneStraight", "TwoStraight",
                                                         "ThreeStraight"};
};

// The rank family of one card: ace, high (ten to king), middle (six to nine), low (two to five).
enum class FlopFamily { A, H, M, L };

template <>
struct EnumNames<FlopFamily> {
    static constexpr const char* typeName = "FlopFamily";
    static constexpr std::array<const char*, 4> names = {"A", "H", "M", "L"};
};

// The families of the three cards, highest rank first.
class FlopFamilies {
  public:
    FlopFamilies(FlopFamily first, FlopFamily second, FlopFamily third) : values_{first, second, third} {}

    const std::array<FlopFamily, 3>& values() const { return values_; }

    bool operator==(const FlopFamilies&) const = default;

    // The three names run together: "AHL".
    QString toString() const;

  private:
    std::array<FlopFamily, 3> values_;
};

// Raised for a card list that is not a flop of exactly three cards.
class FlopBoardError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A classified flop; immutable. Equal (and hashed) by its cards in the given order.
class FlopBoard {
  public:
    // Requires exactly three cards; raises FlopBoardError otherwise.
    explicit FlopBoard(const QList<CardItem>& cards);

    const QList<CardItem>& flopCards() const { return flopCards_; }
    FlopStructure structure() const { return structure_; }
    FlopTexture texture() const { return texture_; }
    FlopRank rank() const { return rank_; }
    const FlopFamilies& family() const { return family_; }
    FlopStraight straight() const { return straight_; }
    int openEndStraightCount() const { return openEndStraightCount_; }

    bool operator==(const FlopBoard& other) const { return flopCards_ == other.flopCards_; }

    // "FlopBoard{flopCards: As,Kd,2c, structure: FlopStructure.Unpaired, texture: ..., rank: ...,
    // family: AHL, straight: ..., openEndStraightCount: 0}".
    QString toString() const;

    // The properties, each a pure function of three cards (the list is never changed). A list that does
    // not hold exactly three cards raises FlopBoardError ("only support 3 cards now," with the cards, or
    // "only support 3items " with the cards from parseOpenEndStraight).
    static FlopStructure parseFlopStructure(const QList<CardItem>& cards);
    static FlopTexture parseTexture(const QList<CardItem>& cards);
    static FlopRank parseRank(const QList<CardItem>& cards);
    static FlopFamilies parseFamily(const QList<CardItem>& cards);
    static FlopStraight parseStraight(const QList<CardItem>& cards);
    // The number of distinct open-ended four-rank runs two more ranks could make with the flop.
    static int parseOpenEndStraight(const QList<CardItem>& cards);

  private:
    QList<CardItem> flopCards_;
    FlopStructure structure_;
    FlopTexture texture_;
    FlopRank rank_;
    FlopFamilies family_;
    FlopStraight straight_;
    int openEndStraightCount_;
};

size_t qHash(const FlopFamilies& families, size_t seed = 0) noexcept;
size_t qHash(const FlopBoard& board, size_t seed = 0) noexcept;

template <>
struct std::hash<FlopFamilies> {
    size_t operator()(const FlopFamilies& value) const noexcept { return qHash(value); }
};
template <>
struct std::hash<FlopBoard> {
    size_t operator()(const FlopBoard& value) const noexcept { return qHash(value); }
};
