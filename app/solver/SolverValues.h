#pragma once

// The values the solver reads for one hand, one hand class and one grid cell.

#include <QList>
#include <QString>
#include <utility>

#include "model/RangeCardFrequency.h"
#include "model/insertion_ordered_map.h"

// Frequency (0 to 1) of each action of the current node, keyed by the action text, in action order.
using ActionStrategy = InsertionOrderedMap<QString, double>;

// The values of one hand; inside RangeCardSolverValue the sums of one hand class.
class CardSolverValue {
  public:
    double ev = 0;
    double eq = 0;
    double eqr = 0;
    double eqrBase = 0;
    double weight = 0;
    double normalizer = 0;
    ActionStrategy action2strategy;
    // The EV of each action (big blinds), for the player to act; a class sums them by the normalizer.
    ActionStrategy action2ev;

    // Averages the sums by the normalizer: ev and eq divided by it, eqr = ev / (eqrBase * eq) from the
    // sums, every strategy entry divided by it; normalizer, eqrBase and weight stay. A normalizer of 0
    // gives a value with every number 0 and no strategy.
    CardSolverValue normalize() const;

    // "CardSolverValue{ev: 1.0, eq: 0.5, eqr: 0.0, weight: 1.0, normalizer: 2.0, action2strategy: {...}}".
    QString toString() const;

  protected:
    // "ev: ..., eq: ..., eqr: ..., weight: ..., normalizer: ..., action2strategy: {...}".
    QString fieldsText() const;
};

// The sums of one hand class and the single hands it was summed from.
class RangeCardSolverValue : public CardSolverValue {
  public:
    QList<std::pair<CardPair, CardSolverValue>> suits;

    explicit RangeCardSolverValue(double eqrBase, double ev = 0, double eq = 0, double eqr = 0,
                                  double weight = 0, double normalizer = 0,
                                  ActionStrategy action2strategy = {});

    // The numbers and a copy of the strategy of the value, with no hands.
    static RangeCardSolverValue fromCardSolver(const CardSolverValue& value);

    // The class's sums normalised (see CardSolverValue::normalize), with the same hands, unchanged.
    RangeCardSolverValue normalize() const;

    // "RangeCardSolverValue{ev: ..., action2strategy: {...}},suits: [(AhKh, CardSolverValue{...})],".
    QString toString() const;
};

// One single hand as a grid cell's detail shows it.
class CardPairActionDetail {
  public:
    CardPairFreq cardFreq;
    double ev = 0;
    double eq = 0;
    double eqr = 0;

    // The hand's own reach at the node (its combos, 0 to 1), the weight the solver averages its figures by
    // (the reach times the opponent's hands it meets), and its frequency of each action there (empty for the
    // player not to act).
    double combos = 0;
    double reach = 0;
    ActionStrategy strategy;
    // The hand's EV when it takes each action (big blinds), for the player to act.
    ActionStrategy actionEv;

    CardPairActionDetail(CardPairFreq cardFreq, double ev, double eq, double eqr)
        : cardFreq(std::move(cardFreq)), ev(ev), eq(eq), eqr(eqr) {}

    // "CardPairActionDetail{cardFreq: CardPairFreq{...}, ev: ..., eq: ..., eqr: ...}".
    QString toString() const;
};

// What one grid cell shows for a hand class: its action mix in percent, its averaged values and its
// single hands.
class RangeActionDetail {
  public:
    RangeCardFrequency cardFrequency;
    double ev = 0;
    double eq = 0;
    double eqr = 0;
    QList<CardPairActionDetail> cardItems;
    // The class's combos (its hands' reach summed), its frequency of each action, and its average EV when
    // taking each action, for the player to act.
    double combos = 0;
    ActionStrategy strategy;
    ActionStrategy actionEv;

    RangeActionDetail(RangeCardFrequency cardFrequency, double ev, double eq, double eqr,
                      QList<CardPairActionDetail> cardItems)
        : cardFrequency(std::move(cardFrequency)),
          ev(ev),
          eq(eq),
          eqr(eqr),
          cardItems(std::move(cardItems)) {}

    // The class's mix and values from its normalised sums; each single hand keeps its values as the
    // library gave them.
    static RangeActionDetail fromSolver(const RangeCardPair& cardPair, const RangeCardSolverValue& value);

    // "RangeActionDetail{cardFrequency: CardFrequency{...}, ev: ..., eq: ..., eqr: ..., cardItems: [...]}".
    QString toString() const;
};

// "{Check:0: 0.25, Bet:7: 0.75}".
QString actionStrategyText(const ActionStrategy& strategy);
