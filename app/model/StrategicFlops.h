#pragma once

// The flop sets a presolve build solves. A flop is written as three two-character cards, highest rank
// first ("AsKhQs"); that text also names its files in the cache.

#include <QList>
#include <QString>
#include <QStringList>

#include "model/poker_card.h"

// The sets a build can choose from.
enum class FlopSet { Subset184, Full1755 };

// Every flop up to a renaming of suits, exactly once: 1755 flops, generated. The deck is walked in the
// order clubs, diamonds, hearts, spades and two to ace within a suit; three-card combinations come in
// lexicographic order of their deck positions; a combination with exactly two cards of one suit is
// skipped unless that suit is clubs; a combination equal under some renaming of suits to one kept before
// is skipped. Cards are written highest rank first, equal ranks in the order clubs, diamonds, hearts,
// spades. Starts 4c3c2c, 5c3c2c, 6c3c2c; ends AhKcKd, AdAhKc, AcAdAh.
const QStringList& allStrategicFlops();

// The 184 representative flops, in their fixed order (no two alike under a renaming of suits).
const QStringList& subsetStrategicFlops();

// The flops of a set.
const QStringList& strategicFlops(FlopSet set);

// The same flop under every renaming of suits gives the same key; different flops give different keys.
QString suitIsomorphismKey(const QList<CardItem>& cards);

// Every flop of a deck: 52 choose 3.
inline constexpr int kFlopCount = 22100;

// How many of the 22,100 flops this one stands for: the different flops (sets of three cards) that the 24
// renamings of the suits make of it. 24 for a rainbow flop of three ranks, 12 for a two-tone one or a paired
// one, 4 for a monotone flop or trips. Over the 1755 flops the counts add up to 22,100.
int suitRenamingCount(const QList<CardItem>& cards);
