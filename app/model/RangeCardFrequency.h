#pragma once

#include <yaml-cpp/yaml.h>

#include <QList>
#include <QString>
#include <concepts>
#include <functional>
#include <nlohmann/json.hpp>

#include "model/insertion_ordered_set.h"
#include "model/poker_card.h"
#include "model/range_errors.h"

class CardPair;

// One of the 169 starting-hand classes: two ranks and a suited flag (a pair carries true when built from
// text or by the grid). The higher rank is always `strong`: the constructor swaps the ranks when needed.
class RangeCardPair {
  public:
    RangeCardPair(CardValue strong, CardValue weak, bool suit);

    CardValue strong() const { return strong_; }
    CardValue weak() const { return weak_; }
    bool suit() const { return suit_; }
    bool isPair() const { return strong_ == weak_; }

    bool operator==(const RangeCardPair&) const = default;

    // "AA", "AKs", "T9o".
    QString toString() const;

    // Whether a concrete hand belongs to the class; the hand must list its higher card first.
    bool containCardPair(const CardPair& cardPair) const;

    // The classes one class token names: "AA" gives AA, "AK" gives AKs and AKo, "AKs" / "AKo" one class
    // (any third character other than s or S means offsuit). A token whose trimmed length is not 2 or 3
    // logs "invalid range card pair:" and gives none; a token whose first two characters are not both
    // ranks raises RangeTextError.
    static QList<RangeCardPair> listfromStr(const QString& text);

    // Record form: {"strong": name, "weak": name, "suit": bool}; reading raises RangeRecordError.
    nlohmann::ordered_json toJson() const;
    static RangeCardPair fromJson(const nlohmann::ordered_json& json);
    YAML::Node toYaml() const;
    static RangeCardPair fromYaml(const YAML::Node& node);

  private:
    CardValue strong_;
    CardValue weak_;
    bool suit_;
};

// The action mix of one hand, in percent. Nothing enforces the range 0..100 or the sum of 100.
class CardBaseFrequency {
  public:
    double raise = 0.0;
    double call = 0.0;
    double fold = 0.0;
    double allin = 0.0;

    CardBaseFrequency() = default;
    CardBaseFrequency(double raise, double call, double fold, double allin)
        : raise(raise), call(call), fold(fold), allin(allin) {}

    bool operator==(const CardBaseFrequency& other) const { return frequenciesEqual(other); }

    // "CardBaseFrequency{raise: 100.0, call: 0.0, fold: 0.0, allin: 0.0}".
    QString toString() const;

  protected:
    bool frequenciesEqual(const CardBaseFrequency& other) const {
        return raise == other.raise && call == other.call && fold == other.fold && allin == other.allin;
    }
    // "raise: r, call: c, fold: f, allin: a", the part every text form shares.
    QString frequenciesText() const;
};

// The record kinds built on CardBaseFrequency.
template <typename T>
concept DerivedFrequencyRecord =
    std::derived_from<T, CardBaseFrequency> && !std::same_as<T, CardBaseFrequency>;

// Records of different kinds are never equal: comparing a plain mix with a derived record does not compile.
template <DerivedFrequencyRecord T>
bool operator==(const CardBaseFrequency&, const T&) = delete;

// One hand class of a range with its mix. Equal when class and all four frequencies are equal.
class RangeCardFrequency : public CardBaseFrequency {
  public:
    RangeCardPair cardPair;

    RangeCardFrequency(const RangeCardPair& cardPair, double raise, double call, double fold, double allin)
        : CardBaseFrequency(raise, call, fold, allin), cardPair(cardPair) {}

    bool operator==(const RangeCardFrequency& other) const {
        return cardPair == other.cardPair && frequenciesEqual(other);
    }

    // "CardFrequency{cardPair: AKs, raise: 100.0, call: 0.0, fold: 0.0, allin: 0.0}".
    QString toString() const;

    // The non-zero parts of the mix in the order all-in, raise, call, fold, as "Raise 50%, Fold 50%".
    QString tooltip() const;

    // Record form: {"cardPair": {...}, "raise", "call", "fold", "allin"}; reading raises RangeRecordError.
    nlohmann::ordered_json toJson() const;
    static RangeCardFrequency fromJson(const nlohmann::ordered_json& json);
    YAML::Node toYaml() const;
    static RangeCardFrequency fromYaml(const YAML::Node& node);

    // The records a whole range text names, in insertion order without identical duplicates. Raises
    // RangeTextError when the text is rejected as a whole.
    static QList<RangeCardFrequency> createCardPairsFromStr(const QString& text);

    // Adds the classes of a plus token such as "QQ+" or "A9s+" (one final "+" is dropped).
    static void parsePlusRange(const QString& token, InsertionOrderedSet<RangeCardPair>& set);

    // Adds the classes of a dash token such as "22-55" or "A2s-A5s"; raises RangeTextError when the right
    // side names fewer classes than the left side.
    static void parseMinusRange(const QString& token, InsertionOrderedSet<RangeCardPair>& set);
};

// One concrete two-card hand.
class CardPair {
  public:
    CardItem first;
    CardItem second;

    CardPair(const CardItem& first, const CardItem& second) : first(first), second(second) {}

    bool operator==(const CardPair&) const = default;

    // The two card texts joined, as "AhKd".
    QString toString() const;
};

// A concrete hand with its mix. Equal, and hashed, by the hand alone whatever the frequencies.
class CardPairFreq : public CardBaseFrequency {
  public:
    CardPair cardPair;

    CardPairFreq(const CardPair& cardPair, double raise, double call, double fold, double allin)
        : CardBaseFrequency(raise, call, fold, allin), cardPair(cardPair) {}

    bool operator==(const CardPairFreq& other) const { return cardPair == other.cardPair; }

    // "CardPairFreq{cardPair: AhKd, raise: 100.0, call: 0.0, fold: 0.0, allin: 0.0}".
    QString toString() const;
};

size_t qHash(const RangeCardPair& cardPair, size_t seed = 0) noexcept;
size_t qHash(const CardBaseFrequency& frequency, size_t seed = 0) noexcept;
size_t qHash(const RangeCardFrequency& frequency, size_t seed = 0) noexcept;
size_t qHash(const CardPair& cardPair, size_t seed = 0) noexcept;
size_t qHash(const CardPairFreq& frequency, size_t seed = 0) noexcept;

template <>
struct std::hash<RangeCardPair> {
    size_t operator()(const RangeCardPair& value) const noexcept { return qHash(value); }
};
template <>
struct std::hash<CardBaseFrequency> {
    size_t operator()(const CardBaseFrequency& value) const noexcept { return qHash(value); }
};
template <>
struct std::hash<RangeCardFrequency> {
    size_t operator()(const RangeCardFrequency& value) const noexcept { return qHash(value); }
};
template <>
struct std::hash<CardPair> {
    size_t operator()(const CardPair& value) const noexcept { return qHash(value); }
};
template <>
struct std::hash<CardPairFreq> {
    size_t operator()(const CardPairFreq& value) const noexcept { return qHash(value); }
};
