// Small spots shared by the engine tests: quick to solve, yet with every
// kind of node (bets, raises, all-ins, folds, showdowns, dealt cards).
#pragma once

#include <string>

#include "natives/solver.h"

namespace natives::test {

// A turn spot whose board leaves clubs, diamonds and spades interchangeable.
inline SolveConfig smallTurnSpot() {
    SolveConfig config;
    config.board = "QhJh2h8h";
    config.oopRange = "AA,KK:0.5,AK,KQs,T9s:0.75,76s";
    config.ipRange = "JJ,TT,AQ:0.5,KJs,98s,A5s:0.25";
    config.tree.startingPot = 10;
    config.tree.effectiveStack = 25;
    for (auto& street : config.tree.sizes) {
        for (auto& player : street) player = StreetSizes{"50%", ""};
    }
    config.targetExploitability = 0.01;
    config.maxIterations = 200;
    return config;
}

// A river with a polarized bettor in position (3 sets of kings, 4 ten-nine suited air hands) against 6
// bluff catchers (queens) that can only check; the bettor's one size is the stack, so the bet is `stack`
// into a pot of 10.
inline SolveConfig polarizedRiverSpot(int stack) {
    SolveConfig config;
    config.board = "AcKd8h6s2c";
    config.oopRange = "QQ";     // 6 bluff catchers: beat T9 high, lose to a set of kings
    config.ipRange = "KK,T9s";  // 3 sets and 4 air hands
    config.tree.startingPot = 10;
    config.tree.effectiveStack = stack;
    config.tree.addAllin = false;
    config.tree.allinThreshold = 1.0;
    for (auto& street : config.tree.sizes) street[1].bet = std::to_string(stack * 10) + "%";
    config.targetExploitability = 0.0002;
    config.maxIterations = 5000;
    return config;
}

// A flop spot with narrow ranges and a short stack: a small tree on every turn and river card.
inline SolveConfig smallFlopSpot() {
    SolveConfig config;
    config.board = "Kh8d3c";
    config.oopRange = "AA,KQs,87s,55,A5s:0.5,T9o,JTs:0.75";
    config.ipRange = "QQ,JTs,K9s:0.5,33,76s,AKo,55";
    config.tree.startingPot = 10;
    config.tree.effectiveStack = 20;
    return config;
}

// A flop spot of some megabytes of storage that takes many iterations to solve.
inline SolveConfig mediumFlopSpot() {
    SolveConfig config;
    config.board = "Td9d4c";
    config.oopRange = "AA,KK,QQ,JJ,TT,99,AK,AQ,KQ,QJs,JTs,T9s,98s,87s";
    config.ipRange = "88,77,66,55,44,33,22,A9s,A5s,K9s,QTs,JTs,T9s,98s,AJo,KJo";
    config.tree.startingPot = 10;
    config.tree.effectiveStack = 100;
    for (auto& street : config.tree.sizes) {
        for (auto& player : street) player = StreetSizes{"50%,100%", "100%"};
    }
    config.threads = 2;
    return config;
}

}  // namespace natives::test
