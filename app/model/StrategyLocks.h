#pragma once

// Locked strategies of a solved spot as the page keeps them: each lock fixes the mix of hand classes (or the
// whole range) of the player to act at one node, addressed by its line from the root. Several locks of one
// line make up the library's single lock of that node: a later lock's classes take the mix it gives.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "bridge_definitions.h"
#include "model/RangeCardFrequency.h"
#include "model/poker_card.h"
#include "model/table_position.h"

struct StrategyLock {
    QList<int> line;        // action indices, and the card index at each chance step
    QString lineText;       // the node's line as the page names it
    TablePosition seat = TablePosition::BB;
    QStringList actions;    // the node's actions, as the library names them
    int pot = 0;            // the node's pot in chips, for the actions' labels
    QList<RangeCardPair> classes;  // empty: the whole range
    QList<double> mix;      // one frequency per action, summing to 1
    QList<CardPair> hands;  // single hands of the classes the lock keeps; empty: every hand of the classes

    bool operator==(const StrategyLock&) const = default;
};

// The root EV of each player of the spot, in big blinds, out of position first.
struct SeatEv {
    TablePosition seat = TablePosition::BB;
    double ev = 0;

    bool operator==(const SeatEv&) const = default;
};
using SeatEvs = QList<SeatEv>;

// The library's lock of one line from the page's locks of that line (in the order they were made): every hand
// of the seat's whole hand list that a lock covers (its single hands when it names them, else its classes)
// plays that lock's mix, the last lock winning. A
// single whole-range lock stays one mix for the range; none of the locks at the line gives none.
std::optional<NodeLock> composeLineLock(const QList<int>& line, const QList<StrategyLock>& locks,
                                        const QList<CardPair>& wholeHands);

// The mix of a lock being edited, in whole percent, one share per action. The first action takes what the
// others leave, so the shares always sum to 100.
class LockMix {
  public:
    LockMix() = default;
    // The shares from frequencies (0..1), rounded; the first action takes the rest.
    explicit LockMix(const QList<double>& frequencies);

    int size() const { return static_cast<int>(shares_.size()); }
    int share(int action) const { return shares_.value(action); }
    const QList<int>& shares() const { return shares_; }
    // Sets an action's share, at most what the actions other than the first leave; gives the share set.
    int setShare(int action, int percent);
    // The shares as frequencies summing to 1.
    QList<double> frequencies() const;

    bool operator==(const LockMix&) const = default;

  private:
    QList<int> shares_;
};

// "AA, KK, AKs" for up to `shown` classes, then "+N more"; the whole range without classes.
QString lockClassesText(const QList<RangeCardPair>& classes, int shown = 6);
// The hands a lock fixes: its single hands ("AhKh, AsKs") when it names them, its classes otherwise.
QString lockHandsText(const StrategyLock& lock, int shown = 6);
// "Check 20% · Bet 75% 80%" with each action as the page labels it.
QString lockMixText(const QStringList& actions, const QList<double>& mix,
                    const std::function<QString(const QString&)>& actionLabel);
// The same shares one action a line, leaving out the actions at 0 %: "Check 20%\nBet 75% 80%".
QString lockMixLines(const QStringList& actions, const QList<double>& mix,
                     const std::function<QString(const QString&)>& actionLabel);
