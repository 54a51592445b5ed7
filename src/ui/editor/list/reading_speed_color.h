#pragma once

#include "captions/reading_speed.h"

#include <QColor>

// How the caption list marks a reading speed: orange when fast, red when too
// fast, else the given colour of plain figures.
QColor readingSpeedColor(ReadingSpeed::Level level, const QColor& plain);
