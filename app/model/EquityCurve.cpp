/*
 * Turns a seat's hands into a step curve of equity against the share of combos. One pass collects
 * hands and totals, then the sorted hands are laid end to end along x. Widths use combos, while
 * the average is weighted by reach.
 */
#include "model/EquityCurve.h"

#include <algorithm>
#include <vector>

EquityCurve equityCurveOf(const RangeDetails& details) {
    struct Hand {
        double combos;
        double reach;
        double eq;
    };
    std::vector<Hand> hands;
    double combos = 0;
    double reach = 0;
    double weightedEq = 0;
    for (const auto& [pair, detail] : details) {
        for (const CardPairActionDetail& hand : detail.cardItems) {
            // Hands without combos have no width and are left out of the average too.
            if (hand.combos <= 0) {
                continue;
            }
            hands.push_back({hand.combos, hand.reach, hand.eq});
            combos += hand.combos;
            reach += hand.reach;
            weightedEq += hand.reach * hand.eq;
        }
    }
    EquityCurve curve;
    if (combos <= 0) {
        return curve;
    }
    std::stable_sort(hands.begin(), hands.end(), [](const Hand& a, const Hand& b) { return a.eq > b.eq; });
    curve.points.reserve(static_cast<qsizetype>(2 * hands.size()));
    double start = 0;
    for (const Hand& hand : hands) {
        // With combos 6 and 2, the first hand spans 0 to 0.75 and the second 0.75 to 1.
        const double end = start + hand.combos / combos;
        curve.points.append(QPointF(start, hand.eq));
        curve.points.append(QPointF(end, hand.eq));
        start = end;
    }
    curve.average = reach > 0 ? weightedEq / reach : 0.0;
    return curve;
}
