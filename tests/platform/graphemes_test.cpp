/*
 * Checks that text is divided into the characters a reader perceives, however many UTF-16 units
 * each takes. One parameterised table covers the count, and a separate test covers the boundaries,
 * which are offsets in UTF-16 units from 0 to the length of the text.
 */
#include "platform/graphemes.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct CountCase {
    const char* name;
    QString text;
    qsizetype characters;
};

class GraphemeCount : public testing::TestWithParam<CountCase> {};

TEST_P(GraphemeCount, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(graphemeCount(GetParam().text), GetParam().characters);
}

// The lambda names each case after its first field. The names must be unique and hold only
// letters, digits and underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(
    Texts, GraphemeCount,
    testing::Values(
        CountCase{"empty", QString(), 0},
        CountCase{"ascii", QStringLiteral("Hello, world"), 12},
        CountCase{"crlfIsOne", QStringLiteral("a\r\nb"), 3},
        CountCase{"loneCarriageReturn", QStringLiteral("a\rb"), 3},
        CountCase{"combiningAccent", QStringLiteral("e\u0301t\u00e9"), 3},
        CountCase{"surrogatePair", QStringLiteral("\U0001F600!"), 2},
        CountCase{"skinToneModifier", QStringLiteral("\U0001F44B\U0001F3FD"), 1},
        CountCase{"familyJoinedByZwj", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1},
        CountCase{"flag", QStringLiteral("\U0001F1E9\U0001F1EA"), 1},
        CountCase{"hangulSyllableParts", QStringLiteral("\u1100\u1161\u11A8"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphemeBoundaries, MarkWhereEachCharacterBegins)
{
    EXPECT_EQ(graphemeBoundaries(u""), (std::vector<qsizetype>{0}));
    EXPECT_EQ(graphemeBoundaries(u"ab"), (std::vector<qsizetype>{0, 1, 2}));
    EXPECT_EQ(graphemeBoundaries(u"a\r\nb"), (std::vector<qsizetype>{0, 1, 3, 4}));
    // The letter and its accent fill units 0 and 1, so x begins at 2 and the text ends at 3.
    EXPECT_EQ(graphemeBoundaries(QStringLiteral("e\u0301x")), (std::vector<qsizetype>{0, 2, 3}));
}

}  // namespace
