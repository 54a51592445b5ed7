/*
 * Rates how fast a caption must be read from its letters and digits per second, then turns that
 * rate into a rounded number and a warning colour.
 */
#include "ui/editor/reading_speed.h"

#include "platform/numbers.h"
#include "ui/editor/letters_and_digits.h"
#include "ui/kit/theme.h"

#include <algorithm>

namespace {

constexpr double fastAbove = 15;
constexpr double tooFastAbove = 30;
// A caption of no length still reads over a hundredth of a second.
constexpr double shortestReading = 0.01;

}  // namespace

ReadingSpeed ReadingSpeed::of(QStringView text, double start, double end)
{
    ReadingSpeed speed;
    speed.perSecond = lettersAndDigitsCount(text) / std::max(shortestReading, end - start);
    // Both limits are exclusive: 30 letters in 2 s give 15 and stay easy, 32 give 16 and are fast.
    speed.level = speed.perSecond > tooFastAbove ? Level::tooFast
                  : speed.perSecond > fastAbove  ? Level::fast
                                                 : Level::easy;
    return speed;
}

QString ReadingSpeed::text() const
{
    // Only the shown number is rounded: 15.3 reads as 15 but already counts as fast.
    return QString::number(roundedToInteger(perSecond));
}

QColor ReadingSpeed::color(const QColor& plain) const
{
    switch (level) {
    case Level::tooFast:
        return Theme::red;
    case Level::fast:
        return Theme::orange;
    case Level::easy:
        break;
    }
    return plain;
}
