/*
 * Averages the solver's summed values and shapes them into what a grid cell displays, with text
 * forms for logging. The main path is RangeActionDetail::fromSolver: it normalises a class's sums,
 * turns the strategy into percentages through Solver::action2freq and adds one item for each
 * single hand. Only the class figures are divided by the normalizer on that path; the hands'
 * figures pass through as they are. Normalising keeps the normalizer, so nothing marks a value as
 * already averaged, and a second call would divide it again.
 */
#include "solver/SolverValues.h"

#include "model/double_text.h"
#include "solver/Solver.h"

QString actionStrategyText(const ActionStrategy& strategy) {
    QStringList items;
    for (const auto& [action, value] : strategy) {
        items.append(action + ": " + doubleToShortestText(value));
    }
    return "{" + items.join(", ") + "}";
}

CardSolverValue CardSolverValue::normalize() const {
    CardSolverValue result;
    // Returns before the divisions below; the empty strategy left in the result later reads as 100
    // % fold in Solver::action2freq.
    if (normalizer == 0) {
        return result;
    }
    result.ev = ev / normalizer;
    result.eq = eq / normalizer;
    // The normalizer cancels out, so the sums serve directly: ev 6, eq 2, eqrBase 10 and
    // normalizer 4 give 6 / (10 * 2) = 0.3, the same as 1.5 / (10 * 0.5) from the averages.
    result.eqr = ev / (eqrBase * eq);
    result.normalizer = normalizer;
    result.eqrBase = eqrBase;
    result.weight = weight;
    for (const auto& [action, value] : action2strategy) {
        result.action2strategy.insertOrAssign(action, value / normalizer);
    }
    for (const auto& [action, value] : action2ev) {
        result.action2ev.insertOrAssign(action, value / normalizer);
    }
    return result;
}

QString CardSolverValue::fieldsText() const {
    return "ev: " + doubleToShortestText(ev) + ", eq: " + doubleToShortestText(eq) +
           ", eqr: " + doubleToShortestText(eqr) + ", weight: " + doubleToShortestText(weight) +
           ", normalizer: " + doubleToShortestText(normalizer) +
           ", action2strategy: " + actionStrategyText(action2strategy);
}

QString CardSolverValue::toString() const {
    return "CardSolverValue{" + fieldsText() + "}";
}

RangeCardSolverValue::RangeCardSolverValue(double eqrBase, double ev, double eq, double eqr, double weight,
                                           double normalizer, ActionStrategy action2strategy) {
    this->eqrBase = eqrBase;
    this->ev = ev;
    this->eq = eq;
    this->eqr = eqr;
    this->weight = weight;
    this->normalizer = normalizer;
    this->action2strategy = std::move(action2strategy);
}

RangeCardSolverValue RangeCardSolverValue::fromCardSolver(const CardSolverValue& value) {
    RangeCardSolverValue result(value.eqrBase, value.ev, value.eq, value.eqr, value.weight, value.normalizer,
                                value.action2strategy);
    // The constructor takes no per-action EVs, so they are copied separately; without this line
    // normalize() would lose them too.
    result.action2ev = value.action2ev;
    return result;
}

RangeCardSolverValue RangeCardSolverValue::normalize() const {
    RangeCardSolverValue result = fromCardSolver(CardSolverValue::normalize());
    // The base result knows nothing of the hands, so they are put back here, even when the
    // normalizer is 0 and the numbers are blank.
    result.suits = suits;
    return result;
}

QString RangeCardSolverValue::toString() const {
    QStringList hands;
    for (const auto& [hand, value] : suits) {
        hands.append("(" + hand.toString() + ", " + value.toString() + ")");
    }
    return "RangeCardSolverValue{" + fieldsText() + "},suits: [" + hands.join(", ") + "],";
}

QString CardPairActionDetail::toString() const {
    return "CardPairActionDetail{cardFreq: " + cardFreq.toString() + ", ev: " + doubleToShortestText(ev) +
           ", eq: " + doubleToShortestText(eq) + ", eqr: " + doubleToShortestText(eqr) + "}";
}

RangeActionDetail RangeActionDetail::fromSolver(const RangeCardPair& cardPair,
                                                const RangeCardSolverValue& value) {
    const RangeCardSolverValue normalized = value.normalize();
    // An action text that string2BetAction does not know makes this throw SolverError, and no
    // detail is built.
    const CardBaseFrequency mix = Solver::action2freq(normalized.action2strategy);
    QList<CardPairActionDetail> cardItems;
    cardItems.reserve(normalized.suits.size());
    for (const auto& [hand, handValue] : normalized.suits) {
        const CardBaseFrequency handMix = Solver::action2freq(handValue.action2strategy);
        // The frequency arguments run raise, call, fold, all-in; all are doubles in percent, so a
        // swapped pair would still compile.
        CardPairActionDetail item(CardPairFreq(hand, handMix.raise, handMix.call, handMix.fold, handMix.allin),
                                  handValue.ev, handValue.eq, handValue.eqr);
        item.combos = handValue.weight;
        item.reach = handValue.normalizer;
        item.strategy = handValue.action2strategy;
        item.actionEv = handValue.action2ev;
        cardItems.append(std::move(item));
    }
    RangeActionDetail detail(RangeCardFrequency(cardPair, mix.raise, mix.call, mix.fold, mix.allin), normalized.ev,
                             normalized.eq, normalized.eqr, std::move(cardItems));
    // Taken from the value passed in, because normalising with a normalizer of 0 resets the weight
    // to 0.
    detail.combos = value.weight;
    detail.strategy = normalized.action2strategy;
    detail.actionEv = normalized.action2ev;
    return detail;
}

QString RangeActionDetail::toString() const {
    QStringList items;
    for (const CardPairActionDetail& item : cardItems) {
        items.append(item.toString());
    }
    return "RangeActionDetail{cardFrequency: " + cardFrequency.toString() +
           ", ev: " + doubleToShortestText(ev) + ", eq: " + doubleToShortestText(eq) +
           ", eqr: " + doubleToShortestText(eqr) + ", cardItems: [" + items.join(", ") + "]}";
}
