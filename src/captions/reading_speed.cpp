/*
 * Divides a caption's count of letters and digits by its showing time and picks the band from the
 * unrounded rate, so 15.3 shows as 15 yet is fast.
 */
#include "captions/reading_speed.h"

#include "captions/letters_and_digits.h"
#include "platform/numbers.h"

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
    // An end before the start also falls to the floor, so the divisor stays positive: 5 letters
    // over no time give 500.
    speed.perSecond = lettersAndDigitsCount(text) / std::max(shortestReading, end - start);
    speed.level = speed.perSecond > tooFastAbove ? Level::tooFast
                  : speed.perSecond > fastAbove  ? Level::fast
                                                 : Level::easy;
    return speed;
}

QString ReadingSpeed::text() const
{
    return QString::number(roundedToInteger(perSecond));
}
