/*
 * Condenses a seat's per-hand solver details into figures, once for the range as a whole and once
 * per hand category. Both entry points walk the hands through the same visitor and only add up
 * weighted sums; the divisions come at the end, each behind a check for a zero weight. Two weights
 * run side by side: combos for shares and mixes, reach for EV and EQ. Per-action lists are indexed
 * like the `actions` argument, so its order carries through to the results.
 */
#include "model/RangeSummary.h"

#include <map>

namespace {

template <typename Visit>
void forEachHand(const RangeDetails& details, Visit visit) {
    for (const auto& [cardPair, detail] : details) {
        for (const CardPairActionDetail& hand : detail.cardItems) {
            visit(hand);
        }
    }
}

// An action missing from the hand's strategy counts as never taken, so callers can pass the node's
// full action list for each hand.
double frequencyOf(const CardPairActionDetail& hand, const QString& action) {
    const double* frequency = hand.strategy.find(action);
    return frequency != nullptr ? *frequency : 0.0;
}

// Sums for one group of hands: combos, the averaging weight and weighted equity, and combos per action.
struct GroupSums {
    double combos = 0;
    double reach = 0;
    double eq = 0;
    QList<double> actionCombos;

    void add(const CardPairActionDetail& hand, const QStringList& actions) {
        combos += hand.combos;
        reach += hand.reach;
        eq += hand.reach * hand.eq;
        // The first hand sizes the list with zeros; later calls with the same actions leave the
        // sums untouched. One group must therefore always be fed the same action list.
        actionCombos.resize(actions.size());
        for (qsizetype j = 0; j < actions.size(); ++j) {
            actionCombos[j] += hand.combos * frequencyOf(hand, actions[j]);
        }
    }
};

}  // namespace

RangeSummary summarizeRange(const RangeDetails& details, const QStringList& actions, double pot) {
    RangeSummary summary;
    QList<double> actionCombos(actions.size());
    QList<double> actionReach(actions.size());
    QList<double> actionEv(actions.size());
    double reachSum = 0;
    double eqSum = 0;
    double evSum = 0;
    forEachHand(details, [&](const CardPairActionDetail& hand) {
        summary.combos += hand.combos;
        reachSum += hand.reach;
        eqSum += hand.reach * hand.eq;
        evSum += hand.reach * hand.ev;
        for (qsizetype j = 0; j < actions.size(); ++j) {
            const double frequency = frequencyOf(hand, actions[j]);
            actionCombos[j] += hand.combos * frequency;
            actionReach[j] += hand.reach * frequency;
            // What the hand wins taking this action; its overall EV where the solver gave no action EVs.
            const double* ev = hand.actionEv.find(actions[j]);
            // Weighted by reach times frequency, so a hand that rarely takes the action barely
            // moves its average. Two hands of reach 1, one taking it 0.25 of the time at EV 4 and
            // one 0.75 at EV 2, give (1 + 1.5) / 1 = 2.5.
            actionEv[j] += hand.reach * frequency * (ev != nullptr ? *ev : hand.ev);
        }
    });
    // With no reach at all, eq, ev and eqr keep their default of 0 instead of becoming NaN.
    if (reachSum > 0) {
        summary.eq = eqSum / reachSum;
        summary.ev = evSum / reachSum;
        // An EV of 3 in a pot of 10 with an equity of 0.5 gives 3 / 5 = 0.6.
        summary.eqr = pot > 0 && summary.eq > 0 ? summary.ev / (pot * summary.eq) : 0.0;
    }
    for (qsizetype j = 0; j < actions.size(); ++j) {
        ActionShareRow row;
        row.action = actions[j];
        row.combos = actionCombos[j];
        row.share = summary.combos > 0 ? actionCombos[j] / summary.combos : 0.0;
        row.ev = actionReach[j] > 0 ? actionEv[j] / actionReach[j] : 0.0;
        summary.actions.append(row);
    }
    return summary;
}

QList<CategoryRow> categorizeRange(const RangeDetails& details, const QStringList& actions,
                                   const QList<CardItem>& board) {
    std::map<MadeCategory, GroupSums> made;
    std::map<DrawCategory, GroupSums> draws;
    double total = 0;
    forEachHand(details, [&](const CardPairActionDetail& hand) {
        const CardPair& cards = hand.cardFreq.cardPair;
        // Details read before the board changed (a new flop typed while the last solve is still shown) may
        // hold hands that share a card with it: no such hand can be held on this board.
        if (board.contains(cards.first) || board.contains(cards.second)) {
            return;
        }
        const HandCategories categories = classifyHand(cards, board);
        // Counted once per hand, after the board check, so the shares are of the hands that can be
        // held on this board.
        total += hand.combos;
        made[categories.made].add(hand, actions);
        // A hand with a draw is added here on top of its made category, so the shares of all rows
        // together can exceed 1.
        for (DrawCategory draw : categories.draws) {
            draws[draw].add(hand, actions);
        }
    });
    QList<CategoryRow> rows;
    const auto append = [&](auto category, const GroupSums& sums) {
        // Besides hiding empty categories, this keeps the mix below from dividing by zero.
        if (sums.combos <= 0) {
            return;
        }
        CategoryRow row;
        row.category = category;
        row.combos = sums.combos;
        row.share = total > 0 ? sums.combos / total : 0.0;
        row.eq = sums.reach > 0 ? sums.eq / sums.reach : 0.0;
        for (double combos : sums.actionCombos) {
            row.mix.append(combos / sums.combos);
        }
        rows.append(row);
    };
    // The row order comes from the category lists, not from the maps, and find() avoids creating
    // entries for categories that no hand fell into.
    for (MadeCategory category : kMadeCategories) {
        if (const auto found = made.find(category); found != made.end()) {
            append(category, found->second);
        }
    }
    for (DrawCategory category : kDrawCategories) {
        if (const auto found = draws.find(category); found != draws.end()) {
            append(category, found->second);
        }
    }
    return rows;
}
