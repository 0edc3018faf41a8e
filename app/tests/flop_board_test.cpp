/*
 * Checks how a three-card flop is sorted into structure, texture, rank, family and straight class,
 * first on a table of example flops and then, for the straight class, against a brute-force count
 * over all unpaired rank sets. The remaining tests fix what depends on card order, the exact text
 * form and the error messages for a wrong number of cards. Boards are written as text such as
 * "7s6s5h" and turned into cards by one helper, which doesn't check the count, so it can also feed
 * the refusal tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "model/FlopBoard.h"
#include "model_test_support.h"

namespace {

// Takes two characters per card, rank then suit. A single character left at the end is ignored.
QList<CardItem> cards(const std::string& text) {
    QList<CardItem> list;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        list.append(card(text.substr(i, 2)));
    }
    return list;
}

// One flop with the value expected for each property. The family is compared as text, with the
// highest card's letter first whatever the order on the board: "2s2h6d" gives MLL.
struct BoardCase {
    std::string flop;
    FlopStructure structure;
    FlopTexture texture;
    FlopRank rank;
    QString family;
    FlopStraight straight;
    int openEnded;
};

TEST(FlopBoardTest, ClassifiesTheExampleFlops) {
    using S = FlopStructure;
    using T = FlopTexture;
    using R = FlopRank;
    using St = FlopStraight;
    // The paired and trip rows matter most for the straight class, since the counting test below
    // leaves those boards out. The last column is separate from that class: "Ts9s2s" fits no
    // straight and still has 3. For 7 6 5 the three straights are 3 to 7, 4 to 8 and 5 to 9.
    const BoardCase cases[] = {
        {"AsAhAd", S::Trip, T::Rainbow, R::Axx, "AAA", St::ZeroStraight, 0},
        {"2s2h2d", S::Trip, T::Rainbow, R::Twotwotwo, "LLL", St::ZeroStraight, 0},
        {"3s2h2d", S::Paired, T::Rainbow, R::Threexx, "LLL", St::ZeroStraight, 1},
        {"7s6s5h", S::Unpaired, T::TwoTone, R::Sevenxx, "MML", St::ThreeStraight, 2},
        {"QsKhAd", S::Unpaired, T::Rainbow, R::Axx, "AHH", St::OneStraight, 0},
        {"2s2h6d", S::Paired, T::Rainbow, R::Sixxx, "MLL", St::OneStraight, 0},
        {"Ts9s2s", S::Unpaired, T::Monotone, R::Txx, "HML", St::ZeroStraight, 3},
        {"QhJd9c", S::Unpaired, T::Rainbow, R::Qxx, "HHM", St::TwoStraight, 1},
        {"Ah3d2c", S::Unpaired, T::Rainbow, R::Axx, "ALL", St::OneStraight, 0},
        {"5h3d3c", S::Paired, T::Rainbow, R::Fivexx, "LLL", St::ZeroStraight, 2},
        {"KhQdJc", S::Unpaired, T::Rainbow, R::Kxx, "HHH", St::TwoStraight, 1},
        {"4h3h2c", S::Unpaired, T::TwoTone, R::Fourxx, "LLL", St::TwoStraight, 1},
        {"AhKdQc", S::Unpaired, T::Rainbow, R::Axx, "AHH", St::OneStraight, 0},
        {"Ts8s4h", S::Unpaired, T::TwoTone, R::Txx, "HML", St::ZeroStraight, 2},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.flop);
        const FlopBoard board(cards(c.flop));
        EXPECT_EQ(board.structure(), c.structure);
        EXPECT_EQ(board.texture(), c.texture);
        EXPECT_EQ(board.rank(), c.rank);
        EXPECT_EQ(board.family().toString(), c.family);
        EXPECT_EQ(board.straight(), c.straight);
        EXPECT_EQ(board.openEndStraightCount(), c.openEnded);
    }
}

// For unpaired flops the straight class is the number of five-rank straights (ace high, and the wheel)
// that hold all three ranks.
TEST(FlopBoardTest, StraightClassCountsTheStraightsHoldingAnUnpairedFlop) {
    // Three different suits, so only the ranks vary.
    const CardSuit suits[] = {CardSuit::spades, CardSuit::hearts, CardSuit::diamonds};
    // Rising indexes visit each set of three different ranks once, 286 in all, with no pair among
    // them.
    for (int a = 0; a < 13; ++a) {
        for (int b = a + 1; b < 13; ++b) {
            for (int c = b + 1; c < 13; ++c) {
                const std::set<int> flop = {a, b, c};
                int straights = 0;
                // The ten possible straights by lowest rank index, where 0 is the deuce: 8 is ten
                // to ace, and -1 yields the ranks 12, 0, 1, 2, 3.
                for (int low = -1; low <= 8; ++low) {  // -1: the wheel, whose ace counts as rank 12
                    std::set<int> ranks;
                    for (int r = low; r < low + 5; ++r) {
                        ranks.insert(r < 0 ? 12 : r);
                    }
                    // std::includes needs both ranges sorted, which std::set provides.
                    if (std::includes(ranks.begin(), ranks.end(), flop.begin(), flop.end())) {
                        ++straights;
                    }
                }
                const QList<CardItem> board = {CardItem(suits[0], cardValueFromIndex(a)),
                                               CardItem(suits[1], cardValueFromIndex(b)),
                                               CardItem(suits[2], cardValueFromIndex(c))};
                // The cast works as a count because the enumerators run from zero straights up to
                // three in order. An entry put in between would break this comparison.
                EXPECT_EQ(static_cast<int>(FlopBoard::parseStraight(board)), straights)
                    << a << "," << b << "," << c;
            }
        }
    }
}

TEST(FlopBoardTest, CardOrderChangesEqualityButNoProperty) {
    const FlopBoard board(cards("7s6s5h"));
    const FlopBoard reordered(cards("5h7s6s"));
    EXPECT_FALSE(board == reordered);
    // Cutting the text at the structure drops the card list, the one part that follows the order
    // of the cards, and compares all other properties at once.
    EXPECT_EQ(board.toString().mid(board.toString().indexOf(", structure")),
              reordered.toString().mid(reordered.toString().indexOf(", structure")));
    EXPECT_TRUE(board == FlopBoard(cards("7s6s5h")));
    // Equal boards must hash alike to work as keys in a Qt hash.
    EXPECT_EQ(qHash(board), qHash(FlopBoard(cards("7s6s5h"))));
    EXPECT_EQ(board.family(), FlopFamilies(FlopFamily::M, FlopFamily::M, FlopFamily::L));
}

TEST(FlopBoardTest, TextFormNamesEveryProperty) {
    EXPECT_EQ(
        FlopBoard(cards("7s6s5h")).toString(),
        "FlopBoard{flopCards: 7s,6s,5h, structure: FlopStructure.Unpaired, texture: FlopTexture.TwoTone, "
        "rank: FlopRank.Sevenxx, family: MML, straight: FlopStraight.ThreeStraight, "
        "openEndStraightCount: 2}");
}

// Each inner handler checks the message and then throws again; without that the outer check would
// see no exception and fail. The messages list the cards received, and the constructor words its
// refusal differently from the static function.
TEST(FlopBoardTest, RefusesAnythingButThreeCards) {
    EXPECT_THROW(
        {
            try {
                FlopBoard board(cards("AsKd"));
            } catch (const FlopBoardError& error) {
                EXPECT_STREQ(error.what(), "only support 3 cards now,As,Kd");
                throw;
            }
        },
        FlopBoardError);
    EXPECT_THROW(
        {
            try {
                FlopBoard::parseOpenEndStraight(cards("AsKdQhJc"));
            } catch (const FlopBoardError& error) {
                EXPECT_STREQ(error.what(), "only support 3items As,Kd,Qh,Jc");
                throw;
            }
        },
        FlopBoardError);
    EXPECT_THROW(FlopBoard::parseStraight(cards("AsKdQhJc")), FlopBoardError);
}

}  // namespace
