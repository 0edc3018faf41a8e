#pragma once

// The solution files the report tests read: coarse solves of a narrow spot, written by the engine the way a
// presolve writes them into a situation folder.

#include <QDir>
#include <QString>
#include <string>

#include "natives/solver.h"

inline constexpr int kChipsPerBigBlind = 10;
inline constexpr char kOopRange[] = "AA,KK,QQ,JJ,AK,AQs,KQs,JTs,T9s,65s";
inline constexpr char kIpRange[] = "TT,99,88,AQ,AJs,KJs,QJs,T9s,87s";

// A coarse solve of a narrow spot into "<flop>.bin": 6 big blinds in the pot (so that 33%, 50% and 75% bets
// are whole chips of their size), 20 behind.
inline void solveInto(const QString& folder, const std::string& flop, const std::string& rootSizes) {
    natives::SolveConfig c;
    c.board = flop;
    c.oopRange = kOopRange;
    c.ipRange = kIpRange;
    c.tree.startingPot = 6 * kChipsPerBigBlind;
    c.tree.effectiveStack = 20 * kChipsPerBigBlind;
    c.bigBlind = kChipsPerBigBlind;
    c.tree.sizes[0] = {natives::StreetSizes{rootSizes, "100%"}, natives::StreetSizes{"50%", "100%"}};
    // Later streets offer all-in only, which keeps the tree small.
    c.tree.sizes[1] = {natives::StreetSizes{"", ""}, natives::StreetSizes{"", ""}};
    c.tree.sizes[2] = {natives::StreetSizes{"", ""}, natives::StreetSizes{"", ""}};
    c.threads = 1;
    c.targetExploitability = 0.05;
    c.maxIterations = 30;
    c.destPath = QDir(folder).filePath(QString::fromStdString(flop) + ".bin").toStdString();
    natives::Solver solver(c);
    solver.run();
}
