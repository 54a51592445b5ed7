#pragma once

#include <QString>
#include <QStringView>

// How fast a caption must be read, in characters (letters and digits) per
// second of its showing, in three bands: fast above 15, too fast above 30,
// where exactly 15 and exactly 30 stay in the lower band.
struct ReadingSpeed {
    enum class Level { easy, fast, tooFast };

    double perSecond = 0;
    Level level = Level::easy;

    // The text over a length of max(0.01, end − start) seconds.
    static ReadingSpeed of(QStringView text, double start, double end);

    // Rounded to a whole number, halves away from zero.
    QString text() const;
};
