#include "caption_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitWords, SplitsAtSpacesLineFeedsAndTabsOnly)
{
    struct Case {
        QString text;
        QStringList words;
    };
    const Case cases[] = {
        {QStringLiteral("  a\tb\nc  "), {"a", "b", "c"}},
        {QString(), {}},
        {QStringLiteral(" \t\n"), {}},
        // The line feed belongs to one character with the carriage return before it.
        {QStringLiteral("a\r\nb"), {"a\r\nb"}},
        {QStringLiteral("a\u00A0b c\u2003d"), {"a\u00A0b", "c\u2003d"}},
        // A combining mark after a space makes one character that is not a space.
        {QStringLiteral("a \u0301b"), {"a \u0301b"}},
        {QStringLiteral("caf\u00e9 \U0001F44B\U0001F3FD"), {"caf\u00e9", "\U0001F44B\U0001F3FD"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitWords(c.text), c.words) << c.text.toStdString();
}

TEST(SplitLines, MarksTheFirstWordOfEachLaterLine)
{
    EXPECT_EQ(splitLines(u"one two\n\nthree"),
              (std::vector<LineWord>{{"one", false}, {"two", false}, {"three", true}}));
    EXPECT_EQ(splitLines(u"\nx"), (std::vector<LineWord>{{"x", false}}));
    EXPECT_EQ(splitLines(u"a\r\nb"), (std::vector<LineWord>{{"a\r", false}, {"b", true}}));
    EXPECT_TRUE(splitLines(u"\n \n").empty());
}

TEST(TextLength, CountsCharactersOfWordsJoinedBySpaces)
{
    const Captions captions = document({Word{.w = "ab"}, Word{.w = "c\u0301de"}, Word{.w = "f"}});
    EXPECT_EQ(captions.textLength(0, 2), 6);
    EXPECT_EQ(captions.textLength(1, 2), 3);
    EXPECT_EQ(captions.textLength(0, 3), 8);
    EXPECT_EQ(captions.textLength(1, 1), -1);
    EXPECT_EQ(captions.textLength(2, 4), -1);  // past the end
}

}  // namespace
