#pragma once

#include <QString>

// The shortest decimal text that reads back to the same double, with ".0" appended to integral values
// ("100.0", "33.5", "0.1"); very large or small magnitudes use an exponent ("1e+22").
QString doubleToShortestText(double value);

// An amount in chips as big blinds with at most one decimal and no trailing zero: 55 chips of 10 give "5.5",
// 200 give "20".
QString bigBlindsText(int chips, int chipsPerBigBlind);
