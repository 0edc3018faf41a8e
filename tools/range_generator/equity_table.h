#pragma once

// All-in preflop equity of every hand class against every other, estimated by Monte Carlo with fixed
// seeds. With the number of card-disjoint hand pairs of every two classes it gives the equity of a class
// against any weighted range, which is what the range builder ranks hands by.

#include <cstdint>
#include <vector>

#include "hand_class.h"

namespace range_generator {

class EquityTable {
  public:
    // samplesPerPair boards per pair of classes, spread over `threads` threads; the result does not
    // depend on the thread count.
    static EquityTable compute(int samplesPerPair, int threads, std::uint64_t seed);

    // Share of the pot class a wins against class b (ties count half).
    double equity(int a, int b) const { return equity_[index(a, b)]; }
    // Number of pairs of concrete hands of a and b that share no card.
    double disjointPairs(int a, int b) const { return pairs_[index(a, b)]; }

    // Equity of class a against a range: weights[b] is the share of class b's hands in the range. Hands
    // of the range that collide with a's cards drop out in proportion. 0.5 for an empty range.
    double equityVs(int a, const ClassValues& weights) const;

  private:
    static std::size_t index(int a, int b) { return static_cast<std::size_t>(a * kClassCount + b); }

    std::vector<double> equity_;
    std::vector<double> pairs_;
};

}  // namespace range_generator
