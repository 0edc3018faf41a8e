// Hand categories counted over every two-card hand the board leaves, against counts worked out by hand for a
// few boards (the board's cards are out of the deck), and the rules at their edges.
#include <gtest/gtest.h>

#include <map>

#include "model/HandCategories.h"

namespace {

QList<CardItem> deckWithout(const QList<CardItem>& board) {
    QList<CardItem> deck;
    for (int suit = 0; suit < 4; ++suit) {
        for (int value = 0; value < 13; ++value) {
            const CardItem card(static_cast<CardSuit>(suit), static_cast<CardValue>(value));
            if (!board.contains(card)) {
                deck.append(card);
            }
        }
    }
    return deck;
}

struct Counts {
    int hands = 0;
    std::map<MadeCategory, int> made;
    std::map<DrawCategory, int> draws;
};

Counts countAll(const QString& boardText) {
    const QList<CardItem> board = CardItem::parseCardItems(boardText);
    const QList<CardItem> deck = deckWithout(board);
    Counts counts;
    for (qsizetype i = 0; i < deck.size(); ++i) {
        for (qsizetype j = i + 1; j < deck.size(); ++j) {
            const HandCategories categories = classifyHand(CardPair(deck[i], deck[j]), board);
            ++counts.hands;
            ++counts.made[categories.made];
            for (DrawCategory draw : categories.draws) {
                ++counts.draws[draw];
            }
        }
    }
    return counts;
}

struct BoardCase {
    const char* board;
    int hands;
    std::map<MadeCategory, int> made;  // categories not listed are checked only through the total
    std::map<DrawCategory, int> draws;
};

}  // namespace

TEST(HandCategories, CountsOverEveryHandMatchTheCountsWorkedOutByHand) {
    const BoardCase cases[] = {
        // Th 9h 8d: straights QJ, J7, 76; sets; two pair T9, T8, 98; overpairs JJ to AA; one pair with a
        // board card and a side card off the board; pocket pairs 22 to 77; an ace without a pair.
        {"Th9h8d",
         1176,
         {{MadeCategory::Straight, 48},
          {MadeCategory::Set, 9},
          {MadeCategory::TwoPair, 27},
          {MadeCategory::Overpair, 24},
          {MadeCategory::TopPair, 120},
          {MadeCategory::SecondPair, 120},
          {MadeCategory::ThirdPairOrLower, 120},
          {MadeCategory::Underpair, 36},
          {MadeCategory::AceHigh, 144},
          {MadeCategory::NoMadeHand, 528},
          {MadeCategory::Flush, 0},
          {MadeCategory::FullHouse, 0}},
         // Two hearts; a jack or a seven (not both), and Q6; a queen or a six; one heart or two diamonds;
         // two cards above the ten that make no straight.
         {{DrawCategory::FlushDraw, 55},
          {DrawCategory::OpenEnded, 324},
          {DrawCategory::Gutshot, 276},
          {DrawCategory::BackdoorFlushDraw, 484},
          {DrawCategory::Overcards, 80}}},
        // Qs Js 5d 5c: 55 quads; QQ, JJ, Q5, J5 full houses; a five with a side card off the board trips.
        {"QsJs5d5c",
         1128,
         {{MadeCategory::Quads, 1}, {MadeCategory::FullHouse, 18}, {MadeCategory::Trips, 80}},
         {{DrawCategory::FlushDraw, 55}, {DrawCategory::BackdoorFlushDraw, 0}}},
        // Ah Kh 7h 4c 2d: two of the ten hearts left make a flush; the river has no draws.
        {"AhKh7h4c2d",
         1081,
         {{MadeCategory::Flush, 45}, {MadeCategory::StraightFlush, 0}},
         {{DrawCategory::FlushDraw, 0},
          {DrawCategory::OpenEnded, 0},
          {DrawCategory::Gutshot, 0},
          {DrawCategory::BackdoorFlushDraw, 0},
          {DrawCategory::Overcards, 0}}},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.board);
        const Counts counts = countAll(QString::fromLatin1(c.board));
        EXPECT_EQ(counts.hands, c.hands);
        int total = 0;
        for (const auto& [category, count] : counts.made) {
            total += count;
        }
        EXPECT_EQ(total, c.hands);  // every hand has exactly one made category
        for (const auto& [category, expected] : c.made) {
            const auto found = counts.made.find(category);
            EXPECT_EQ(found == counts.made.end() ? 0 : found->second, expected)
                << madeCategoryName(category).toStdString();
        }
        for (const auto& [draw, expected] : c.draws) {
            const auto found = counts.draws.find(draw);
            EXPECT_EQ(found == counts.draws.end() ? 0 : found->second, expected)
                << drawCategoryName(draw).toStdString();
        }
    }
}

TEST(HandCategories, SingleHandsAtTheRulesEdges) {
    struct HandCase {
        const char* hand;
        const char* board;
        MadeCategory made;
        QList<DrawCategory> draws;
    };
    const HandCase cases[] = {
        // The wheel counts the ace low; a straight flush beats the flush.
        {"5c4d", "Ah2s3h", MadeCategory::Straight, {}},
        {"5h4h", "Ah2h3h", MadeCategory::StraightFlush, {}},
        // A pocket pair between the board's ranks is placed by the ranks above it.
        {"JcJd", "KsTh4c", MadeCategory::SecondPair, {}},
        {"6c6d", "KsTh4c", MadeCategory::ThirdPairOrLower, {}},
        // One hole card pairing a paired board is a pair, not two pair; an unpaired ace stays ace high; a hole
        // card on the board's pair makes trips.
        {"Kc9d", "KsTh7c7h", MadeCategory::TopPair, {}},
        {"Ac2d", "KsKh4c", MadeCategory::AceHigh, {}},
        {"Kc2d", "KsKh4c", MadeCategory::Trips, {}},
        // A flush draw that also pairs: top pair with the draw; a made flush has no flush draw.
        {"AhQh", "Qs7h2h", MadeCategory::TopPair, {DrawCategory::FlushDraw}},
        {"AhJh", "Qh7h2h", MadeCategory::Flush, {}},
        // A straight the board makes with one more card is no draw of the hand's.
        {"Ac2d", "9s8h7c6d", MadeCategory::AceHigh, {}},
    };
    for (const HandCase& c : cases) {
        const QList<CardItem> hand = CardItem::parseCardItems(QString::fromLatin1(c.hand));
        SCOPED_TRACE(std::string(c.hand) + " on " + c.board);
        const HandCategories categories =
            classifyHand(CardPair(hand[0], hand[1]), CardItem::parseCardItems(QString::fromLatin1(c.board)));
        EXPECT_EQ(categories.made, c.made) << madeCategoryName(categories.made).toStdString();
        EXPECT_EQ(categories.draws, c.draws);
    }
}

TEST(HandCategories, ABoardOfTheWrongSizeOrACardTwiceIsRefused) {
    const QList<CardItem> hand = CardItem::parseCardItems(QStringLiteral("AhKh"));
    const CardPair pair(hand[0], hand[1]);
    EXPECT_THROW(classifyHand(pair, CardItem::parseCardItems(QStringLiteral("2c3d"))), std::invalid_argument);
    EXPECT_THROW(classifyHand(pair, CardItem::parseCardItems(QStringLiteral("2c3d4s5s6s7s"))), std::invalid_argument);
    EXPECT_THROW(classifyHand(pair, CardItem::parseCardItems(QStringLiteral("Ah3d4s"))), std::invalid_argument);
}
