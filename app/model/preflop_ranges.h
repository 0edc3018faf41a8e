#pragma once

#include <QList>
#include <QString>
#include <array>

#include "model/RangeCardFrequency.h"
#include "model/enum_text.h"

// The preflop decision situation of a seat; the names appear in range file names.
enum class PreflopStage { RFI, FaceRFI, Face3Bet, Face4Bet, Face5Bet, FaceAllin, FaceLimp };

template <>
struct EnumNames<PreflopStage> {
    static constexpr const char* typeName = "PreflopStage";
    static constexpr std::array<const char*, 7> names = {"RFI",      "FaceRFI",   "Face3Bet", "Face4Bet",
                                                         "Face5Bet", "FaceAllin", "FaceLimp"};
};

namespace PreflowStageExtension {
// Drops a leading "PreflopStage.", lower-cases the rest and returns the stage whose lower-cased name equals
// it; otherwise raises std::invalid_argument("failed to convert to PreflowStage,invalid string:" +
// lower-cased text).
PreflopStage toPreflowStage(const QString& text);
}  // namespace PreflowStageExtension

// The 169 hand classes as 13 rows of 13, both axes running from A down to two: the pair on the diagonal,
// suited classes right of it (row rank strong), offsuit classes left of it (column rank strong).
QList<QList<RangeCardPair>> createAllCardPairsFromLeftAndTopToRightBottom();

// The range of a seat that called, as the postflop solver gets it when the setting to leave out the classes
// a caller never calls is on (the default): the classes without any call frequency are dropped.
void removeNeverCalledClasses(QList<RangeCardFrequency>& range);
