#include "ui/settings/minutes_text.h"

#include <cmath>

QString minutesText(const double minutes)
{
    // The service sends plain minute counts; anything beyond 64 bits is no
    // count and reads as none.
    const double floored = std::floor(minutes);
    const qint64 m = std::isfinite(floored) && std::abs(floored) < 0x1p62 ? qint64(floored) : 0;
    if (m <= 59)
        return QString::number(m) + QStringLiteral(" min");
    const qint64 hours = m / 60;
    const qint64 rest = m % 60;
    if (rest == 0)
        return QString::number(hours) + QStringLiteral(" h");
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(rest) + QStringLiteral(" min");
}
