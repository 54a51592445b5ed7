/*
 * Runs two nested character classes, spaces with tabs and white space in general, through a table
 * that asks both predicates about each character. Direct calls then check what the trim for each
 * class takes off the ends, and that the space between two words stays.
 */
#include "platform/white_space.h"

#include <gtest/gtest.h>

namespace {

TEST(WhiteSpace, ClassesTellSpacesFromLineBreaks)
{
    struct Case {
        char32_t c;
        bool spaceOrTab;
        bool whitespace;
    };
    const Case cases[] = {
        {U' ', true, true},     {U'\t', true, true},     {0x00A0, true, true},  // no-break space
        {0x2003, true, true},   {0x3000, true, true},    {U'\n', false, true},
        {U'\r', false, true},   {0x0B, false, true},     {0x85, false, true},
        {0x2028, false, true},  {0x200B, false, false},  // zero-width space is not white space
        {U'a', false, false},   {0x1F600, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSpaceOrTab(c.c), c.spaceOrTab) << std::hex << unsigned(c.c);
        EXPECT_EQ(isWhitespace(c.c), c.whitespace) << std::hex << unsigned(c.c);
    }
}

TEST(WhiteSpace, TrimmingKeepsTheOtherClass)
{
    EXPECT_EQ(trimmedSpacesAndTabs(u" \t\u00A0a b\t "), u"a b");
    // The line break at each end shields the space next to it, because this trim stops at the
    // first character outside its class.
    EXPECT_EQ(trimmedSpacesAndTabs(u"\n a \n"), u"\n a \n");
    EXPECT_EQ(trimmedWhitespace(u"\r\n\t a b \n\u2029"), u"a b");
    EXPECT_EQ(trimmedWhitespace(u" \n\t"), u"");
    EXPECT_EQ(trimmedSpacesAndTabs(u""), u"");
}

}  // namespace
