/*
 * Builds and serves lists of flops in which suits matter only by pattern, not by name. Each flop
 * is reduced to a key by writing it under all 24 suit renamings and taking the smallest text; two
 * flops with the same key play alike. The full list is generated by walking the deck and keeping
 * the first flop of each key, while the subset is a fixed table. Both lists are created on first
 * use and then shared by reference.
 */
#include "model/StrategicFlops.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// Suits in the order the deck is walked and equal ranks are written.
constexpr std::array<CardSuit, 4> kDeckSuitOrder = {CardSuit::clubs, CardSuit::diamonds, CardSuit::hearts,
                                                    CardSuit::spades};

// Position of the suit in kDeckSuitOrder, used both to sort equal ranks and to index the renaming
// array.
int deckSuitPosition(CardSuit suit) {
    return static_cast<int>(std::find(kDeckSuitOrder.begin(), kDeckSuitOrder.end(), suit) -
                            kDeckSuitOrder.begin());
}

// Highest rank first; equal ranks clubs, diamonds, hearts, spades.
QList<CardItem> sortedForText(QList<CardItem> cards) {
    // Ranks and suits together give a total order, so the same three cards produce the same text
    // whatever order they arrive in. The suit keys rely on this.
    std::sort(cards.begin(), cards.end(), [](const CardItem& a, const CardItem& b) {
        if (a.value() != b.value()) {
            return a.value() > b.value();
        }
        return deckSuitPosition(a.suit()) < deckSuitPosition(b.suit());
    });
    return cards;
}

QString flopText(const QList<CardItem>& cards) {
    QString text;
    for (const CardItem& card : sortedForText(cards)) {
        text += card.toString();
    }
    return text;
}

// Whether exactly two of the three cards share a suit.
bool hasSuitedPairOnly(const QList<CardItem>& cards, CardSuit& pairSuit) {
    const CardSuit a = cards[0].suit();
    const CardSuit b = cards[1].suit();
    const CardSuit c = cards[2].suit();
    if (a == b && b == c) {
        return false;
    }
    if (a == b || a == c) {
        pairSuit = a;
        return true;
    }
    if (b == c) {
        pairSuit = b;
        return true;
    }
    return false;
}

// Of the 22,100 combinations, 12,168 have exactly two cards of one suit (4 suits x 78 rank pairs x
// 39 other cards). Three quarters of those, 9,126, are skipped by the cheap suit test before any
// key is computed.
QStringList generateAllStrategicFlops() {
    QList<CardItem> deck;
    for (CardSuit suit : kDeckSuitOrder) {
        for (int rank = 0; rank < kCardValueCount; ++rank) {
            deck.append(CardItem(suit, cardValueFromIndex(rank)));
        }
    }
    QStringList flops;
    std::set<QString> keptKeys;
    for (qsizetype i = 0; i < deck.size(); ++i) {
        for (qsizetype j = i + 1; j < deck.size(); ++j) {
            // Starting each index after the previous one visits every set of three cards once,
            // with no repeats in another order.
            for (qsizetype k = j + 1; k < deck.size(); ++k) {
                const QList<CardItem> cards = {deck[i], deck[j], deck[k]};
                CardSuit pairSuit = CardSuit::clubs;
                // Decides which suits a two-tone flop is written in. Without it 2c3d4d would be
                // met first and kept; with it that one is passed over and the same pattern is kept
                // later as 4c3c2d. Nothing is lost, since renaming can always turn the paired suit
                // into clubs.
                if (hasSuitedPairOnly(cards, pairSuit) && pairSuit != CardSuit::clubs) {
                    continue;
                }
                // insert() reports false for a key already present, so the first flop of each
                // pattern wins and the walk order fixes the list order.
                if (!keptKeys.insert(suitIsomorphismKey(cards)).second) {
                    continue;
                }
                flops.append(flopText(cards));
            }
        }
    }
    return flops;
}

}  // namespace

namespace {

// The flop's text under each of the 24 renamings of the four suits.
QStringList renamedFlopTexts(const QList<CardItem>& cards) {
    // Must start in ascending order: next_permutation() returns false after the last ordering, so
    // only a sorted start passes through all 24.
    std::array<int, 4> renaming = {0, 1, 2, 3};
    QStringList texts;
    do {
        QList<CardItem> renamed;
        for (const CardItem& card : cards) {
            // Replaces the suit by the one its position maps to and keeps the rank. flopText()
            // then sorts again, because renaming can change the order of equal ranks.
            renamed.append(CardItem(kDeckSuitOrder[static_cast<std::size_t>(
                                        renaming[static_cast<std::size_t>(deckSuitPosition(card.suit()))])],
                                    card.value()));
        }
        texts.append(flopText(renamed));
    } while (std::next_permutation(renaming.begin(), renaming.end()));
    return texts;
}

}  // namespace

