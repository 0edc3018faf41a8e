#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>

// Names of the model's enumerations. Every enumeration E that specialises EnumNames<E> with
//   static constexpr const char* typeName;
//   static constexpr std::array<const char*, N> names;   // one per value, in declaration order
// gets its bare name ("UTG"), its text form ("TablePosition.UTG"), the list of its values and
// lookup by bare name.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::typeName } -> std::convertible_to<const char*>;
    EnumNames<E>::names.size();
};

// The bare name of a value, as folder and file names use it.
template <NamedEnum E>
QString name(E value) {
    return QString::fromLatin1(EnumNames<E>::names[static_cast<std::size_t>(value)]);
}

// The text form of a value: type name, a point and the bare name.
template <NamedEnum E>
QString toString(E value) {
    return QString::fromLatin1(EnumNames<E>::typeName) + u'.' + name(value);
}

// All values in declaration order.
template <NamedEnum E>
QList<E> enumValues() {
    QList<E> values;
    values.reserve(static_cast<qsizetype>(EnumNames<E>::names.size()));
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        values.append(static_cast<E>(i));
    }
    return values;
}

// The value whose bare name equals the text exactly (case-sensitive), or none.
template <NamedEnum E>
std::optional<E> enumFromName(QStringView text) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        if (text == QLatin1String(EnumNames<E>::names[i])) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}
