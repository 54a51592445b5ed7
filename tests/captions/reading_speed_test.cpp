/*
 * Checks the letters shown per second and their level, and the count of letters and digits that
 * the speed rests on.
 */
#include "captions/letters_and_digits.h"
#include "captions/reading_speed.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(ReadingSpeed, ValueAndBand)
{
    struct Case {
        int letters;
        double seconds;
        const char* shown;
        ReadingSpeed::Level level;
    };
    // The band turns only above 15 and above 30; halves round away from zero.
    const Case cases[] = {
        {10, 2, "5", ReadingSpeed::Level::easy},
        {30, 2, "15", ReadingSpeed::Level::easy},
        {77, 5, "15", ReadingSpeed::Level::fast},
        {29, 2, "15", ReadingSpeed::Level::easy},
        {30, 1, "30", ReadingSpeed::Level::fast},
        {151, 5, "30", ReadingSpeed::Level::tooFast},
        {2, 0, "200", ReadingSpeed::Level::tooFast},
        {2, -1, "200", ReadingSpeed::Level::tooFast},
        {0, 1, "0", ReadingSpeed::Level::easy},
    };
    // The level follows the exact speed, not the rounded one: 77 letters in 5 s are 15.4, shown as
    // 15 but fast, while 14.5 is also shown as 15 and easy. A span of zero or less counts as 0.01
    // s, so 2 letters give 200.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.letters) + " over " + std::to_string(c.seconds));
        // Letters in words of five, and a comma that does not count.
        QString text;
        for (int i = 0; i < c.letters; ++i)
            text += i % 5 == 4 ? QStringLiteral("x, ") : QStringLiteral("x");
        const ReadingSpeed speed = ReadingSpeed::of(text, 3, 3 + c.seconds);
        EXPECT_EQ(speed.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(speed.level, c.level);
    }
}

TEST(LettersAndDigits, CountsLettersMarksAndNumbersOfAnyScript)
{
    // Code points are counted, not characters or code units: "e" with a combining accent gives 2,
    // and a letter stored as a surrogate pair gives 1.
    const std::pair<const char16_t*, int> cases[] = {
        {u"Hi, you!", 5},          {u"", 0},          {u"e\u0301", 2},       {u"\u00e9", 1},
        {u"12:30 — ok?", 6},       {u"日本語", 3},    {u"\U0001D400x", 2},   {u"😀 ♥ ↵", 0},
        {u"٣ apples\nand ½", 11},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(lettersAndDigitsCount(text), count) << QString::fromUtf16(text).toStdString();
}

}  // namespace
