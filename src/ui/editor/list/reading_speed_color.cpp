/*
 * Picks the colour of a reading speed's figure and, on a selected row, moves a warning colour from
 * the figure to a capsule behind it.
 */
#include "ui/editor/list/reading_speed_color.h"

#include "ui/kit/theme.h"

QColor readingSpeedColor(const ReadingSpeed::Level level, const QColor& plain)
{
    switch (level) {
    case ReadingSpeed::Level::tooFast:
        return Theme::red;
    case ReadingSpeed::Level::fast:
        return Theme::orange;
    case ReadingSpeed::Level::easy:
        break;
    }
    return plain;
}

ReadingSpeedLook readingSpeedLook(const ReadingSpeed::Level level, const bool selected, const QColor& plain)
{
    const QColor color = readingSpeedColor(level, plain);
    // An easy speed needs no capsule, as `plain` is already chosen for the row.
    if (!selected || level == ReadingSpeed::Level::easy)
        return {color, std::nullopt};
    return {Theme::window, color};
}
