#pragma once

// What the postflop grid draws for each hand class: the strategy as bands, or one of the class's figures as
// a heat map over a scale. The scale of EQ and EQR is fixed (so that colours mean the same at every node);
// EV's runs from the lowest to the highest class EV at the node.

#include <QString>

#include "solver/Solver.h"

enum class GridDisplayMode { Strategy, EV, EQ, EQR };

inline constexpr GridDisplayMode kGridDisplayModes[] = {GridDisplayMode::Strategy, GridDisplayMode::EV,
                                                        GridDisplayMode::EQ, GridDisplayMode::EQR};

// The mode's name as the chooser shows it (a translation key for "Strategy"; the figures' names as is).
const char* gridDisplayModeKey(GridDisplayMode mode);

// The class's figure in a heat mode: EV in big blinds, EQ and EQR as fractions.
double gridModeValue(const RangeActionDetail& detail, GridDisplayMode mode);
// The figure as a cell shows it: EV with one decimal, EQ and EQR as whole percentages.
QString gridModeText(double value, GridDisplayMode mode);

struct HeatScale {
    double low = 0;
    double high = 1;

    // Where the value lies on the scale, clamped to 0..1.
    double fraction(double value) const;
};

// EQ 0..100 %, EQR 0..200 % (100 % in the middle), EV from the lowest to the highest class EV of the details
// (a band of 1 BB around a single value).
HeatScale heatScaleOf(const RangeDetails& details, GridDisplayMode mode);
