/*
 * Lists the seats of 6- and 9-seat tables, ranks seats for postflop play and reads a seat from its
 * name.
 */
#include "model/table_position.h"

#include <stdexcept>

namespace {

constexpr QLatin1String kTextFormPrefix("TablePosition.");

}  // namespace

QList<TablePosition> getMax6TablePostion() {
    // UTG1, UTG2 and LJ are in use only at the larger table.
    return {TablePosition::UTG, TablePosition::HJ, TablePosition::CO,
            TablePosition::BU,  TablePosition::SB, TablePosition::BB};
}

QList<TablePosition> getMax9TablePostion() {
    // Relies on the enum being declared in preflop order.
    return enumValues<TablePosition>();
}

int postflopActingOrder(TablePosition position) {
    switch (position) {
        case TablePosition::SB:
            return 1;
        case TablePosition::BB:
            return 2;
        case TablePosition::UTG:
            return 3;
        case TablePosition::UTG1:
            return 4;
        case TablePosition::UTG2:
            return 5;
        case TablePosition::LJ:
            return 6;
        case TablePosition::HJ:
            return 7;
        case TablePosition::CO:
            return 8;
        case TablePosition::BU:
            return 9;
    }
    // Reached only by a number cast to the enum that names no seat.
    throw std::invalid_argument("invalid table position value");
}

std::optional<TablePosition> parseTablePosition(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // "TablePosition.BB" loses 14 characters and leaves "BB"; a plain "BB" is taken as it is. The
    // view points into text, so nothing is copied.
    const QStringView seatName =
        text.contains(kTextFormPrefix) ? QStringView(text).mid(kTextFormPrefix.size()) : QStringView(text);
    const std::optional<TablePosition> position = enumFromName<TablePosition>(seatName);
    if (!position) {
        throw std::invalid_argument("invalid table position:" + text.toStdString());
    }
    return position;
}
