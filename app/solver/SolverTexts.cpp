// The text forms in which ranges, boards, sizes and actions travel between the program and the library.
#include <cmath>

#include "solver/Solver.h"
#include "solver/SolverError.h"

// Weight is the part of the hand not folded, whatever the mix of raise, call and all-in: fold 40
// gives (100 - 40) / 100 and the suffix ":0.60".
QString Solver::toRangeStr(const QList<RangeCardFrequency>& range) {
    QStringList items;
    for (const RangeCardFrequency& entry : range) {
        const double weight = (100 - entry.fold) / 100;
        // A hand folded in full is left out of the text altogether.
        if (weight <= 0) {
            continue;
        }
        // From 0.99 upwards the hand is written without a weight, so fold 0.5 reads the same as
        // fold 0.
        if (weight >= 0.99) {
            items.append(entry.cardPair.toString());
        } else {
            items.append(entry.cardPair.toString() + ":" + QString::number(weight, 'f', 2));
        }
    }
    return items.join(',');
}

QString Solver::toCardStr(const QList<CardItem>& cards) {
    QString text;
    for (const CardItem& card : cards) {
        text += card.toString();
    }
    return text;
}

QString Solver::toBetSizeStr(const QList<double>& sizes) {
    QStringList items;
    for (double size : sizes) {
        // Rounding matters because 0.29 * 100 falls just below 29 in floating point and truncation
        // would give "28%".
        items.append(QString::number(std::llround(size * 100)) + "%");
    }
    return items.join(',');
}

// Matches by prefix, colon included and case-sensitive. For bets, raises and all-ins the rest must
// parse as a number, but only the kind is returned, so "Bet:7" and "Bet:14" both give Bet.
BetAction Solver::string2BetAction(const QString& action) {
    struct Kind {
        const char* prefix;
        BetAction kind;
        bool hasAmount;
    };
    static const Kind kinds[] = {
        {"Fold:", BetAction::Fold, false},  {"Check:", BetAction::Check, false},
        {"Call:", BetAction::Call, false},  {"Bet:", BetAction::Bet, true},
        {"Raise:", BetAction::Raise, true}, {"Allin:", BetAction::Allin, true},
    };
    for (const Kind& kind : kinds) {
        const QLatin1String prefix(kind.prefix);
        if (!action.startsWith(prefix)) {
            continue;
        }
        if (kind.hasAmount) {
            bool isNumber = false;
            action.mid(prefix.size()).toDouble(&isNumber);
            if (!isNumber) {
                // Leaves the loop for the throw below, so "Bet:x" is refused like an unknown kind.
                break;
            }
        }
        return kind.kind;
    }
    throw SolverError(("invalid action str:" + action).toStdString());
}

CardBaseFrequency Solver::action2freq(const ActionStrategy& strategy) {
    // The third argument is fold: an empty strategy counts as 100 % fold.
    CardBaseFrequency frequency(0, 0, strategy.empty() ? 100 : 0, 0);
    for (const auto& [action, value] : strategy) {
        switch (string2BetAction(action)) {
            case BetAction::Fold:
                // Values add up, so several sizes of one kind share a field: Bet:7 at 0.25 and
                // Bet:14 at 0.5 give raise 75.
                frequency.fold += value * 100;
                break;
            case BetAction::Check:
            case BetAction::Call:
                frequency.call += value * 100;
                break;
            case BetAction::Bet:
            case BetAction::Raise:
                frequency.raise += value * 100;
                break;
            case BetAction::Allin:
                frequency.allin += value * 100;
                break;
        }
    }
    return frequency;
}
