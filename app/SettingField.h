#pragma once

// One editable value of the settings screen: how its text is shown and how typed text becomes a value.
//
//   percentage    value x 100, no decimals (or one); a number above 0 is divided by 100, anything else
//                 (empty, no number, 0, negative) gives the default
//   whole number  the integer; a whole number of 1 or more is taken, anything else gives the default
//   decimal       one decimal; typing is limited to digits, a point and two decimals; above 0 is taken,
//                 anything else gives the default
//   count         the integer; taken only when it is a whole number that differs from the current value

#include <QString>
#include <optional>

enum class SettingFieldKind { percentage, wholeNumber, decimal, count };

struct SettingFieldRule {
    SettingFieldKind kind;
    double defaultValue;
    int decimals = 0;  // shown decimals of a percentage

    // The text the field shows for a value.
    QString display(double value) const;

    // The value typed text stands for, or none when the text changes nothing (count fields only).
    std::optional<double> parse(const QString& text, double current) const;

    // The unit label after the field: "%", "BB" or none.
    QString unit() const;
};

// What the decimal field lets the user type: digits, an optional point and at most two digits after it.
inline constexpr char kDecimalFieldPattern[] = R"(^(\d+)?\.?\d{0,2})";
