/*
 * Reads preflop stages from text, builds the grid of hand classes and filters a caller's range.
 */
#include "model/preflop_ranges.h"

#include <stdexcept>

namespace {

constexpr QLatin1String kTextFormPrefix("PreflopStage.");

}  // namespace

PreflopStage PreflowStageExtension::toPreflowStage(const QString& text) {
    // The prefix is matched case-sensitively before lower-casing: "PreflopStage.FaceRFI" becomes
    // "facerfi", while a lower-case prefix stays in the text and ends in the exception.
    const QString stageName =
        (text.startsWith(kTextFormPrefix) ? text.mid(kTextFormPrefix.size()) : text).toLower();
    for (const PreflopStage stage : enumValues<PreflopStage>()) {
        if (name(stage).toLower() == stageName) {
            return stage;
        }
    }
    throw std::invalid_argument("failed to convert to PreflowStage,invalid string:" +
                                stageName.toStdString());
}

QList<QList<RangeCardPair>> createAllCardPairsFromLeftAndTopToRightBottom() {
    QList<QList<RangeCardPair>> rows;
    for (int row = 0; row < kCardValueCount; ++row) {
        // Row 0 maps to index 12, the A, and row 12 to index 0, the two.
        const CardValue rowRank = cardValueFromIndex(kCardValueCount - 1 - row);
        QList<RangeCardPair> cells;
        for (int column = 0; column < kCardValueCount; ++column) {
            const CardValue columnRank = cardValueFromIndex(kCardValueCount - 1 - column);
            if (column == row) {
                cells.append(RangeCardPair(rowRank, rowRank, true));
            } else if (column > row) {
                cells.append(RangeCardPair(rowRank, columnRank, true));
            } else {
                // Below the diagonal the column has the higher rank, so it goes first: row 1,
                // column 0 gives A and K with false, its mirror cell A and K with true.
                cells.append(RangeCardPair(columnRank, rowRank, false));
            }
        }
        rows.append(cells);
    }
    return rows;
}

void removeNeverCalledClasses(QList<RangeCardFrequency>& range) {
    // Only a frequency of exactly zero is dropped; the list is changed in place.
    range.removeIf([](const RangeCardFrequency& record) { return record.call == 0; });
}
