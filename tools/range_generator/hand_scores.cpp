/*
 * Ranks the hand classes by all-in equity from the equity table, shifted by small fixed bonuses
 * for suits, straights, aces and kings. The constructor works in a fixed order: equity against all
 * hands picks a tight calling range, and equity against that range gives the shove scores. Those
 * two results are stored, while the other rankings are computed on each call. The table is kept by
 * reference, so it must outlive this object.
 */
#include "hand_scores.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace range_generator {
namespace {

constexpr int kAce = 12;
constexpr int kKing = 11;
constexpr int kFive = 3;

// A window starting at -1 is the ace-low straight: the range test covers ranks 0 to 3, deuce to
// five, and the second test adds the ace.
bool rankInWindow(int rank, int windowLow) {
    return (rank >= windowLow && rank <= windowLow + 4) || (rank == kAce && windowLow == -1);
}

}  // namespace

HandScores::HandScores(const EquityTable& table) : table_(table) {
    equityVsRandom_ = equityVs(filledClassValues(1.0));
    // The callers are the best 12 % of hands by equity against a random hand, about 159 of 1326
    // combos.
    const ClassValues jamCallers = topRange(equityVsRandom_, 0.12);
    const ClassValues equityVsCallers = equityVs(jamCallers);
    const auto& classes = allHandClasses();
    for (int c = 0; c < kClassCount; ++c) {
        const HandClass& hand = classes[static_cast<std::size_t>(c)];
        // Pairs and offsuit aces want their equity now; suited hands would rather see a flop.
        double bonus = hand.high == kAce ? 0.015 : 0.0;
        // The bonuses add up: AA gets 0.035, AKo 0.015, AKs 0, and a suited hand without an ace
        // loses 0.015.
        bonus += hand.isPair() ? 0.02 : (hand.suited ? -0.015 : 0.0);
        jamScore_[static_cast<std::size_t>(c)] = equityVsCallers[static_cast<std::size_t>(c)] + bonus;
    }
}

ClassValues HandScores::equityVs(const ClassValues& range) const {
    ClassValues equity{};
    for (int c = 0; c < kClassCount; ++c) {
        equity[static_cast<std::size_t>(c)] = table_.equityVs(c, range);
    }
    return equity;
}

ClassValues HandScores::topRange(const ClassValues& score, double width) {
    std::vector<int> order(kClassCount);
    std::iota(order.begin(), order.end(), 0);
    // The stable sort leaves equal scores in grid order, so ties resolve the same way on every
    // run.
    std::stable_sort(order.begin(), order.end(), [&score](int a, int b) {
        return score[static_cast<std::size_t>(a)] > score[static_cast<std::size_t>(b)];
    });
    ClassValues range{};
    double left = width * natives::kHandCount;
    for (const int c : order) {
        const double combos = allHandClasses()[static_cast<std::size_t>(c)].comboCount();
        // With 3 combos left, a pair with 6 gets 0.5 and every later class 0.
        const double taken = std::clamp(left / combos, 0.0, 1.0);
        range[static_cast<std::size_t>(c)] = taken;
        left -= taken * combos;
    }
    return range;
}

int HandScores::straightWindows(const HandClass& handClass) {
    if (handClass.isPair()) {
        return 0;
    }
    int windows = 0;
    // The ten windows run from ace-low to ten-to-ace. JT lies in four of them, AK in one, and 72
    // in none.
    for (int low = -1; low <= 8; ++low) {
        if (rankInWindow(handClass.high, low) && rankInWindow(handClass.low, low)) {
            ++windows;
        }
    }
    return windows;
}

ClassValues HandScores::realization(double weight) const {
    ClassValues factor{};
    const auto& classes = allHandClasses();
    for (int c = 0; c < kClassCount; ++c) {
        const HandClass& hand = classes[static_cast<std::size_t>(c)];
        double change = 0.025 * straightWindows(hand);
        if (hand.isPair()) {
            change += 0.04;
        } else if (hand.suited) {
            change += 0.10;
        } else {
            const int kTen = 8;
            // The kicker penalty grows from 0 at a ten to 0.06 at a deuce. At weight 1, 72o gets 1
            // - 0.14 = 0.86, while JTs gets 1 + 0.10 + 0.10 = 1.20.
            change -= 0.08 + 0.06 * std::clamp(static_cast<double>(kTen - hand.low) / kTen, 0.0, 1.0);
        }
        factor[static_cast<std::size_t>(c)] = 1.0 + weight * change;
    }
    return factor;
}

ClassValues HandScores::bluffScore(const ClassValues& equityVsVillain) const {
    ClassValues score{};
    const auto& classes = allHandClasses();
    for (int c = 0; c < kClassCount; ++c) {
        const HandClass& hand = classes[static_cast<std::size_t>(c)];
        double points = 0.15 * equityVsVillain[static_cast<std::size_t>(c)] + 0.006 * straightWindows(hand);
        if (hand.suited) {
            points += 0.06;
        }
        if (hand.high == kAce && !hand.isPair()) {
            // Before equity is added, A5s scores 0.006 + 0.06 + 0.04 + 0.02 = 0.126, ahead of AKs
            // at 0.106 and JTs at 0.084.
            points += 0.04 + (hand.low <= kFive ? 0.02 : 0.0);
        } else if (hand.high == kKing && !hand.isPair()) {
            points += 0.015;
        }
        score[static_cast<std::size_t>(c)] = points;
    }
    return score;
}

}  // namespace range_generator
