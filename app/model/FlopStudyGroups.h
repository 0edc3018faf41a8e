#pragma once

// The groups a flop belongs to in a report over many flops: the texture classes of FlopBoard and the groups
// players study flops by. Each dimension puts every flop into exactly one group:
//
// - High card: "A", "K", "Q", "J", "T" by the highest rank, "9 and lower" for the rest.
// - Pairing: "Unpaired" (three ranks), "Paired" (two), "Trips" (one) — FlopBoard's structure.
// - Suits: "Rainbow" (three suits), "Two-tone" (two), "Monotone" (one) — FlopBoard's texture.
// - Connectedness, first match wins:
//   "Straight possible": three different ranks inside one five-rank straight (ace high or low, A-2-3-4-5 to
//   T-J-Q-K-A), so that two hole cards make a straight on the flop;
//   "Open-ended": two hole cards make an open-ended straight draw with the flop, that is FlopBoard counts at
//   least one open-ended four-rank run (openEndStraightCount above 0);
//   "Disconnected": neither.
// - Rank, Family, Straight: FlopBoard's rank, rank families and straight count, by their names ("Axx", "AHL",
//   "TwoStraight").
// - Open-ended draws: FlopBoard's open-ended run count, "0" to "3".
// Before them all, the dimension "All" with the one group "All flops".

#include <QList>
#include <QString>
#include <QStringList>

#include "model/FlopBoard.h"

enum class Connectedness { StraightPossible, OpenEnded, Disconnected };

Connectedness flopConnectedness(const FlopBoard& board);

// A flop's group in one dimension; `order` sorts the groups of a dimension.
struct FlopGroup {
    QString dimension;
    QString group;
    int order = 0;
};

// The dimensions in the order the report lists them.
const QStringList& flopGroupDimensions();

// The flop's group in every dimension, in the order of flopGroupDimensions.
QList<FlopGroup> flopGroups(const FlopBoard& board);
