/*
 * Checks the strategic flop lists against a direct enumeration of the deck. Flops are compared
 * through their suit isomorphism key, because a listed flop and a dealt one may be the same up to
 * suit names. The enumeration serves the first two tests, which show that the full list covers the
 * deck without repeats and that the renaming counts agree with a plain count. The other tests pin
 * the card order inside a flop, the order and content of the subset, and the key on hand-picked
 * flops.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <utility>
#include <vector>

#include "model/StrategicFlops.h"
#include "model_test_support.h"

namespace {

// The 22,100 flops of the deck.
QList<QList<CardItem>> everyFlop() {
    QList<CardItem> deck;
    for (CardSuit suit : {CardSuit::spades, CardSuit::hearts, CardSuit::diamonds, CardSuit::clubs}) {
        for (int rank = 0; rank < 13; ++rank) {
            deck.append(CardItem(suit, cardValueFromIndex(rank)));
        }
    }
    // With i < j < k each set of three cards comes up once, whatever its order: 52 * 51 * 50 / 6 =
    // 22,100.
    QList<QList<CardItem>> flops;
    for (int i = 0; i < 52; ++i) {
        for (int j = i + 1; j < 52; ++j) {
            for (int k = j + 1; k < 52; ++k) {
                flops.append({deck[i], deck[j], deck[k]});
            }
        }
    }
    return flops;
}

// Flops that differ only in suit names collapse into one key, so a set smaller than the list means
// the list repeats a flop.
QSet<QString> isomorphismKeys(const QStringList& flops) {
    QSet<QString> keys;
    for (const QString& flop : flops) {
        keys.insert(suitIsomorphismKey(CardItem::parseCardItems(flop)));
    }
    return keys;
}

TEST(StrategicFlopsTest, FullListHoldsEveryFlopOnceUpToSuits) {
    const QStringList& flops = allStrategicFlops();
    ASSERT_EQ(flops.size(), 1755);
    EXPECT_EQ(flops.mid(0, 3), QStringList({"4c3c2c", "5c3c2c", "6c3c2c"}));
    EXPECT_EQ(flops.mid(1752), QStringList({"AhKcKd", "AdAhKc", "AcAdAh"}));
    EXPECT_EQ(isomorphismKeys(flops).size(), 1755);

    // Every one of the 22100 three-card flops is one of them under some renaming of suits.
    QSet<QString> keys;
    for (const QList<CardItem>& flop : everyFlop()) {
        keys.insert(suitIsomorphismKey(flop));
    }
    EXPECT_EQ(keys, isomorphismKeys(flops));
}

// Each listed flop stands for the flops of the deck with its key: counted over all 22,100, they are the
// renaming counts, which add up to the deck for the full list. The subset is not a partition of the deck:
// its 184 flops stand for 2,708 of them.
TEST(StrategicFlopsTest, RenamingCountsAreTheFlopsEachListedFlopStandsFor) {
    QHash<QString, int> flopsPerKey;
    const QList<QList<CardItem>> deckFlops = everyFlop();
    ASSERT_EQ(deckFlops.size(), kFlopCount);
    for (const QList<CardItem>& flop : deckFlops) {
        // A key not seen before starts at 0, so its first flop makes it 1.
        ++flopsPerKey[suitIsomorphismKey(flop)];
    }
    const auto total = [&](const QStringList& flops) {
        int sum = 0;
        for (const QString& flop : flops) {
            const QList<CardItem> cards = CardItem::parseCardItems(flop);
            EXPECT_EQ(suitRenamingCount(cards), flopsPerKey.value(suitIsomorphismKey(cards)))
                << flop.toStdString();
            sum += suitRenamingCount(cards);
        }
        return sum;
    };
    EXPECT_EQ(total(allStrategicFlops()), kFlopCount);
    EXPECT_EQ(total(subsetStrategicFlops()), 2708);

    // One suit can be chosen in 4 ways, two in 4 * 3 = 12, three in 4 * 3 * 2 = 24. In 8s7h7d
    // swapping the suits of the sevens gives the same flop, hence 24 / 2 = 12; trips only choose
    // the suit left out, hence 4.
    const std::vector<std::pair<QString, int>> cases = {{"AsKsQs", 4},  {"7c7d7h", 4},  {"AsKsQh", 12},
                                                        {"QhQd3s", 12}, {"8s7h7d", 12}, {"AsKhQd", 24}};
    for (const auto& [flop, count] : cases) {
        EXPECT_EQ(suitRenamingCount(CardItem::parseCardItems(flop)), count) << flop.toStdString();
    }
}

TEST(StrategicFlopsTest, FlopsAreWrittenHighestRankFirst) {
    for (const QString& flop : allStrategicFlops()) {
        const QList<CardItem> cards = CardItem::parseCardItems(flop);
        ASSERT_EQ(cards.size(), 3) << flop.toStdString();
        EXPECT_EQ(cards, CardItem::sortByValue(cards, true)) << flop.toStdString();
    }
}

TEST(StrategicFlopsTest, SubsetHoldsDifferentFlopsInItsOrder) {
    const QStringList& subset = subsetStrategicFlops();
    ASSERT_EQ(subset.size(), 184);
    EXPECT_EQ(subset.first(), "As5s3h");
    EXPECT_EQ(subset[1], "8s7h7d");
    EXPECT_EQ(subset.last(), "AhJs3s");
    EXPECT_EQ(isomorphismKeys(subset).size(), 184);
    // Given a set, contains() tests for a subset.
    EXPECT_TRUE(isomorphismKeys(allStrategicFlops()).contains(isomorphismKeys(subset)));
    EXPECT_EQ(strategicFlops(FlopSet::Subset184), subset);
    EXPECT_EQ(strategicFlops(FlopSet::Full1755), allStrategicFlops());
}

TEST(StrategicFlopsTest, IsomorphismKeyIgnoresSuitNamesAndCardOrder) {
    // Spades become diamonds and hearts become clubs. In the second pair the suited cards are A
    // and K on one side but K and 2 on the other, which no renaming can join.
    EXPECT_EQ(suitIsomorphismKey({card("As"), card("Ks"), card("2h")}),
              suitIsomorphismKey({card("2c"), card("Kd"), card("Ad")}));
    EXPECT_NE(suitIsomorphismKey({card("As"), card("Ks"), card("2h")}),
              suitIsomorphismKey({card("As"), card("Kh"), card("2h")}));
}

}  // namespace
