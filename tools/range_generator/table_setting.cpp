#include "table_setting.h"

#include <array>
#include <tuple>

namespace range_generator {

std::string TableSetting::folderName() const {
    return matchType + "_" + std::to_string(bigBlinds) + "BB_" + std::to_string(players) + "Max";
}

std::vector<TableSetting> shippedTableSettings() {
    return {
        {"Cash", 100, 6, Depth::Cash100}, {"Cash", 100, 9, Depth::Cash100}, {"MTT", 40, 9, Depth::Mtt40},
        {"MTT", 40, 6, Depth::Mtt40},     {"MTT", 20, 9, Depth::Mtt20},
    };
}

std::vector<Seat> seatsOf(int players) {
    if (players == 6) {
        return {Seat::UTG, Seat::HJ, Seat::CO, Seat::BU, Seat::SB, Seat::BB};
    }
    return {Seat::UTG, Seat::UTG1, Seat::UTG2, Seat::LJ, Seat::HJ, Seat::CO, Seat::BU, Seat::SB, Seat::BB};
}

const char* seatName(Seat seat) {
    static constexpr std::array<const char*, 9> names = {"UTG", "UTG1", "UTG2", "LJ", "HJ",
                                                         "CO",  "BU",   "SB",   "BB"};
    return names[static_cast<std::size_t>(seat)];
}

const char* stageName(Stage stage) {
    static constexpr std::array<const char*, 7> names = {"RFI",      "FaceRFI",   "Face3Bet", "Face4Bet",
                                                         "Face5Bet", "FaceAllin", "FaceLimp"};
    return names[static_cast<std::size_t>(stage)];
}

bool DecisionKey::operator<(const DecisionKey& other) const {
    const int villainRank = villain ? static_cast<int>(*villain) : -1;
    const int otherVillainRank = other.villain ? static_cast<int>(*other.villain) : -1;
    return std::tie(hero, stage, villainRank) < std::tie(other.hero, other.stage, otherVillainRank);
}

std::string DecisionKey::fileName() const {
    std::string name = std::string(seatName(hero)) + "_" + stageName(stage);
    if (villain) {
        name += std::string("_from_") + seatName(*villain);
    }
    return name + ".yaml";
}

std::string DecisionKey::betSizeKey() const {
    return std::string("{hero: TablePosition.") + seatName(hero) + ", stage: PreflopStage." +
           stageName(stage) + ", vallian: " +
           (villain ? std::string("TablePosition.") + seatName(*villain) : std::string("null")) +
           ", tag: null}";
}

}  // namespace range_generator
