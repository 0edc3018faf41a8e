/*
 * Gives the raise-to size for a decision point, from a fixed table or by multiplying the size the
 * hero faces. For 100 big blind cash the table is asked first. Otherwise raiseSize calls itself
 * for the villain's previous raise, with the two seats swapped and the stage one step lower, until
 * it reaches an opening raise, a raise over a limp or a table entry. Each derived step is rounded
 * and capped at the stack before the next one builds on it.
 */
#include "raise_sizes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace range_generator {
namespace {

using S = Seat;
using Entry = std::tuple<S, Stage, std::optional<S>>;

// The map is filled on the first call and reused afterwards. The add helper assigns by key, so a
// second line with the same seats and stage would silently replace the first.
const std::map<Entry, double>& builtInTable() {
    static const std::map<Entry, double> table = [] {
        std::map<Entry, double> t;
        const auto add = [&t](S hero, Stage stage, std::optional<S> villain, double size) {
            t[{hero, stage, villain}] = size;
        };
        add(S::UTG, Stage::RFI, std::nullopt, 2.0);
        add(S::HJ, Stage::RFI, std::nullopt, 2.0);
        add(S::CO, Stage::RFI, std::nullopt, 2.3);
        add(S::BU, Stage::RFI, std::nullopt, 2.5);
        add(S::SB, Stage::RFI, std::nullopt, 3.0);
        add(S::BB, Stage::RFI, std::nullopt, 3.0);
        add(S::BB, Stage::FaceLimp, S::SB, 3.0);

        add(S::HJ, Stage::FaceRFI, S::UTG, 6.5);
        add(S::CO, Stage::FaceRFI, S::UTG, 6.5);
        add(S::CO, Stage::FaceRFI, S::HJ, 6.5);
        add(S::BU, Stage::FaceRFI, S::UTG, 7.5);
        add(S::BU, Stage::FaceRFI, S::HJ, 7.5);
        add(S::BU, Stage::FaceRFI, S::CO, 7.5);
        add(S::SB, Stage::FaceRFI, S::UTG, 10.0);
        add(S::SB, Stage::FaceRFI, S::HJ, 12.3);
        add(S::SB, Stage::FaceRFI, S::CO, 11.5);
        add(S::SB, Stage::FaceRFI, S::BU, 12.0);
        // This is the small blind raising again after it limped and the big blind raised, not an
        // answer to an ordinary open.
        add(S::SB, Stage::FaceRFI, S::BB, 14.0);
        add(S::BB, Stage::FaceRFI, S::UTG, 12.0);
        add(S::BB, Stage::FaceRFI, S::HJ, 12.3);
        add(S::BB, Stage::FaceRFI, S::CO, 13.5);
        add(S::BB, Stage::FaceRFI, S::BU, 13.0);
        add(S::BB, Stage::FaceRFI, S::SB, 10.0);

        add(S::UTG, Stage::Face3Bet, S::HJ, 19.0);
        add(S::UTG, Stage::Face3Bet, S::CO, 18.0);
        add(S::UTG, Stage::Face3Bet, S::BU, 20.0);
        add(S::UTG, Stage::Face3Bet, S::SB, 19.0);
        add(S::UTG, Stage::Face3Bet, S::BB, 22.0);
        add(S::HJ, Stage::Face3Bet, S::CO, 19.0);
        add(S::HJ, Stage::Face3Bet, S::BU, 20.0);
        add(S::HJ, Stage::Face3Bet, S::SB, 22.0);
        add(S::HJ, Stage::Face3Bet, S::BB, 25.0);
        add(S::CO, Stage::Face3Bet, S::HJ, 14.0);
        add(S::CO, Stage::Face3Bet, S::BU, 21.0);
        add(S::CO, Stage::Face3Bet, S::SB, 25.0);
        add(S::CO, Stage::Face3Bet, S::BB, 28.0);
        add(S::BU, Stage::Face3Bet, S::HJ, 14.0);
        add(S::BU, Stage::Face3Bet, S::CO, 13.0);
        add(S::BU, Stage::Face3Bet, S::SB, 26.0);
        add(S::BU, Stage::Face3Bet, S::BB, 27.0);
        add(S::SB, Stage::Face3Bet, S::HJ, 20.0);
        add(S::SB, Stage::Face3Bet, S::CO, 18.0);
        add(S::SB, Stage::Face3Bet, S::BU, 20.0);
        add(S::SB, Stage::Face3Bet, S::BB, 21.0);
        add(S::BB, Stage::Face3Bet, S::HJ, 19.0);
        add(S::BB, Stage::Face3Bet, S::CO, 18.0);
        add(S::BB, Stage::Face3Bet, S::BU, 20.0);
        add(S::BB, Stage::Face3Bet, S::SB, 19.0);

        add(S::UTG, Stage::Face4Bet, S::CO, 32.0);
        add(S::UTG, Stage::Face4Bet, S::BU, 28.0);
        add(S::UTG, Stage::Face4Bet, S::SB, 33.0);
        add(S::UTG, Stage::Face4Bet, S::BB, 33.0);
        add(S::HJ, Stage::Face4Bet, S::CO, 32.0);
        add(S::HJ, Stage::Face4Bet, S::BU, 24.0);
        add(S::HJ, Stage::Face4Bet, S::SB, 33.7);
        add(S::HJ, Stage::Face4Bet, S::BB, 33.9);
        add(S::HJ, Stage::Face4Bet, S::UTG, 32.0);
        add(S::CO, Stage::Face4Bet, S::BU, 31.0);
        add(S::CO, Stage::Face4Bet, S::SB, 30.0);
        add(S::CO, Stage::Face4Bet, S::BB, 31.0);
        add(S::CO, Stage::Face4Bet, S::UTG, 33.0);
        add(S::CO, Stage::Face4Bet, S::HJ, 34.4);
        add(S::BU, Stage::Face4Bet, S::CO, 25.0);
        // At 100 big blinds these two entries amount to the whole stack.
        add(S::BU, Stage::Face4Bet, S::BB, 100.0);
        add(S::BU, Stage::Face4Bet, S::SB, 100.0);
        add(S::SB, Stage::Face4Bet, S::CO, 26.0);
        add(S::SB, Stage::Face4Bet, S::BU, 26.0);
        add(S::BB, Stage::Face4Bet, S::CO, 26.0);
        add(S::BB, Stage::Face4Bet, S::BU, 26.0);
        add(S::BB, Stage::Face4Bet, S::SB, 34.0);
        return t;
    }();
    return table;
}

// Sizes below 5 big blinds to a tenth, larger ones to a half.
double roundSize(double size) {
    // The limit is tested before rounding: 4.84 becomes 4.8, 7.04 becomes 7.0 and 18.85 becomes
    // 19.0. Table sizes are returned without passing through here, which is why 33.7 and 12.3
    // survive.
    return size < 5.0 ? std::round(size * 10.0) / 10.0 : std::round(size * 2.0) / 2.0;
}

// An opening raise has no villain, and the key must say so, because the table lists opens under an
// empty villain.
double openSize(const TableSetting& s, Seat opener) {
    return raiseSize(s, DecisionKey{opener, Stage::RFI, std::nullopt});
}

}  // namespace

