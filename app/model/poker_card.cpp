/*
 * Converts cards, ranks and suits between enum values and text. The letter tables serve both
 * directions: an enum value indexes them for output, and a search through them gives the value for
 * input. parseCardItems skips bad cards with a log entry, while fromStr and toCardValue build on
 * the lenient readers and throw when nothing valid results.
 */
#include "model/poker_card.h"

#include <QHashFunctions>
#include <algorithm>

#include "utils/log.h"
#include "utils/tr.h"

namespace {

// Must stay in the order of CardValue, since a position here is cast to the rank and back.
constexpr std::array<char, kCardValueCount> kCardValueLetters = {'2', '3', '4', '5', '6', '7', '8',
                                                                 '9', 'T', 'J', 'Q', 'K', 'A'};
constexpr std::array<char, 4> kCardSuitLetters = {'s', 'h', 'd', 'c'};
// Same order as CardSuit. The macro only marks the words for translation; trText looks them up on
// each call.
constexpr std::array<const char*, 4> kCardSuitWords = {
    QT_TRANSLATE_NOOP("Quintor", "spade"), QT_TRANSLATE_NOOP("Quintor", "heart"),
    QT_TRANSLATE_NOOP("Quintor", "diamond"), QT_TRANSLATE_NOOP("Quintor", "club")};

std::optional<CardValue> charToCardValue(QChar character) {
    const QChar upper = character.toUpper();
    if (upper == u'1') {
        return CardValue::A;
    }
    for (int i = 0; i < kCardValueCount; ++i) {
        if (upper == QLatin1Char(kCardValueLetters[static_cast<std::size_t>(i)])) {
            return static_cast<CardValue>(i);
        }
    }
    return std::nullopt;
}

std::optional<CardSuit> charToCardSuit(QChar character) {
    const QChar lower = character.toLower();
    for (std::size_t i = 0; i < kCardSuitLetters.size(); ++i) {
        if (lower == QLatin1Char(kCardSuitLetters[i])) {
            return static_cast<CardSuit>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

CardValue cardValueFromIndex(int index) {
    // Casting an unchecked index would give a rank that reads past the end of the letter table
    // later on.
    if (index < 0 || index >= kCardValueCount) {
        throw CardTextError("invalid card value index:" + std::to_string(index));
    }
    return static_cast<CardValue>(index);
}

QChar cardValueLetter(CardValue value) {
    return QLatin1Char(kCardValueLetters[static_cast<std::size_t>(value)]);
}

QChar cardSuitLetter(CardSuit suit) {
    return QLatin1Char(kCardSuitLetters[static_cast<std::size_t>(suit)]);
}

QString cardSuitReadableWord(CardSuit suit) {
    return trText(kCardSuitWords[static_cast<std::size_t>(suit)]);
}

std::optional<CardValue> str2CardValue(const QString& text) {
    if (text.size() != 1) {
        return std::nullopt;
    }
    return charToCardValue(text.front());
}

CardValue CardValueExtension::toCardValue(const QString& text) {
    const std::optional<CardValue> value = str2CardValue(text);
    if (!value) {
        throw CardTextError("invalid card value:" + text.toStdString());
    }
    return *value;
}

QString CardItem::toString() const {
    return QString(cardValueLetter(value_)) + cardSuitLetter(suit_);
}

QString CardItem::getReadableStr() const {
    return QString(cardValueLetter(value_)) + u' ' + cardSuitReadableWord(suit_);
}

QList<CardItem> CardItem::parseCardItems(const QString& text) {
    QString compact = text;
    // Separators go first because the loop reads fixed pairs: "Ah, Kd" becomes "AhKd".
    compact.remove(u',').remove(u' ').remove(u';').remove(QChar(0xFF0C));  // 0xFF0C: full-width comma

    QList<CardItem> cards;
    // Requiring a second character drops an unpaired one at the end without a log entry: "AhK"
    // gives only Ah.
    for (qsizetype i = 0; i + 1 < compact.size(); i += 2) {
        const QChar rankChar = compact[i];
        const QChar suitChar = compact[i + 1];
        const std::optional<CardValue> value = charToCardValue(rankChar);
        if (!value) {
            logError(QStringLiteral("invalid card value:") + rankChar);
            // The step of two still applies, so a bad rank costs its whole pair and later cards
            // stay aligned: "XhKd" gives Kd.
            continue;
        }
        const std::optional<CardSuit> suit = charToCardSuit(suitChar);
        if (!suit) {
            logError(QStringLiteral("invalid card suit:") + suitChar);
            continue;
        }
        cards.append(CardItem(*suit, *value));
    }
    return cards;
}

CardItem CardItem::fromStr(const QString& text) {
    const QList<CardItem> cards = parseCardItems(text);
    if (cards.isEmpty()) {
        throw CardTextError("no valid card in text:" + text.toStdString());
    }
    return cards.front();
}

QList<CardItem> CardItem::sortByValue(const QList<CardItem>& cards, bool descending) {
    QList<CardItem> sorted = cards;
    // The comparison must stay strict in both directions; with >= or <= equal ranks would break
    // the ordering that sorting requires.
    std::stable_sort(sorted.begin(), sorted.end(), [descending](const CardItem& a, const CardItem& b) {
        return descending ? a.value() > b.value() : a.value() < b.value();
    });
    return sorted;
}

size_t qHash(const CardItem& card, size_t seed) noexcept {
    // Combines the same two fields that operator== compares, so equal cards hash alike;
    // std::hash<CardItem> forwards here.
    return qHashMulti(seed, static_cast<int>(card.suit()), static_cast<int>(card.value()));
}