// Renaming the suits of a flop only reorders the 24 texts, so the minimum is the same for all its
// variants. AsKsQh and AhKhQd both reduce to AcKcQd. The key need not match the text a list uses
// for that flop.
QString suitIsomorphismKey(const QList<CardItem>& cards) {
    const QStringList texts = renamedFlopTexts(cards);
    return *std::min_element(texts.begin(), texts.end());
}

// Renamings that give the same three cards collapse in the set. For AsAhKd the king has 4 suits
// and the aces 3 pairs from the other suits, which makes 12; swapping the two ace suits changes
// nothing once the text is sorted.
int suitRenamingCount(const QList<CardItem>& cards) {
    const QStringList texts = renamedFlopTexts(cards);
    return static_cast<int>(std::set<QString>(texts.begin(), texts.end()).size());
}

const QStringList& allStrategicFlops() {
    // Generated on the first call only; later calls return the same list.
    static const QStringList flops = generateAllStrategicFlops();
    return flops;
}

const QStringList& subsetStrategicFlops() {
    static const QStringList flops = {
        "As5s3h", "8s7h7d", "Ah9s5s", "7h4s2s", "KsTh7d", "Kh6s2s", "7s3h2s", "Ks6h4d", "KsJh4d", "8s5s3h",
        "6s6h3s", "AsQhTd", "8s7s3h", "Ks9h2s", "AsQh9d", "KsJs2h", "KhTs8s", "AsKh2d", "Qs8h6d", "Js7h5d",
        "5s4h3s", "Qs4h3d", "5s4h2d", "Qs6s4s", "QhQd3s", "9s3h2d", "As9h6s", "9s8h4d", "AsJh6d", "8s6h3s",
        "Qs8h2d", "Qs3h2d", "JhTs2s", "8s7h4d", "Ah7s6s", "AsKsKh", "Js9h3d", "Kh8s4s", "Kh9s8s", "Js8s8h",
        "Ts6h6d", "As8s6s", "Ts9h6s", "AsTh2s", "AhKs3s", "QsQh8s", "Jh9s4s", "QsTh2s", "Qs7h4d", "9h7s5s",
        "Th9s7s", "Ks4s2h", "Ks7s2s", "Js4h4d", "9s4h3d", "AhQs9s", "AhAd4s", "Ah7s5s", "QhQdJs", "As9s4h",
        "As9h8d", "Th4s3s", "6h5s4s", "8s6s5s", "KsTh2d", "JsJh4s", "Ts9s8h", "9h3s2s", "Qh7s6s", "QsJs7h",
        "5s4s4h", "KsQs3s", "8s7s6h", "Ks9h4d", "Qs9s3s", "Qs8h4s", "7s6h5s", "QsTs9h", "AhJs2s", "As9s3h",
        "Ts2s2h", "Ts8h8d", "Js9h6d", "AsQs7s", "KsQh5d", "9h5s2s", "Ks6h3d", "ThTd7s", "Th8s2s", "Js8h3s",
        "QsThTd", "AsQs5h", "JhTs6s", "Js9s7h", "AsKh7d", "KsQh3d", "Ts6h5d", "8s3h2d", "As6h6d", "7s3s2h",
        "8s5h2s", "Js7h2s", "Ks7h5d", "Qs4h2d", "KsJh5d", "8s7h5d", "9s5h2s", "Js5s5h", "Ts7s5h", "6s5s5h",
        "9s6h4s", "AsKsQh", "Js8h4d", "Ts7s7h", "6s5s2h", "KsJhJd", "AsTh7d", "6s4s3h", "JsTh5s", "Qs8s2h",
        "AsAh4s", "Ks7h3d", "Js9h4s", "AsKs6h", "Th6s2s", "Js8h5d", "As8s6h", "KhKd4s", "KsTh4d", "AhAd6s",
        "Js9h2d", "As4s2s", "Qs5h2s", "8h6s3s", "Ks8h7d", "8s6h5s", "5s3h3d", "Ks8s5s", "Ks7h6d", "KsTs3h",
        "JhJd5s", "AsJhTs", "Qs5h4d", "KhTs9s", "As8h8d", "As5s4h", "JsTs3h", "AsKh4d", "Ah9s2s", "KsTs6s",
        "KsKh4s", "AsJh3d", "AsJh8s", "Js4s2h", "AsQhQd", "6s4h2d", "QhJs6s", "9s6h3s", "KsJsTh", "QsJh3s",
        "ThTd6s", "Th6s3s", "As6s5h", "9h9d7s", "QhJsTs", "Qs4h4d", "9s8h3d", "QsTsTh", "9s2h2d", "7s6h3d",
        "Ts5h4d", "Ts7s3h", "AsAhTs", "7s4s3h", "Ts5s3s", "Qs8h5s", "As8h5d", "KhJs5s", "Kh9s7s", "KsQsTh",
        "Qh8s7s", "JsTh8s", "Ks9s2h", "AhJs3s"};
    return flops;
}

const QStringList& strategicFlops(FlopSet set) {
    return set == FlopSet::Full1755 ? allStrategicFlops() : subsetStrategicFlops();
}
