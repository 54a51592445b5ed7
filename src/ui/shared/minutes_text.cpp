/*
 * Rounds down to a whole number, replaces what a 64-bit integer cannot hold with 0, then splits
 * the rest into hours and minutes.
 */
#include "ui/shared/minutes_text.h"

#include <cmath>
#include <cstdint>

QString minutesText(const double minutes)
{
    const double whole = std::floor(minutes);
    // 2^63 itself does not fit, so the bound is exclusive.
    const bool countable = std::isfinite(whole) && whole >= -9.223372036854775808e18 && whole < 9.223372036854775808e18;
    // Casting a double that is out of range is undefined behaviour, hence the test first.
    const std::int64_t m = countable ? static_cast<std::int64_t>(whole) : 0;
    // 59.9 gives "59 min", 60 gives "1 h" and 135.5 gives "2 h 15 min". Negative values end here
    // too: -0.5 gives "-1 min".
    if (m <= 59)
        return QString::number(m) + QStringLiteral(" min");
    const std::int64_t hours = m / 60;
    const std::int64_t rest = m % 60;
    if (rest == 0)
        return QString::number(hours) + QStringLiteral(" h");
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(rest) + QStringLiteral(" min");
}
