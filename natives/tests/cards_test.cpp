/*
 * Pins down the card numbering, the text forms of cards, boards and hands, and the mapping between
 * a pair of cards and its index. The numbering is checked first because the hand order and the
 * canonical hand text both rest on it. Rejected input is expected to raise SolverError, in the
 * card and board tables with the exact message.
 */
#include "natives/cards.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "natives/errors.h"

namespace natives {
namespace {

// Ranks count from 0 at the deuce and suits run c, d, h, s, so Ah is 12 * 4 + 2 = 50. The closing
// loop shows that printing and parsing are inverses for the whole deck.
TEST(Cards, NumberingIsRankTimesFourPlusSuit) {
    EXPECT_EQ(parseCard("2c"), 0);
    EXPECT_EQ(parseCard("2s"), 3);
    EXPECT_EQ(parseCard("3c"), 4);
    EXPECT_EQ(parseCard("Td"), 8 * 4 + 1);
    EXPECT_EQ(parseCard("Ah"), 50);
    EXPECT_EQ(parseCard("As"), 51);
    for (int c = 0; c < kCardCount; ++c) EXPECT_EQ(parseCard(cardToString(static_cast<Card>(c))), c);
}

TEST(Cards, ParseIsCaseInsensitive) {
    EXPECT_EQ(parseCard("ah"), parseCard("Ah"));
    EXPECT_EQ(parseCard("tC"), parseCard("Tc"));
    EXPECT_EQ(cardToString(parseCard("kS")), "Ks");
}

TEST(Cards, BadCardTextIsRejectedWithItsText) {
    for (const char* text : {"", "A", "Ahh", "1h", "Ax", "Xh", "10h", " A"}) {
        try {
            parseCard(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("invalid card text: ") + text);
        }
    }
}

TEST(Cards, BoardParses) {
    struct Case {
        const char* text;
        std::vector<const char*> cards;
    };
    const Case cases[] = {
        {"AsKd7h", {"As", "Kd", "7h"}},
        {"QsJh2h9c", {"Qs", "Jh", "2h", "9c"}},
        {"qsjh2h9c2d", {"Qs", "Jh", "2h", "9c", "2d"}},
        {" As Kd, 7h ", {"As", "Kd", "7h"}},
    };
    for (const Case& c : cases) {
        const std::vector<Card> board = parseBoard(c.text);
        // A size mismatch must stop the test here, because the loop below indexes both lists.
        ASSERT_EQ(board.size(), c.cards.size()) << c.text;
        for (std::size_t i = 0; i < board.size(); ++i)
            EXPECT_EQ(cardToString(board[i]), c.cards[i]) << c.text;
    }
}

TEST(Cards, BadBoardNamesTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Half a card, as in AsKd7, is reported as bad board text and not as a wrong count. Empty text
    // counts as zero cards.
    const Case cases[] = {
        {"AsKd", "a board holds 3, 4 or 5 cards: AsKd"},
        {"", "a board holds 3, 4 or 5 cards: "},
        {"AsKd7h2c9d3s", "a board holds 3, 4 or 5 cards: AsKd7h2c9d3s"},
        {"AsAs7h", "duplicate board card: As"},
        {"AsKd7", "invalid board text: AsKd7"},
        {"AsKx7h", "invalid card text: Kx"},
    };
    for (const Case& c : cases) {
        try {
            parseBoard(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Visits each unordered pair once, 52 * 51 / 2 = 1326 in total. Staying in range and reaching
// kHandCount distinct values together prove there are neither gaps nor collisions.
TEST(Cards, HandIndexIsABijectionIndependentOfOrder) {
    std::set<int> seen;
    for (int a = 0; a < kCardCount; ++a) {
        for (int b = 0; b < a; ++b) {
            const int index = handIndex(static_cast<Card>(a), static_cast<Card>(b));
            EXPECT_EQ(index, handIndex(static_cast<Card>(b), static_cast<Card>(a)));
            ASSERT_GE(index, 0);
            ASSERT_LT(index, kHandCount);
            seen.insert(index);
            const Hand hand = handAt(index);
            // The higher card number comes back as high, whichever order the index was built from.
            EXPECT_EQ(hand.high, a);
            EXPECT_EQ(hand.low, b);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kHandCount));
    EXPECT_EQ(handIndex(parseCard("2d"), parseCard("2c")), 0);
    EXPECT_EQ(handIndex(parseCard("As"), parseCard("Ah")), kHandCount - 1);
}

TEST(Cards, HandTextPutsTheHigherCardFirst) {
    const auto text = [](const char* a, const char* b) {
        return handToString(handAt(handIndex(parseCard(a), parseCard(b))));
    };
    EXPECT_EQ(text("Kd", "Ah"), "AhKd");
    EXPECT_EQ(text("Ah", "As"), "AsAh");
    EXPECT_EQ(text("2c", "Td"), "Td2c");
    // This hand is built with its cards the wrong way round, so the printing itself must sort
    // them.
    EXPECT_EQ(handToString(Hand{parseCard("Kd"), parseCard("Ah")}), "AhKd");
    EXPECT_EQ(handToString(parseHand("kdAH")), "AhKd");
    EXPECT_EQ(handToString(parseHand("2cTd")), "Td2c");
    // Covers a repeated card, a half card at the end, a fifth character and an unknown suit.
    for (const char* bad : {"AhAh", "AhK", "AhKdQ", "AhKx"}) EXPECT_THROW(parseHand(bad), SolverError) << bad;
    // These are the first values outside the valid range on either side.
    EXPECT_THROW(handAt(-1), SolverError);
    EXPECT_THROW(handAt(kHandCount), SolverError);
}

}  // namespace
}  // namespace natives
