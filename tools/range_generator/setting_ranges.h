#pragma once

// Builds every shipped decision point of one table setting: who opens with what, how every seat answers
// every earlier opener, how openers answer 3-bets, 3-bettors answer 4-bets, and how hands answer a shove
// where the stacks make shoves common.
//
// Each range file holds the mix of a class given that it reached the decision; the ranges of the earlier
// decisions on the line decide which classes reach it (and are listed), and their absolute weights are
// what the opponents' equities are computed against.

#include <map>
#include <optional>
#include <vector>

#include "hand_scores.h"
#include "range_allocator.h"
#include "range_targets.h"
#include "table_setting.h"

namespace range_generator {

struct DecisionPoint {
    DecisionKey key;
    Strategy strategy;  // mixes in 5 % steps
    ClassValues reach;  // share of each class that gets to the decision on its line
};

class SettingRanges {
  public:
    SettingRanges(TableSetting setting, const HandScores& scores);

    // Every decision point with at least one class that does not always fold, in file-name order.
    std::vector<DecisionPoint> build();

  private:
    const DecisionPoint& rfi(Seat seat);
    const DecisionPoint& facingOpen(Seat hero, Seat opener);
    const DecisionPoint& facingLimp();
    const DecisionPoint& facingIsolation();
    const DecisionPoint& facing3Bet(Seat opener, Seat threeBettor);
    const DecisionPoint& facing4Bet(Seat threeBettor, Seat opener);
    std::optional<DecisionPoint> openerFacingShove(Seat opener, Seat shover);
    std::optional<DecisionPoint> laterSeatFacingShove(Seat hero, Seat shover);

    const DecisionPoint& store(const DecisionKey& key, const Strategy& strategy, const ClassValues& reach);
    const DecisionPoint* find(const DecisionKey& key) const;

    // Answer to a re-raise: by targets, or shove-or-fold by the price once the re-raise commits the stack.
    Strategy answerReraise(const DecisionKey& key, const ClassValues& reach, const ClassValues& villainRange,
                           double invested, const ReraiseResponseTargets& targets);
    Strategy callByPrice(const ClassValues& reach, const ClassValues& villainRange, double invested,
                         Seat hero, Seat villain, Action action) const;

    // Blinds of the other seats and the antes: money in the pot that neither player put in.
    double deadMoney(Seat a, Seat b) const;
    double postedBlind(Seat seat) const;
    double size(Seat hero, Stage stage, std::optional<Seat> villain) const;

    TableSetting setting_;
    const HandScores& scores_;
    ClassValues defendRange_;
    ClassValues openScore_;
    std::map<DecisionKey, DecisionPoint> points_;
};

// The range a raiser holds when making the raise: the raise share, or, where the raise is (nearly)
// never made, raise and shove together.
ClassValues aggressiveRange(const Strategy& strategy);

}  // namespace range_generator
