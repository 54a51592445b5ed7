#pragma once

#include <QStringView>

#include <optional>

// The number of seconds typed in the Shift Times panel: a decimal number,
// optionally signed, with "." or "," before its fraction and an optional
// exponent, and nothing else around it (no spaces, no unit, no infinity).
// Nothing for any other text.
std::optional<double> shiftAmount(QStringView text);

// The signed shift: earlier moves captions back in time, so it negates.
inline double signedShift(double amount, bool later)
{
    return later ? amount : -amount;
}
