#pragma once

// How wide each decision's ranges are: the target shares per seat and situation. docs/default-ranges.md
// states and justifies every number here; keep the two in step.

#include <optional>

#include "table_setting.h"

namespace range_generator {

// How much post-flop playability counts next to raw equity when hands are ranked (1 at 100 big blinds).
double playabilityWeight(Depth depth);

// First in: shares of all hands. Only the small blind limps (and traps: it limps a share of its very best
// hands, so that its limping range is not capped).
struct OpenTargets {
    double raise = 0.0;
    double allin = 0.0;
    double limp = 0.0;
    double trapTop = 0.0;     // the best hands that sometimes limp ...
    double trapShare = 0.0;   // ... this share of the time
    double raiseBluff = 0.0;  // small-blind raises below the limping range
};
OpenTargets openTargets(const TableSetting& setting, Seat seat);

// Facing one raise or a limp, before acting: shares of all hands.
struct FirstResponseTargets {
    double valueRaise = 0.0;
    double trapTop = 0.0;    // short stacks: the best hands raise small this share of the time ...
    double trapShare = 0.0;  // ... instead of shoving
    double allin = 0.0;
    double bluffRaise = 0.0;
    double call = 0.0;
    double callPlayability = 1.0;  // position: how much playability counts for calling
};
// `openerWidth` is the share of hands the opener raises.
FirstResponseTargets facingOpenTargets(const TableSetting& setting, Seat hero, Seat opener,
                                       double openerWidth);
FirstResponseTargets facingLimpTargets(const TableSetting& setting);

// Facing a re-raise after having put money in: shares of the hands that reach the decision.
struct ReraiseResponseTargets {
    // When set, the hands continue by equity instead of by share: those with at least this equity against
    // the raiser's range go on, and of them those with at least allinEquity move in, the rest call.
    std::optional<double> continueEquity = {};
    double allinEquity = 1.0;
    double trapTop = 0.0;
    double trapShare = 0.0;
    double valueRaise = 0.0;
    double valueAllin = 0.0;
    double bluffRaise = 0.0;
    double bluffAllin = 0.0;
    double call = 0.0;
    double callPlayability = 1.0;
};
// The opener facing a 3-bet; `inPosition` when the 3-bettor is a blind (and the opener is not).
ReraiseResponseTargets facing3BetTargets(const TableSetting& setting, bool inPosition);
// The 3-bettor facing a 4-bet.
ReraiseResponseTargets facing4BetTargets(const TableSetting& setting, bool inPosition);
// The small blind after limping, facing the big blind's raise.
ReraiseResponseTargets facingIsolationTargets(const TableSetting& setting);

// Whether a re-raise at this stage leaves so little behind that the answer is shove or fold, decided by
// the price (Face3Bet or Face4Bet).
bool isCommitted(const TableSetting& setting, Stage stage);

// Extra equity a tournament call of an all-in needs over the chip price: losing the stack costs more than
// doubling it gains.
double allinRiskPremium(const TableSetting& setting);

}  // namespace range_generator
