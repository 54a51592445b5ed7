#pragma once

#include <QString>

// Captioning minutes as "N min", "H h" or "H h M min", rounded down to whole
// minutes. A value that is not finite, or too large for a count of minutes,
// reads as 0 minutes.
QString minutesText(double minutes);
