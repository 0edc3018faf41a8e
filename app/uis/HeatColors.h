#pragma once

// The heat map's colours, dark enough at every point for the grid's white labels: red at the low end of a
// scale, amber in the middle, green at the high end.

#include <QColor>

inline const QColor kHeatLowColor{0xb2, 0x18, 0x2b};
inline const QColor kHeatMiddleColor{0x8c, 0x6d, 0x1f};
inline const QColor kHeatHighColor{0x1b, 0x78, 0x37};

// The colour at a point of the scale (0..1).
inline QColor heatColor(double fraction) {
    const auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    const double t = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
    return t < 0.5 ? mix(kHeatLowColor, kHeatMiddleColor, t * 2) : mix(kHeatMiddleColor, kHeatHighColor, t * 2 - 1);
}
