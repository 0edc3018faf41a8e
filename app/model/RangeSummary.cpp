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

double frequencyOf(const CardPairActionDetail& hand, const QString& action) {
    const double* frequency = hand.strategy.find(action);
    return frequency != nullptr ? *frequency : 0.0;
}

// Sums for one group of hands: reach, reach-weighted equity, and reach per action.
struct GroupSums {
    double reach = 0;
    double eq = 0;
    QList<double> actionReach;

    void add(const CardPairActionDetail& hand, const QStringList& actions) {
        reach += hand.reach;
        eq += hand.reach * hand.eq;
        actionReach.resize(actions.size());
        for (qsizetype j = 0; j < actions.size(); ++j) {
            actionReach[j] += hand.reach * frequencyOf(hand, actions[j]);
        }
    }
};

}  // namespace

RangeSummary summarizeRange(const RangeDetails& details, const QStringList& actions, double pot) {
    RangeSummary summary;
    QList<double> actionReach(actions.size());
    QList<double> actionEv(actions.size());
    double eqSum = 0;
    double evSum = 0;
    forEachHand(details, [&](const CardPairActionDetail& hand) {
        summary.combos += hand.reach;
        eqSum += hand.reach * hand.eq;
        evSum += hand.reach * hand.ev;
        for (qsizetype j = 0; j < actions.size(); ++j) {
            const double reach = hand.reach * frequencyOf(hand, actions[j]);
            actionReach[j] += reach;
            actionEv[j] += reach * hand.ev;
        }
    });
    if (summary.combos > 0) {
        summary.eq = eqSum / summary.combos;
        summary.ev = evSum / summary.combos;
        summary.eqr = pot > 0 && summary.eq > 0 ? summary.ev / (pot * summary.eq) : 0.0;
    }
    for (qsizetype j = 0; j < actions.size(); ++j) {
        ActionShareRow row;
        row.action = actions[j];
        row.combos = actionReach[j];
        row.share = summary.combos > 0 ? actionReach[j] / summary.combos : 0.0;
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
        const HandCategories categories = classifyHand(hand.cardFreq.cardPair, board);
        total += hand.reach;
        made[categories.made].add(hand, actions);
        for (DrawCategory draw : categories.draws) {
            draws[draw].add(hand, actions);
        }
    });
    QList<CategoryRow> rows;
    const auto append = [&](auto category, const GroupSums& sums) {
        if (sums.reach <= 0) {
            return;
        }
        CategoryRow row;
        row.category = category;
        row.combos = sums.reach;
        row.share = total > 0 ? sums.reach / total : 0.0;
        row.eq = sums.eq / sums.reach;
        for (double reach : sums.actionReach) {
            row.mix.append(reach / sums.reach);
        }
        rows.append(row);
    };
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
