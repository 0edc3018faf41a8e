/*
 * Splits the seconds into hours, minutes and a rest, subtracting each part before the next one is
 * taken.
 */
#include "utils/times.h"

#include <cmath>
#include <stdexcept>

QString formatSecondStr(double seconds) {
    if (!std::isfinite(seconds)) {
        throw std::invalid_argument("seconds must be a finite number");
    }
    QString text;
    double rest = seconds;
    if (rest >= 3600) {
        const double hours = std::trunc(rest / 3600);
        text += QString::number(hours, 'f', 0) + " h";
        rest -= hours * 3600;
    }
    if (rest >= 60) {
        const double minutes = std::trunc(rest / 60);
        text += QString::number(minutes, 'f', 0) + "m";
        rest -= minutes * 60;
    }
    if (rest > 0) {
        // Rounding comes after the split and does not carry: 119.7 gives "1m60s", and 0.2 gives
        // "0s".
        text += QString::number(std::round(rest), 'f', 0) + "s";
    }
    return text;
}
