#include "range_targets.h"

#include <map>

namespace range_generator {
namespace {

// First-in raise share by seat (all seats but the small blind).
double openRaise(const TableSetting& s, Seat seat) {
    static const std::map<Seat, double> cash6 = {
        {Seat::UTG, 0.17}, {Seat::HJ, 0.21}, {Seat::CO, 0.28}, {Seat::BU, 0.44}};
    static const std::map<Seat, double> cash9 = {{Seat::UTG, 0.11}, {Seat::UTG1, 0.125}, {Seat::UTG2, 0.14},
                                                 {Seat::LJ, 0.17},  {Seat::HJ, 0.205},   {Seat::CO, 0.27},
                                                 {Seat::BU, 0.43}};
    static const std::map<Seat, double> mtt40x6 = {
        {Seat::UTG, 0.19}, {Seat::HJ, 0.23}, {Seat::CO, 0.30}, {Seat::BU, 0.48}};
    static const std::map<Seat, double> mtt40x9 = {{Seat::UTG, 0.14}, {Seat::UTG1, 0.15}, {Seat::UTG2, 0.17},
                                                   {Seat::LJ, 0.195}, {Seat::HJ, 0.23},   {Seat::CO, 0.29},
                                                   {Seat::BU, 0.46}};
    static const std::map<Seat, double> mtt20x9 = {{Seat::UTG, 0.12}, {Seat::UTG1, 0.13}, {Seat::UTG2, 0.145},
                                                   {Seat::LJ, 0.165}, {Seat::HJ, 0.19},   {Seat::CO, 0.22},
                                                   {Seat::BU, 0.30}};
    switch (s.depth) {
        case Depth::Cash100:
            return (s.players == 6 ? cash6 : cash9).at(seat);
        case Depth::Mtt40:
            return (s.players == 6 ? mtt40x6 : mtt40x9).at(seat);
        case Depth::Mtt20:
            return mtt20x9.at(seat);
    }
    return 0.0;
}

double openShove(const TableSetting& s, Seat seat) {
    if (s.depth != Depth::Mtt20) {
        return 0.0;
    }
    switch (seat) {
        case Seat::HJ:
            return 0.01;
        case Seat::CO:
            return 0.03;
        case Seat::BU:
            return 0.08;
        default:
            return 0.0;
    }
}

// Flatting share of the opener's range for a seat that is not a blind: the later the seat, the fewer
// players can squeeze behind it and the more it can call in position.
double coldCallFactor(Depth depth, Seat hero) {
    const bool shallow = depth == Depth::Mtt20;
    switch (hero) {
        case Seat::BU:
            return shallow ? 0.25 : 0.35;
        case Seat::CO:
            return shallow ? 0.10 : 0.15;
        case Seat::HJ:
            return shallow ? 0.07 : 0.10;
        case Seat::LJ:
            return shallow ? 0.06 : 0.08;
        case Seat::UTG2:
            return shallow ? 0.05 : 0.06;
        default:
            return shallow ? 0.04 : 0.05;
    }
}

}  // namespace

double playabilityWeight(Depth depth) {
    switch (depth) {
        case Depth::Cash100:
            return 1.0;
        case Depth::Mtt40:
            return 0.6;
        case Depth::Mtt20:
            return 0.3;
    }
    return 1.0;
}

OpenTargets openTargets(const TableSetting& s, Seat seat) {
    if (seat != Seat::SB) {
        return {.raise = openRaise(s, seat), .allin = openShove(s, seat)};
    }
    switch (s.depth) {
        case Depth::Cash100:
            return {.raise = 0.16, .limp = 0.30, .trapTop = 0.04, .trapShare = 0.15, .raiseBluff = 0.06};
        case Depth::Mtt40:
            return {.raise = 0.14, .limp = 0.44, .trapTop = 0.05, .trapShare = 0.25, .raiseBluff = 0.04};
        case Depth::Mtt20:
            return {.raise = 0.05, .allin = 0.22, .limp = 0.36, .trapTop = 0.05, .trapShare = 0.35};
    }
    return {};
}

FirstResponseTargets facingOpenTargets(const TableSetting& s, Seat hero, Seat opener, double w) {
    FirstResponseTargets t;
    const bool vsSmallBlind = opener == Seat::SB;
    switch (s.depth) {
        case Depth::Cash100:
            if (hero == Seat::BB) {
                t.valueRaise = 0.11 * w + 0.012;
                t.bluffRaise = 0.8 * t.valueRaise;
                t.call = 0.85 * w + 0.06 + (vsSmallBlind ? 0.04 : 0.0);
                t.callPlayability = 0.8;
            } else if (hero == Seat::SB) {
                t.valueRaise = 0.15 * w + 0.008;
                t.bluffRaise = 0.7 * t.valueRaise;
                t.call = 0.04 * w;
                t.callPlayability = 0.7;
            } else {
                t.valueRaise = 0.14 * w + 0.008;
                t.bluffRaise = (hero == Seat::BU ? 0.8 : 0.6) * t.valueRaise;
                t.call = coldCallFactor(s.depth, hero) * w;
            }
            break;
        case Depth::Mtt40:
            if (hero == Seat::BB) {
                t.valueRaise = 0.06 * w + 0.008;
                t.allin = 0.06 * w + 0.008;
                t.bluffRaise = 0.6 * t.valueRaise;
                t.call = 1.0 * w + 0.12 + (vsSmallBlind ? 0.04 : 0.0);
                t.callPlayability = 0.8;
            } else if (hero == Seat::SB) {
                t.valueRaise = 0.07 * w + 0.005;
                t.allin = 0.10 * w + 0.010;
                t.bluffRaise = 0.6 * t.valueRaise;
                t.call = 0.08 * w;
                t.callPlayability = 0.7;
            } else {
                t.valueRaise = 0.07 * w + 0.004;
                t.allin = 0.06 * w + 0.004;
                t.bluffRaise = 0.5 * t.valueRaise;
                t.call = coldCallFactor(s.depth, hero) * w;
            }
            break;
        case Depth::Mtt20:
            t.trapTop = 0.015;
            t.trapShare = 0.3;
            if (hero == Seat::BB) {
                t.allin = 0.20 * w + 0.020;
                t.call = 1.1 * w + 0.14 + (vsSmallBlind ? 0.04 : 0.0);
                t.callPlayability = 0.8;
            } else if (hero == Seat::SB) {
                t.allin = 0.30 * w + 0.020;
                t.call = 0.10 * w;
                t.callPlayability = 0.7;
            } else {
                t.allin = 0.25 * w + 0.015;
                t.call = coldCallFactor(s.depth, hero) * w;
            }
            break;
    }
    return t;
}

FirstResponseTargets facingLimpTargets(const TableSetting& s) {
    // The big blind closes the action: every hand it does not raise checks (its "call").
    switch (s.depth) {
        case Depth::Cash100:
            return {.valueRaise = 0.28, .bluffRaise = 0.07, .call = 1.0, .callPlayability = 0.8};
        case Depth::Mtt40:
            return {.valueRaise = 0.22, .bluffRaise = 0.05, .call = 1.0, .callPlayability = 0.8};
        case Depth::Mtt20:
            return {
                .valueRaise = 0.12, .allin = 0.10, .bluffRaise = 0.03, .call = 1.0, .callPlayability = 0.8};
    }
    return {};
}

ReraiseResponseTargets facing3BetTargets(const TableSetting& s, bool inPosition) {
    switch (s.depth) {
        case Depth::Cash100:
            return inPosition
                       ? ReraiseResponseTargets{.valueRaise = 0.09,
                                                .bluffRaise = 0.045,
                                                .call = 0.30,
                                                .callPlayability = 0.6}
                       : ReraiseResponseTargets{
                             .valueRaise = 0.08, .bluffRaise = 0.04, .call = 0.23, .callPlayability = 0.4};
        case Depth::Mtt40:
            return {.trapTop = 0.03,
                    .trapShare = 0.4,
                    .valueAllin = 0.12,
                    .bluffRaise = 0.02,
                    .bluffAllin = 0.03,
                    .call = inPosition ? 0.24 : 0.16,
                    .callPlayability = inPosition ? 0.4 : 0.25};
        case Depth::Mtt20:
            break;  // committed: decided by the price
    }
    return {};
}

ReraiseResponseTargets facing4BetTargets(const TableSetting& s, bool inPosition) {
    if (s.depth != Depth::Cash100) {
        return {};  // committed: decided by the price
    }
    // Calling a 4-bet of about a fifth of the stack leaves little behind: the hand goes on when its equity
    // against the 4-bet range pays for it, moves in when clearly ahead, and a few blockers move in as bluffs.
    return {.continueEquity = inPosition ? 0.36 : 0.38, .allinEquity = 0.44, .bluffAllin = 0.08};
}

ReraiseResponseTargets facingIsolationTargets(const TableSetting& s) {
    switch (s.depth) {
        case Depth::Cash100:
            return {.valueRaise = 0.04, .bluffRaise = 0.02, .call = 0.50, .callPlayability = 0.7};
        case Depth::Mtt40:
            return {
                .trapTop = 0.03, .trapShare = 0.5, .valueAllin = 0.10, .call = 0.40, .callPlayability = 0.7};
        case Depth::Mtt20:
            return {.valueAllin = 0.22, .call = 0.25, .callPlayability = 0.7};
    }
    return {};
}

bool isCommitted(const TableSetting& s, Stage stage) {
    switch (s.depth) {
        case Depth::Cash100:
            return false;
        case Depth::Mtt40:
            return stage == Stage::Face4Bet;
        case Depth::Mtt20:
            return stage == Stage::Face3Bet || stage == Stage::Face4Bet;
    }
    return false;
}

double allinRiskPremium(const TableSetting& s) {
    return s.isTournament() ? 0.03 : 0.0;
}

}  // namespace range_generator
