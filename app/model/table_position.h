#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "model/enum_text.h"

// The seats of a table, in declaration order; BU is the button, SB and BB the blinds.
enum class TablePosition { UTG, UTG1, UTG2, LJ, HJ, CO, BU, SB, BB };

template <>
struct EnumNames<TablePosition> {
    static constexpr const char* typeName = "TablePosition";
    static constexpr std::array<const char*, 9> names = {"UTG", "UTG1", "UTG2", "LJ", "HJ",
                                                         "CO",  "BU",   "SB",   "BB"};
};

// The six seats of the 6-seat table in preflop acting order: UTG, HJ, CO, BU, SB, BB.
QList<TablePosition> getMax6TablePostion();

// The nine seats of the 9-seat table in preflop acting order: every seat in declaration order.
QList<TablePosition> getMax9TablePostion();

// The seat's postflop acting order, 1 (SB) to 9 (BU); a lower number acts first after the flop, so of two
// players on the flop the one with the lower number is out of position.
int postflopActingOrder(TablePosition position);

// None for an empty text. A text containing "TablePosition." loses its first 14 characters; the rest must be
// exactly a seat name, else std::invalid_argument("invalid table position:" + text) is raised.
std::optional<TablePosition> parseTablePosition(const QString& text);
