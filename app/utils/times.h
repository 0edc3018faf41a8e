#pragma once

#include <QString>

// A duration as hours, minutes and seconds without separators: 3725 -> "1 h2m5s", 125.4 -> "2m5s",
// 59.6 -> "60s", 0 or a negative number -> "". The seconds are rounded, hours and minutes truncated.
// Throws std::invalid_argument("seconds must be a finite number") for NaN and infinities.
QString formatSecondStr(double seconds);
