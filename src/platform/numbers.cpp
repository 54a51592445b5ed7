/*
 * Converts doubles to 64-bit integers and text to doubles, handling out-of-range input explicitly.
 */
#include "platform/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

qint64 roundedToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // 2^63 is one past the largest qint64, so it must be caught here too; casting it would be
    // undefined.
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    // -2^63 itself fits, hence < and not <=.
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::round(value));
}

std::optional<double> parseDecimal(std::string_view text)
{
    std::string_view digits = text;
    // from_chars takes no leading plus, so the sign comes off first; "-1.5" is read as 1.5 and
    // negated below.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // from_chars would also take "inf" and "nan"; only digits or a point may begin.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return text.front() == '-' ? -value : value;
}
