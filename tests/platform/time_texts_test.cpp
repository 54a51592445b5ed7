/*
 * Checks four ways of writing a time in seconds as text. Negative times give zero, and times
 * beyond longestTime are cut to 2777:46:40, which is ten million seconds. Three formats round to
 * the nearest fraction they show, while the play time rounds down.
 */
#include "platform/time_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
    double seconds;
    const char* text;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

TEST(SrtTimeText, RoundsToMillisecondsAndClamps)
{
    // Rounding has to come before the split into fields: 3599.9996 s becomes 3600000 ms and reads
    // 01:00:00,000, not 00:59:60,000.
    const Case cases[] = {
        {-2, "00:00:00,000"},
        {nan, "00:00:00,000"},
        {61.25, "00:01:01,250"},
        {3600 - 0.0004, "01:00:00,000"},
        {0.0005, "00:00:00,001"},
        {360000, "100:00:00,000"},
        {longestTime, "2777:46:40,000"},
        {1e300, "2777:46:40,000"},
        {infinity, "2777:46:40,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(srtTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(AssTimeText, RoundsToCentisecondsAndClamps)
{
    const Case cases[] = {
        {-1, "0:00:00.00"},
        {3.999, "0:00:04.00"},
        {3600 + 120 + 5.5, "1:02:05.50"},
        {0.005, "0:00:00.01"},
        {36000, "10:00:00.00"},
        {1e300, "2777:46:40.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(PrecisionTimeText, ShowsHoursOnlyFromOneHour)
{
    // Whether hours appear is decided after rounding: 3599.996 s is 359999.6 hundredths, which
    // rounds to 360000 and so reads 1:00:00.00.
    const Case cases[] = {
        {-3, "0:00.00"},
        {nan, "0:00.00"},
        {0.005, "0:00.01"},
        {75.25, "1:15.25"},
        {83.456, "1:23.46"},
        {59.999, "1:00.00"},
        {3600 - 0.004, "1:00:00.00"},
        {3600 + 120 + 5.5, "1:02:05.50"},
        {360000 * 2, "200:00:00.00"},
        {infinity, "2777:46:40.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(precisionTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(PlayTimeText, RoundsDownToWholeSecondsAndShowsHoursOnlyFromOneHour)
{
    // Rounding down keeps a second from showing before it is reached: 3599.99 stays at 59:59,
    // where rounding to the nearest would give 1:00:00.
    const Case cases[] = {
        {-3, "0:00"},
        {nan, "0:00"},
        {7.9, "0:07"},
        {3599.99, "59:59"},
        {3600, "1:00:00"},
        {36000 + 61, "10:01:01"},
        {infinity, "2777:46:40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

}  // namespace
