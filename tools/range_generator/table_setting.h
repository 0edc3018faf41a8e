#pragma once

// The table settings the application ships default ranges for, and the seats and decision points that
// range files are named by.

#include <optional>
#include <string>
#include <vector>

namespace range_generator {

enum class Seat { UTG, UTG1, UTG2, LJ, HJ, CO, BU, SB, BB };
enum class Stage { RFI, FaceRFI, Face3Bet, Face4Bet, Face5Bet, FaceAllin, FaceLimp };

// Stack depth and game type decide how the ranges are built.
enum class Depth {
    Cash100,  // cash game, 100 big blinds, no ante
    Mtt40,    // tournament, 40 big blinds, big-blind ante
    Mtt20,    // tournament, 20 big blinds, big-blind ante
};

struct TableSetting {
    std::string matchType;  // "Cash" or "MTT"
    int bigBlinds;
    int players;
    Depth depth;

    // "Cash_100BB_6Max".
    std::string folderName() const;
    bool isTournament() const { return depth != Depth::Cash100; }
    // Antes in the pot before anyone acts, in big blinds.
    double ante() const { return isTournament() ? 1.0 : 0.0; }
};

// Cash_100BB_6Max, Cash_100BB_9Max, MTT_40BB_9Max, MTT_40BB_6Max, MTT_20BB_9Max.
std::vector<TableSetting> shippedTableSettings();

// The seats of a 6- or 9-seat table in preflop acting order.
std::vector<Seat> seatsOf(int players);

const char* seatName(Seat seat);
const char* stageName(Stage stage);

// A decision point: the seat that decides, the situation and the seat whose action made it.
struct DecisionKey {
    Seat hero;
    Stage stage;
    std::optional<Seat> villain;

    bool operator<(const DecisionKey& other) const;
    bool operator==(const DecisionKey& other) const = default;

    // "UTG_RFI.yaml", "BB_FaceRFI_from_BU.yaml".
    std::string fileName() const;
    // "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}".
    std::string betSizeKey() const;
};

}  // namespace range_generator