std::optional<double> builtInRaiseSize(const DecisionKey& key) {
    // All three parts of the key have to match, the empty villain included.
    const auto it = builtInTable().find({key.hero, key.stage, key.villain});
    if (it == builtInTable().end()) {
        return std::nullopt;
    }
    return it->second;
}

double raiseSize(const TableSetting& s, const DecisionKey& key) {
    // A cash point without an entry falls through to the rules below, but the smaller raises they
    // ask for can still come from the table.
    if (s.depth == Depth::Cash100) {
        if (const std::optional<double> builtIn = builtInRaiseSize(key)) {
            return *builtIn;
        }
    }
    const bool cash = s.depth == Depth::Cash100;
    const bool mtt40 = s.depth == Depth::Mtt40;
    const double stack = s.bigBlinds;
    double size = 0.0;
    switch (key.stage) {
        case Stage::RFI:
            if (cash) {
                size = 2.0;  // the early seats of the 9-seat table open like UTG and HJ
            } else {
                // In tournaments the small blind opens to 2.5 at each depth; the other seats use
                // 2.2 at Mtt40 and 2.0 elsewhere.
                size = key.hero == Seat::SB ? 2.5 : (mtt40 ? 2.2 : 2.0);
            }
            break;
        case Stage::FaceLimp:
            size = mtt40 ? 3.5 : 3.0;
            break;
        case Stage::FaceRFI: {
            // From FaceRFI on, the villain is required: value() throws std::bad_optional_access
            // when the key has none.
            const Seat villain = key.villain.value();
            if (villain == Seat::BB) {  // the small blind raising again after limping
                // At Mtt40 the big blind raises a limp to 3.5, so the small blind's second raise
                // is 10.5; at the other tournament depths it is 3.0 times 3.0, or 9.0. Cash finds
                // its own entry for this spot and does not get here.
                size = 3.0 * raiseSize(s, DecisionKey{Seat::BB, Stage::FaceLimp, Seat::SB});
                break;
            }
            const double open = openSize(s, villain);
            if (key.hero == Seat::BB) {
                size = open * (cash ? 6.0 : (mtt40 ? 3.4 : 3.0));
            } else if (key.hero == Seat::SB) {
                size = open * (cash ? 5.0 : (mtt40 ? 3.2 : 2.75));
            } else {
                // A cash seat without an entry opens to 2.0, so a raise over it from outside the
                // blinds is 2.0 * 3.25 = 6.5.
                size = open * (cash ? 3.25 : 2.3);
            }
            break;
        }
        case Stage::Face3Bet: {
            const Seat villain = key.villain.value();
            // The raise the hero faces was the villain's answer to the hero's open, hence the
            // swapped seats. At Mtt40 an open to 2.2 raised by the small blind gives 7.04, rounded
            // to 7.0, and the hero then makes it 7.0 * 2.3 = 16.1, rounded to 16.0.
            const double threeBet = raiseSize(s, DecisionKey{villain, Stage::FaceRFI, key.hero});
            // Against a blind, any hero but the small blind acts later after the flop. This only
            // changes the cash multiplier: a 3-bet to 10.0 from the small blind is raised to 22.0,
            // one to 6.5 from another seat to 19.0.
            const bool inPosition = (villain == Seat::SB || villain == Seat::BB) && key.hero != Seat::SB;
            size = threeBet * (cash ? (inPosition ? 2.2 : 2.9) : (mtt40 ? 2.3 : 2.2));
            break;
        }
        case Stage::Face4Bet: {
            const Seat villain = key.villain.value();
            const double fourBet = raiseSize(s, DecisionKey{villain, Stage::Face3Bet, key.hero});
            // In tournaments the raise over a 4-bet is all-in, so only cash uses the 4-bet size
            // computed above.
            size = cash ? fourBet * 1.6 : stack;
            break;
        }
        case Stage::Face5Bet:
        case Stage::FaceAllin:
            throw std::invalid_argument("no raise size for this stage");
    }
    // The cap comes after the rounding, because rounding up could otherwise pass the stack.
    return std::min(stack, roundSize(size));
}

}  // namespace range_generator
