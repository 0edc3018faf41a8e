#pragma once

// Hand-strength rankings built on the equity table: equity against a range, and the features that decide
// how well a hand plays after the flop (suitedness, straight potential) or as a bluff (blockers).

#include "equity_table.h"
#include "hand_class.h"

namespace range_generator {

class HandScores {
  public:
    explicit HandScores(const EquityTable& table);

    // Each class's all-in equity against the weighted range.
    ClassValues equityVs(const ClassValues& range) const;
    const ClassValues& equityVsRandom() const { return equityVsRandom_; }

    // The best `width` share of all hands by the score, the boundary class in part.
    static ClassValues topRange(const ClassValues& score, double width);

    // How much of its equity a hand realises after the flop, as a factor around 1: suited hands make
    // flushes and draws, connected ranks make straights, pairs make sets; offsuit hands realise less,
    // and offsuit hands with a weak kicker are dominated when they pair. `weight` scales the effect with
    // the stack depth: the deeper the stacks, the more of the hand is played after the flop.
    ClassValues realization(double weight) const;

    // Ranking of 3-bet and 4-bet bluffs: suited hands with an ace or king that blocks the strongest
    // hands and can still make the nuts, then suited connectors; a little raw equity breaks ties.
    ClassValues bluffScore(const ClassValues& equityVsVillain) const;

    // Ranking of shoves: equity when called by a tight range, plus the ace that makes the call rarer;
    // pairs, which gain little from seeing a flop, before suited hands, which gain much.
    const ClassValues& jamScore() const { return jamScore_; }

    // 5-rank straight windows (ace low counts) that contain both ranks of the class; 0 for a pair.
    static int straightWindows(const HandClass& handClass);

  private:
    const EquityTable& table_;
    ClassValues equityVsRandom_;
    ClassValues jamScore_;
};

}  // namespace range_generator
