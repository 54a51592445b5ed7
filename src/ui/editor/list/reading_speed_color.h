#pragma once

#include "captions/reading_speed.h"

#include <QColor>

#include <optional>

// How the caption list marks a reading speed: orange when fast, red when too
// fast, else the given colour of plain figures.
QColor readingSpeedColor(ReadingSpeed::Level level, const QColor& plain);

// A reading speed's figure as a row draws it: its colour, and the colour of
// a capsule behind it. On the selected row's accent the warning colours
// don't read, so there they fill a capsule under dark figures.
struct ReadingSpeedLook {
    QColor text;
    std::optional<QColor> capsule;
};
ReadingSpeedLook readingSpeedLook(ReadingSpeed::Level level, bool selected, const QColor& plain);
