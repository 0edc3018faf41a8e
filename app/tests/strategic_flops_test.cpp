#include <gtest/gtest.h>

#include <QSet>

#include "model/StrategicFlops.h"
#include "model_test_support.h"

namespace {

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
    QSet<QString> everyFlop;
    QList<CardItem> deck;
    for (CardSuit suit : {CardSuit::spades, CardSuit::hearts, CardSuit::diamonds, CardSuit::clubs}) {
        for (int rank = 0; rank < 13; ++rank) {
            deck.append(CardItem(suit, cardValueFromIndex(rank)));
        }
    }
    for (int i = 0; i < 52; ++i) {
        for (int j = i + 1; j < 52; ++j) {
            for (int k = j + 1; k < 52; ++k) {
                everyFlop.insert(suitIsomorphismKey({deck[i], deck[j], deck[k]}));
            }
        }
    }
    EXPECT_EQ(everyFlop, isomorphismKeys(flops));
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
    EXPECT_TRUE(isomorphismKeys(allStrategicFlops()).contains(isomorphismKeys(subset)));
    EXPECT_EQ(strategicFlops(FlopSet::Subset184), subset);
    EXPECT_EQ(strategicFlops(FlopSet::Full1755), allStrategicFlops());
}

TEST(StrategicFlopsTest, IsomorphismKeyIgnoresSuitNamesAndCardOrder) {
    EXPECT_EQ(suitIsomorphismKey({card("As"), card("Ks"), card("2h")}),
              suitIsomorphismKey({card("2c"), card("Kd"), card("Ad")}));
    EXPECT_NE(suitIsomorphismKey({card("As"), card("Ks"), card("2h")}),
              suitIsomorphismKey({card("As"), card("Kh"), card("2h")}));
}

}  // namespace
