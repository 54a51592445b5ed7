#pragma once

#include <QtGlobal>

#include <optional>
#include <string_view>

// Rounds to the nearest integer, halves away from zero (2.5 → 3, −2.5 → −3).
// qRound is not used: it gets some values just below a half wrong
// (qRound(0.49999999999999994) is 1). NaN gives 0; values beyond the range
// of a 64-bit integer give its nearest bound.
qint64 roundedToInteger(double value);

// Reads a whole text as a decimal floating-point number, independent of the
// locale: an optional sign, digits with an optional fraction, an optional
// exponent. White space, hexadecimal forms, "inf", "nan", anything left over
// and numbers beyond the range of a double give nothing.
std::optional<double> parseDecimal(std::string_view text);
