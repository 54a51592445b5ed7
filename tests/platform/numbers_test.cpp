/*
 * Checks rounding to a 64-bit integer and reading decimal text as a double. Rounding turns NaN
 * into 0 and clamps huge values to the ends of qint64. Parsing takes the whole text or gives
 * nullopt, so a stray space, a hexadecimal prefix or an overflow such as 1e400 is refused, and the
 * locale has no say.
 */
#include "platform/numbers.h"

#include <clocale>
#include <cmath>
#include <string>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(RoundedToInteger, RoundsHalvesAwayFromZero)
{
    struct Case {
        double value;
        qint64 rounded;
    };
    // 4503599627370497 is 2^52 + 1, where doubles are whole numbers apart: adding a half would
    // land on 4503599627370498.
    const Case cases[] = {
        {0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3}, {2.4999, 2},
        // qRound gives 1 here: adding a half first rounds up to exactly 1.0.
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedToInteger(c.value), c.rounded) << c.value;
}

TEST(ParseDecimal, ReadsPlainDecimalNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"62", 62.0},      {"3.5", 3.5},     {"+2", 2.0},      {"-0.25", -0.25},
        {".5", 0.5},       {"5.", 5.0},      {"1e3", 1000.0},  {"2.5E-1", 0.25},
        {"", std::nullopt},     {"-", std::nullopt},    {" 1", std::nullopt},
        {"1 ", std::nullopt},   {"1,5", std::nullopt},  {"1e", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt},  {"nan", std::nullopt},
        {"+-1", std::nullopt},  {"1e400", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

TEST(ParseDecimal, IgnoresTheLocale)
{
    // Copied into a string, since a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here to read decimal commas";
    EXPECT_EQ(parseDecimal("1.5"), 1.5);
    EXPECT_EQ(parseDecimal("1,5"), std::nullopt);
    // The locale belongs to the whole process, so later tests need the old one back.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
