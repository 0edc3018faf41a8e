/*
 * Turns a setting's stored number into field text and typed text back into a number, by the kind
 * of the field. Percentages are stored as fractions, so display multiplies by 100 and parse
 * divides by it.
 */
#include "SettingField.h"

#include <cmath>

QString SettingFieldRule::display(double value) const {
    switch (kind) {
        case SettingFieldKind::percentage:
            return QString::number(value * 100, 'f', decimals);
        case SettingFieldKind::wholeNumber:
        case SettingFieldKind::count:
            return QString::number(std::llround(value));
        case SettingFieldKind::decimal:
            return QString::number(value, 'f', 1);
    }
    return {};
}

// Unusable text gives the default for three kinds, so emptying such a field yields the default; a
// count field yields none.
std::optional<double> SettingFieldRule::parse(const QString& text, double current) const {
    const QString trimmed = text.trimmed();
    switch (kind) {
        case SettingFieldKind::percentage: {
            bool ok = false;
            const double number = trimmed.toDouble(&ok);
            return ok && number > 0 && std::isfinite(number) ? number / 100 : defaultValue;
        }
        case SettingFieldKind::wholeNumber: {
            bool ok = false;
            const qlonglong number = trimmed.toLongLong(&ok);
            // The upper bound lets callers cast the result to int. "3.5" is no whole number and
            // gives the default.
            return ok && number >= 1 && number <= INT32_MAX ? static_cast<double>(number) : defaultValue;
        }
        case SettingFieldKind::decimal: {
            bool ok = false;
            const double number = trimmed.toDouble(&ok);
            return ok && number > 0 && std::isfinite(number) ? number : defaultValue;
        }
        case SettingFieldKind::count: {
            bool ok = false;
            const qlonglong number = trimmed.toLongLong(&ok);
            // Text equal to the current value reports no change.
            if (!ok || number < INT32_MIN || number > INT32_MAX || static_cast<double>(number) == current) {
                return std::nullopt;
            }
            return static_cast<double>(number);
        }
    }
    return std::nullopt;
}

QString SettingFieldRule::unit() const {
    switch (kind) {
        case SettingFieldKind::percentage:
            return QStringLiteral("%");
        case SettingFieldKind::wholeNumber:
        case SettingFieldKind::decimal:
            return QStringLiteral("BB");
        case SettingFieldKind::count:
            return {};
    }
    return {};
}
