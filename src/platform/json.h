#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <type_traits>

// JSON has no NaN or infinity, and QJsonDocument silently writes them as
// null; writers check their values with this first and refuse as a whole.
bool hasOnlyFiniteNumbers(const QJsonValue& value);

// The value as T when it holds that JSON type, else nothing. QJsonValue's own
// accessors quietly give a default for a value of another type, which would
// read a stored "true" text as false or a number as an empty text.
template <typename T>
std::optional<T> jsonAs(const QJsonValue& value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    else if constexpr (std::is_same_v<T, double>)
        return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
    else if constexpr (std::is_same_v<T, bool>)
        return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
    else if constexpr (std::is_same_v<T, QJsonArray>)
        return value.isArray() ? std::optional(value.toArray()) : std::nullopt;
    else
        static_assert(!sizeof(T), "no JSON type for T");
}
