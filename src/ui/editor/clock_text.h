#pragma once

#include <QString>

// The short clock of the caption list and the transport: whole minutes
// without padding, then the seconds with one decimal padded to four
// characters, no hour field (0:00.0, 1:15.5, 60:00.0). A negative time or
// NaN shows 0:00.0. Seconds that round up to a minute carry over, so 59.96
// shows 1:00.0 and never 0:60.0.
QString clockText(double seconds);
