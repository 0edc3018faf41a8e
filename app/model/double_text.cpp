/*
 * Formats numbers as text: doubles in their shortest exact form, chip amounts as big blinds.
 */
#include "model/double_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include <array>
#include <charconv>
#include <string_view>

QString doubleToShortestText(double value) {
    // The shortest form of a double needs at most 24 characters, so 64 always suffice and error
    // needs no check.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    QString result = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // Integral values come out as bare digits; anything with a point, an exponent, "inf" or "nan" stays.
    if (text.find_first_not_of("-0123456789") == std::string_view::npos) {
        result += QStringLiteral(".0");
    }
    return result;
}

QString bigBlindsText(int chips, int chipsPerBigBlind) {
    // A big blind of zero or less counts as 1, which avoids dividing by zero.
    const double bigBlinds = static_cast<double>(chips) / std::max(1, chipsPerBigBlind);
    // Halves round away from zero: 125 chips of 100 are 1.25, giving "1.3".
    return QString::number(std::round(bigBlinds * 10) / 10, 'f', 1).remove(QRegularExpression(QStringLiteral("\\.0$")));
}
