/*
 * Replays a line step by step, keeping each seat's total and the level a call has to match; the
 * pot is summed only after the last step.
 */
#include "model/PreflopPot.h"

#include <algorithm>

double PreflopChips::committedBy(TablePosition seat) const {
    const auto found = committed.find(seat);
    return found == committed.end() ? 0.0 : found->second;
}

double PreflopChips::behind(double tableDepth, TablePosition a, TablePosition b) const {
    return tableDepth - std::max(committedBy(a), committedBy(b));
}

PreflopChips chipsOfLine(const QList<PreflopStep>& steps, double tableDepth) {
    PreflopChips chips;
    chips.committed[TablePosition::SB] = std::min(kSmallBlind, tableDepth);
    chips.committed[TablePosition::BB] = std::min(kBigBlind, tableDepth);
    double level = chips.committed[TablePosition::BB];
    for (const PreflopStep& step : steps) {
        // Creates a zero entry for a seat not yet in the map, even when it folds.
        double& seat = chips.committed[step.seat];
        switch (step.action) {
            case PreflopActionType::Fold:
                break;
            case PreflopActionType::Call:
                // The outer max keeps a seat's total from ever shrinking.
                seat = std::max(seat, std::min(level, tableDepth));
                break;
            case PreflopActionType::Raise: {
                // At level 1, a raiseTo of 1 becomes 2; a raiseTo of 2.5 stands.
                const double to = step.raiseTo > level ? step.raiseTo : 2 * level;
                // With a depth of 10, a raise to 25 counts as 10.
                seat = std::max(seat, std::min(to, tableDepth));
                level = std::max(level, seat);
                break;
            }
            case PreflopActionType::Allin:
                seat = tableDepth;
                level = tableDepth;
                break;
        }
    }
    for (const auto& [seat, amount] : chips.committed) {
        chips.pot += amount;
    }
    return chips;
}
