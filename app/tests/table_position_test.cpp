/*
 * Pins down the seat model: which seats a table has, in what order they act before and after the
 * flop, and how a seat is written and read back as text. Order is checked against literal lists,
 * so moving a seat fails here, while the last test sends each seat of the nine-seat list through
 * both text forms and the parser.
 */
#include "model/table_position.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "model_test_support.h"

namespace {

using P = TablePosition;

TEST(TablePositionTest, SeatListsInPreflopActingOrder) {
    EXPECT_EQ(getMax6TablePostion(), QList<P>({P::UTG, P::HJ, P::CO, P::BU, P::SB, P::BB}));
    EXPECT_EQ(getMax9TablePostion(),
              QList<P>({P::UTG, P::UTG1, P::UTG2, P::LJ, P::HJ, P::CO, P::BU, P::SB, P::BB}));
}

TEST(TablePositionTest, PostflopActingOrderPutsTheBlindsFirstAndTheButtonLast) {
    const QList<P> firstToLast = {P::SB, P::BB, P::UTG, P::UTG1, P::UTG2, P::LJ, P::HJ, P::CO, P::BU};
    // Ranks count from 1, hence i + 1 below: SB gives 1 and BU gives 9.
    for (qsizetype i = 0; i < firstToLast.size(); ++i) {
        EXPECT_EQ(postflopActingOrder(firstToLast[i]), i + 1) << name(firstToLast[i]).toStdString();
    }
}

TEST(TablePositionTest, ParseTablePositionAcceptsTextFormAndBareName) {
    struct Case {
        const char* text;
        std::optional<P> expected;
    };
    // Empty text is accepted and means no seat, so it yields an empty optional instead of
    // throwing.
    const std::vector<Case> accepted = {
        {"TablePosition.CO", P::CO}, {"CO", P::CO}, {"UTG1", P::UTG1}, {"TablePosition.BB", P::BB}, {"", {}},
    };
    for (const Case& testCase : accepted) {
        EXPECT_EQ(parseTablePosition(testCase.text), testCase.expected) << testCase.text;
    }
    // Matching is exact: case counts, spaces are not trimmed, and the prefix must start the text.
    for (const char* rejected : {"co", "TablePosition.co", "UTG3", " CO", "xTablePosition.CO"}) {
        EXPECT_THROW(parseTablePosition(rejected), std::invalid_argument) << rejected;
    }
}

TEST(TablePositionTest, TextFormAndBareNameOfEverySeat) {
    // The nine-seat list also contains the six-seat one, so one loop covers both tables.
    for (const P position : getMax9TablePostion()) {
        EXPECT_EQ(toString(position), "TablePosition." + name(position));
        EXPECT_EQ(parseTablePosition(toString(position)), position);
        EXPECT_EQ(parseTablePosition(name(position)), position);
    }
    EXPECT_EQ(toString(P::UTG), "TablePosition.UTG");
    EXPECT_EQ(name(P::BU), "BU");
}

}  // namespace
