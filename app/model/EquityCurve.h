#pragma once

// A range's equity distribution at a node: its hands from the highest equity to the lowest, each taking
// its share of the range's combos along x (0..1), drawn as steps at its equity; and the range's average
// equity as the solver averages it (by each hand's reach times the opponent's hands it meets).

#include <QList>
#include <QPointF>

#include "solver/Solver.h"

struct EquityCurve {
    // Two points per hand: where its share of the range starts and ends, at its equity.
    QList<QPointF> points;
    double average = 0;

    bool isEmpty() const { return points.isEmpty(); }
};

EquityCurve equityCurveOf(const RangeDetails& details);
