/*
 * Supplies the figures behind the postflop grid's heat map: picks a class's value for a mode,
 * formats it and places it on a scale. heatScaleOf derives the scale from the mode and the node's
 * details, and HeatScale::fraction then maps values onto it.
 */
#include "model/GridDisplayMode.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/DetailTableRows.h"

const char* gridDisplayModeKey(GridDisplayMode mode) {
    switch (mode) {
        case GridDisplayMode::Strategy:
            return QT_TRANSLATE_NOOP("Quintor", "Strategy");
        case GridDisplayMode::EV:
            return "EV";
        case GridDisplayMode::EQ:
            return "EQ";
        case GridDisplayMode::EQR:
            break;
    }
    return "EQR";
}

double gridModeValue(const RangeActionDetail& detail, GridDisplayMode mode) {
    switch (mode) {
        case GridDisplayMode::EQ:
            return detail.eq;
        case GridDisplayMode::EQR:
            return detail.eqr;
        case GridDisplayMode::Strategy:
        case GridDisplayMode::EV:
            // Strategy has no figure of its own and gets the EV.
            break;
    }
    return detail.ev;
}

QString gridModeText(double value, GridDisplayMode mode) {
    if (mode == GridDisplayMode::EQ || mode == GridDisplayMode::EQR) {
        return QString::number(std::lround(value * 100)) + u'%';
    }
    return formatDetailNumber(value);
}

double HeatScale::fraction(double value) const {
    // The negated comparison also catches a NaN bound, and the middle of the scale stands in for a
    // division by zero or a NaN result.
    if (!(high > low) || std::isnan(value)) {
        return 0.5;
    }
    return std::clamp((value - low) / (high - low), 0.0, 1.0);
}

HeatScale heatScaleOf(const RangeDetails& details, GridDisplayMode mode) {
    if (mode == GridDisplayMode::EQ) {
        return {0, 1};
    }
    if (mode == GridDisplayMode::EQR) {
        return {0, 2};
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& [pair, detail] : details) {
        if (std::isfinite(detail.ev)) {
            low = std::min(low, detail.ev);
            high = std::max(high, detail.ev);
        }
    }
    // With no finite EV the bounds are still +infinity and -infinity, which covers empty details
    // too.
    if (!(high >= low)) {
        return {-0.5, 0.5};
    }
    // A lone EV of 3 gets the scale 2.5 to 3.5 and lands at 0.5.
    if (high - low < 1e-9) {
        return {low - 0.5, high + 0.5};
    }
    return {low, high};
}
