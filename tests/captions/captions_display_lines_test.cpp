#include "caption_fixtures.h"

#include <gtest/gtest.h>

namespace {

using Range = Captions::WordRange;

std::vector<Range> lineRanges(const Captions& captions)
{
    std::vector<Range> ranges;
    for (const Captions::DisplayLine& line : captions.displayLines(4))
        ranges.push_back(line.words);
    return ranges;
}

TEST(DisplayLines, BalanceAScreenOverAsFewLinesAsFit)
{
    struct Case {
        const char* name;
        Captions captions;
        std::vector<Range> lines;
    };
    Captions fixedLong = document(wordsOfLengths({2, 30, 2, 2}));
    fixedLong.fixedLines = true;
    const Case cases[] = {
        {"tenWordsOfFive", document(wordsOfLengths({5, 5, 5, 5, 5, 5, 5, 5, 5, 5})), {{0, 5}, {5, 10}}},
        // 2 + 30 make a 33-character line at two lines, so a third line is taken.
        {"retriesWithMoreLines", fixedLong, {{0, 1}, {1, 2}, {2, 4}}},
        {"oneLongWord", document(wordsOfLengths({40})), {{0, 1}}},
        {"shortCaption", document(wordsOfLengths({3, 4})), {{0, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineRanges(c.captions), c.lines) << c.name;
}

TEST(DisplayLines, JoinedWordsAreNeverSplitAcrossLines)
{
    std::vector<Word> words = wordsOfLengths({5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    words[5].j = true;  // without the join, words 4 and 5 fall on two lines
    words[5].t = words[4].t;
    // The 11-character group makes two lines too long, so three lines it is.
    EXPECT_EQ(lineRanges(document(words)), (std::vector<Range>{{0, 3}, {3, 7}, {7, 10}}));
}

TEST(DisplayLines, ANewScreenRestartsTheLines)
{
    std::vector<Word> words = wordsOfLengths({5, 5, 5, 5});
    words[2].b = true;
    EXPECT_EQ(lineRanges(document(words)), (std::vector<Range>{{0, 2}, {2, 4}}));
}

TEST(DisplayLines, LinesStartWithTheirFirstWordAndEndAtTheNextLine)
{
    // Ten words over two lines, the second line's first word at 2 s.
    std::vector<Word> words = wordsOfLengths({5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 0.4);
    words.back().e = 6;
    const std::vector<Captions::DisplayLine> lines = document(words).displayLines(4);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, 0);
    EXPECT_EQ(lines[0].end, 2.0);
    EXPECT_EQ(lines[1].start, 2.0);
    EXPECT_EQ(lines[1].end, 6);
}

TEST(DisplayLines, LinesRevealedTogetherShareTheTimeByLength)
{
    // Two 29-character lines whose first words come 0.02 s apart, caption ending at 14 s.
    std::vector<Word> words;
    for (int i = 0; i < 10; ++i)
        words.push_back(Word{.w = QString(5, QChar(u'a' + i)), .t = i < 5 ? 10.0 : 10.02});
    words.back().e = 14;
    const std::vector<Captions::DisplayLine> lines = document(words).displayLines(4);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, 10);
    EXPECT_EQ(lines[0].end, 12);
    EXPECT_EQ(lines[1].start, 12);
    EXPECT_EQ(lines[1].end, 14);
}

TEST(DisplayLines, SpreadingStopsAtTheNextLineThatStartsLater)
{
    // Three screens: two revealed at 0 s, the third at 3 s; the first two share 0…3 s by length.
    std::vector<Word> words{Word{.w = "aaaaaaaaa", .t = 0}, Word{.w = "bbb", .t = 0, .b = true},
                            Word{.w = "ccc", .t = 3, .e = 5, .b = true}};
    Captions captions = document(words);
    captions.fixedLines = true;
    const std::vector<Captions::DisplayLine> lines = captions.displayLines(4);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].start, 9 * 3.0 / 12);
    EXPECT_EQ(lines[2].start, 3);
    EXPECT_EQ(lines[2].end, 5);
}

TEST(DisplayLines, EmptyWordsNeitherDivideByZeroNorVanish)
{
    const Captions captions = document({Word{.w = "", .t = 0}, Word{.w = "", .t = 0, .j = true}});
    const std::vector<Captions::DisplayLine> lines = captions.displayLines(4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].words, (Range{0, 2}));
}

}  // namespace
