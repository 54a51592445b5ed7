#include "ui/editor/clock_text.h"

#include "platform/time_texts.h"

#include <algorithm>
#include <cmath>

QString clockText(double seconds)
{
    const double clamped = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, longestTime);
    qint64 minutes = qint64(clamped / 60);
    QString rest = QString::asprintf("%04.1f", clamped - double(minutes) * 60);
    // The seconds round up to a whole minute just before one.
    if (rest == u"60.0") {
        ++minutes;
        rest = QStringLiteral("00.0");
    }
    return QString::number(minutes) + u':' + rest;
}
