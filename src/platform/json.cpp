/*
 * Walks a JSON value depth-first and stops at the first number that is infinite or NaN. Arrays and
 * objects are judged by their elements, so empty ones pass, as do strings, booleans and null.
 */
#include "platform/json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

bool hasOnlyFiniteNumbers(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return hasOnlyFiniteNumbers(v); });
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue& v) { return hasOnlyFiniteNumbers(v); });
    }
    default:
        return true;
    }
}
