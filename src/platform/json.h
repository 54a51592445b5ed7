#pragma once

#include <QJsonValue>

// JSON has no NaN or infinity, and QJsonDocument silently writes them as
// null; writers check their values with this first and refuse as a whole.
bool hasOnlyFiniteNumbers(const QJsonValue& value);
