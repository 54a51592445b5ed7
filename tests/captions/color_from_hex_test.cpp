/*
 * Checks which color is read from hex text, including text with signs around the number or none in
 * it.
 */
#include "captions/color_from_hex.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorFromHex, ReadsTheLow24BitsOfTheLeadingHexNumber)
{
    // Reading stops at the first other character, digits beyond the last six are dropped, and text
    // without a number gives opaque black.
    const std::pair<const char*, QRgb> cases[] = {
        {"#FF8800", 0xFF8800},      {"FF8800", 0xFF8800},   {"##FF8800##", 0xFF8800},
        {"ff8800", 0xFF8800},       {"FFF", 0x000FFF},      {"1FF8800", 0xFF8800},
        {" 0xFF8800", 0xFF8800},    {"FF88zz", 0x00FF88},   {"ZZZ", 0x000000},
        {"", 0x000000},             {"#", 0x000000},        {"FFFFFFFFFFFFFFFFFFFF", 0xFFFFFF},
    };
    for (const auto& [text, rgb] : cases) {
        const QColor color = colorFromHex(QString::fromLatin1(text));
        EXPECT_EQ(color.rgba(), 0xFF000000 | rgb) << text;
    }
}

}  // namespace
