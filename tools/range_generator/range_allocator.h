#pragma once

// Turns hand rankings and target widths into action mixes.
//
// A decision is described by the share of each class that reaches it (its reach) and by tiers, taken in
// order: each tier ranks the classes by its own score and gives its action to the best classes until its
// target share of the reaching hands is used up. Around the edge of a tier the classes mix: a linear ramp
// over `band` lets the action fade out instead of stopping at one class, the way real strategies mix at
// their borders. Whatever no tier takes is folded.

#include <array>
#include <vector>

#include "hand_class.h"

namespace range_generator {

enum class Action { Raise, Call, Allin };

// Shares of one class, 0..1; fold is the rest.
struct Mix {
    double raise = 0.0;
    double call = 0.0;
    double allin = 0.0;

    double fold() const { return 1.0 - raise - call - allin; }
    double share(Action action) const;
    double& share(Action action);
    double continues() const { return raise + call + allin; }
};

using Strategy = std::array<Mix, kClassCount>;

struct Tier {
    Action action;
    ClassValues score;      // higher is taken first
    double target;          // share of the reaching hands (combo-weighted) the tier covers
    double band;            // width of the mixing ramp around the target, same unit
    double maxShare = 1.0;  // at most this share of each covered class takes the action
};

// `start` holds shares already given (the tiers then share out only what it leaves folded).
Strategy allocate(const ClassValues& reach, const std::vector<Tier>& tiers,
                  const Strategy& start = Strategy{});

// Calls (or shoves) where the class's equity beats the price: share 1 from required + band / 2 up, 0 from
// required - band / 2 down, linear in between.
Strategy continueByPrice(const ClassValues& reach, const ClassValues& equity, double requiredEquity,
                         double band, Action action);

// Every mix in steps of 1/steps (5 % for 20 steps), each class still adding up to exactly 1.
Strategy roundToSteps(const Strategy& strategy, int steps);

// The share of each class that takes the action (or any continuing action).
ClassValues actionShares(const Strategy& strategy, Action action);
ClassValues continueShares(const Strategy& strategy);

// Element-wise product: the absolute weight of a line of decisions.
ClassValues times(const ClassValues& a, const ClassValues& b);
ClassValues plus(const ClassValues& a, const ClassValues& b);

// Combo-weighted share of all 1326 hands that the weights cover.
double rangeWidth(const ClassValues& weights);

// Number of concrete hands the weights cover.
double comboCount(const ClassValues& weights);

}  // namespace range_generator
