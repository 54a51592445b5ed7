#pragma once

#include <QString>

// Times as the caption files and the editor's fields write them. Each counts
// a negative time or NaN as 0 and a time beyond longestTime as longestTime,
// so that every text written can be read back as a time.

// The longest time a time text shows and a time field accepts: 10,000,000 s,
// about 115 days, far beyond any video and well inside what whole
// milliseconds in 64 bits hold.
inline constexpr double longestTime = 10'000'000;

// SubRip: "%02d:%02d:%02d,%03d" in hours, minutes, seconds and milliseconds;
// the hours take as many digits as they need.
QString srtTimeText(double seconds);

// Advanced SubStation Alpha: "%d:%02d:%02d.%02d" in hours, minutes, seconds
// and centiseconds.
QString assTimeText(double seconds);

// The editor's exact time: "%d:%02d.%02d" in minutes, seconds and
// centiseconds below one hour, "%d:%02d:%02d.%02d" from one hour on.
QString precisionTimeText(double seconds);

// The transcript's and the timelines' clock: whole seconds rounded down,
// "%d:%02d" below one hour (0:07, 59:59), "%d:%02d:%02d" from one hour on
// (1:00:00). A negative time or NaN shows 0:00.
QString playTimeText(double seconds);
