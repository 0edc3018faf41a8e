// The default raise sizes, used when no "betsize.yaml" or user entry gives a size for a decision point.

#include <initializer_list>
#include <utility>

#include "model/HeroPreflopStrategy.h"

namespace {

using enum TablePosition;
using enum PreflopStage;

// Holds the sizes of one hero seat and stage, one per villain seat. villainSizes only refers to
// its pairs without owning them, so a row must not be kept beyond the function that declares it.
struct SizesFacing {
    TablePosition hero;
    PreflopStage stage;
    std::initializer_list<std::pair<TablePosition, double>> villainSizes;
};

// Flattens both lists into one map: the CO row at FaceRFI becomes two entries, UTG and HJ, both
// 6.5. Combinations without a row, such as UTG at FaceRFI, get no entry, so a lookup must cope
// with a miss.
std::unordered_map<PreflopDecisionPoint, double> buildDefaultRaiseSizes() {
    // Opening sizes: nobody has raised yet, so there is no villain.
    const std::initializer_list<std::pair<TablePosition, double>> openSizes = {
        {UTG, 2.0}, {HJ, 2.0}, {CO, 2.3}, {BU, 2.5}, {SB, 3.0}, {BB, 3.0},
    };
    // Sizes the hero raises to, facing the villain's limp, open, 3-bet or 4-bet.
    // clang-format off
    const std::initializer_list<SizesFacing> facingSizes = {
        {UTG, Face3Bet, {{HJ, 19.0}, {CO, 18.0}, {BU, 20.0}, {SB, 19.0}, {BB, 22.0}}},
        {UTG, Face4Bet, {{CO, 32.0}, {BU, 28.0}, {SB, 33.0}, {BB, 33.0}}},
        {HJ, FaceRFI, {{UTG, 6.5}}},
        {HJ, Face3Bet, {{CO, 19.0}, {BU, 20.0}, {SB, 22.0}, {BB, 25.0}}},
        {HJ, Face4Bet, {{CO, 32.0}, {BU, 24.0}, {SB, 33.7}, {BB, 33.9}, {UTG, 32.0}}},
        {CO, FaceRFI, {{UTG, 6.5}, {HJ, 6.5}}},
        {CO, Face3Bet, {{HJ, 14.0}, {BU, 21.0}, {SB, 25.0}, {BB, 28.0}}},
        {CO, Face4Bet, {{BU, 31.0}, {SB, 30.0}, {BB, 31.0}, {UTG, 33.0}, {HJ, 34.4}}},
        {BU, FaceRFI, {{UTG, 7.5}, {HJ, 7.5}, {CO, 7.5}}},
        {BU, Face3Bet, {{HJ, 14.0}, {CO, 13.0}, {SB, 26.0}, {BB, 27.0}}},
        {BU, Face4Bet, {{CO, 25.0}, {BB, 100.0}, {SB, 100.0}}},
        {SB, FaceRFI, {{UTG, 10.0}, {HJ, 12.3}, {CO, 11.5}, {BU, 12.0}, {BB, 14.0}}},
        {SB, Face3Bet, {{HJ, 20.0}, {CO, 18.0}, {BU, 20.0}, {BB, 21.0}}},
        {SB, Face4Bet, {{CO, 26.0}, {BU, 26.0}}},
        {BB, FaceLimp, {{SB, 3.0}}},
        {BB, FaceRFI, {{UTG, 12.0}, {HJ, 12.3}, {CO, 13.5}, {BU, 13.0}, {SB, 10.0}}},
        {BB, Face3Bet, {{HJ, 19.0}, {CO, 18.0}, {BU, 20.0}, {SB, 19.0}}},
        {BB, Face4Bet, {{CO, 26.0}, {BU, 26.0}, {SB, 34.0}}},
    };
    // clang-format on

    std::unordered_map<PreflopDecisionPoint, double> table;
    for (const auto& [hero, size] : openSizes) {
        // The villain takes part in key equality, so an RFI lookup that names a villain seat finds
        // nothing.
        table.emplace(PreflopDecisionPoint{hero, RFI, std::nullopt}, size);
    }
    for (const SizesFacing& row : facingSizes) {
        for (const auto& [villain, size] : row.villainSizes) {
            // emplace keeps the first size stored for a key; a repeated villain in a row would be
            // silently ignored.
            table.emplace(PreflopDecisionPoint{row.hero, row.stage, villain}, size);
        }
    }
    return table;
}

}  // namespace

const std::unordered_map<PreflopDecisionPoint, double>& HeroPreflopStrategy::posAndStage2RaiseSize() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until static objects are destroyed at exit.
    static const std::unordered_map<PreflopDecisionPoint, double> table = buildDefaultRaiseSizes();
    return table;
}
