/*
 * Builds action mixes for the hand classes and does arithmetic on per-class weights. Mixes come
 * from allocate, which fills ranked tiers up to a target, or from continueByPrice, which compares
 * equity with a price; both soften their edges with the same ramp. The mixes are conditional on
 * the class getting to the decision, so reach must be multiplied in with times to get absolute
 * weights. roundToSteps turns exact mixes into fixed fractions.
 */
#include "range_allocator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace range_generator {
namespace {

double combosOf(int c) {
    return allHandClasses()[static_cast<std::size_t>(c)].comboCount();
}

// Class numbers by descending score; equal scores keep grid order, so the order is fully determined.
std::vector<int> rankedClasses(const ClassValues& score) {
    std::vector<int> order(kClassCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&score](int a, int b) {
        return score[static_cast<std::size_t>(a)] > score[static_cast<std::size_t>(b)];
    });
    return order;
}

double ramp(double position, double target, double band) {
    if (band <= 0.0) {
        return position < target ? 1.0 : 0.0;
    }
    return std::clamp(0.5 + (target - position) / band, 0.0, 1.0);
}

}  // namespace

double Mix::share(Action action) const {
    switch (action) {
        case Action::Raise:
            return raise;
        case Action::Call:
            return call;
        case Action::Allin:
            return allin;
    }
    return 0.0;
}

double& Mix::share(Action action) {
    switch (action) {
        case Action::Raise:
            return raise;
        case Action::Call:
            return call;
        case Action::Allin:
            break;
    }
    return allin;
}

Strategy allocate(const ClassValues& reach, const std::vector<Tier>& tiers, const Strategy& start) {
    double reachingCombos = 0.0;
    for (int c = 0; c < kClassCount; ++c) {
        reachingCombos += combosOf(c) * reach[static_cast<std::size_t>(c)];
    }
    Strategy strategy = start;
    // With no hands arriving, the shares below would divide by zero, so the starting mixes are
    // returned unchanged.
    if (reachingCombos <= 0.0) {
        return strategy;
    }
    for (const Tier& tier : tiers) {
        // A zero target must be skipped, not ramped: the ramp is centred on the target, so the top
        // classes would still receive almost half their share.
        if (tier.target <= 0.0) {
            continue;
        }
        double position = 0.0;
        for (const int c : rankedClasses(tier.score)) {
            Mix& mix = strategy[static_cast<std::size_t>(c)];
            const double available = mix.fold();
            // The class's still unassigned hands as a fraction of all arriving hands. With full
            // reach everywhere, an untouched pair has 6 / 1326, about 0.0045. Classes used up by
            // earlier tiers have no mass and take no room in this one.
            const double mass = combosOf(c) * reach[static_cast<std::size_t>(c)] * available / reachingCombos;
            if (mass <= 0.0) {
                continue;
            }
            // The ramp is read at the middle of the class's mass, so a class lying across the
            // target is judged by its centre, not by either edge.
            const double taken =
                ramp(position + mass / 2.0, tier.target, tier.band) * std::min(available, tier.maxShare);
            mix.share(tier.action) += taken;
            // Position moves by the whole mass, even where maxShare holds the action back. A
            // target of 0.10 with maxShare 0.5 thus covers 10 % of the hands, but only about 5 %
            // take the action.
            position += mass;
        }
    }
    return strategy;
}

Strategy continueByPrice(const ClassValues& reach, const ClassValues& equity, double requiredEquity,
                         double band, Action action) {
    Strategy strategy{};
    for (int c = 0; c < kClassCount; ++c) {
        if (reach[static_cast<std::size_t>(c)] > 0.0) {
            // The price stands in the position slot and the equity in the target slot, so the
            // share rises with equity. At a price of 0.40 and band 0.10, equity 0.42 gives 0.7.
            strategy[static_cast<std::size_t>(c)].share(action) =
                ramp(requiredEquity, equity[static_cast<std::size_t>(c)], band);
        }
    }
    return strategy;
}

Strategy roundToSteps(const Strategy& strategy, int steps) {
    Strategy rounded{};
    for (int c = 0; c < kClassCount; ++c) {
        const Mix& mix = strategy[static_cast<std::size_t>(c)];
        // raise, call, all-in, fold
        const std::array<double, 4> exact = {mix.raise * steps, mix.call * steps, mix.allin * steps,
                                             std::max(0.0, mix.fold()) * steps};
        std::array<int, 4> units{};
        int used = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The tiny addition keeps a product that lands just under a whole number from losing a
            // full step.
            units[i] = static_cast<int>(std::floor(exact[i] + 1e-9));
            used += units[i];
        }
        // Largest remainders first; on equal remainders the earlier action wins.
        std::array<std::size_t, 4> order = {0, 1, 2, 3};
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return exact[a] - units[a] > exact[b] - units[b] + 1e-12;
        });
        // Hands out the steps lost by rounding down. At 20 steps, raise 0.33, call 0.33 and fold
        // 0.34 give 6, 6 and 6 units; the two missing go to fold, then raise, making 0.35, 0.30
        // and 0.35. Fold units are counted but not stored, since fold is what the others leave.
        for (std::size_t i = 0; used < steps; ++i, ++used) {
            ++units[order[i % 4]];
        }
        Mix& out = rounded[static_cast<std::size_t>(c)];
        out.raise = static_cast<double>(units[0]) / steps;
        out.call = static_cast<double>(units[1]) / steps;
        out.allin = static_cast<double>(units[2]) / steps;
    }
    return rounded;
}

ClassValues actionShares(const Strategy& strategy, Action action) {
    ClassValues shares{};
    for (int c = 0; c < kClassCount; ++c) {
        shares[static_cast<std::size_t>(c)] = strategy[static_cast<std::size_t>(c)].share(action);
    }
    return shares;
}

ClassValues continueShares(const Strategy& strategy) {
    ClassValues shares{};
    for (int c = 0; c < kClassCount; ++c) {
        shares[static_cast<std::size_t>(c)] = strategy[static_cast<std::size_t>(c)].continues();
    }
    return shares;
}

ClassValues times(const ClassValues& a, const ClassValues& b) {
    ClassValues result{};
    for (std::size_t c = 0; c < result.size(); ++c) {
        result[c] = a[c] * b[c];
    }
    return result;
}

ClassValues plus(const ClassValues& a, const ClassValues& b) {
    ClassValues result{};
    for (std::size_t c = 0; c < result.size(); ++c) {
        result[c] = a[c] + b[c];
    }
    return result;
}

// AA at weight 0.5 and AKs at 1 count as 3 + 4 = 7 combos.
double comboCount(const ClassValues& weights) {
    double combos = 0.0;
    for (int c = 0; c < kClassCount; ++c) {
        combos += combosOf(c) * weights[static_cast<std::size_t>(c)];
    }
    return combos;
}

double rangeWidth(const ClassValues& weights) {
    return comboCount(weights) / natives::kHandCount;
}

}  // namespace range_generator
