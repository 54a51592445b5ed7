/*
 * Checks how timed words are grouped into captions and what is worked out from the groups: end
 * times, frozen breaks, joined words, lines in display time and the position on screen. Without
 * fixed lines a caption can end at a sentence, a pause, the length limit or an explicit end; with
 * them only explicit ends count. Grouping yields Segments that name their first word by index, and
 * these are handed back to the document for end times and text. Expected times therefore depend on
 * the following word as well as on the caption itself.
 */
#include "caption_fixtures.h"

#include "captions/caption_style.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A sentence end breaks only once the caption is long enough: "Hello there." with 12 characters
// does, while "Hi." with 3 and "Yes!" with 4 go on. Pauses are measured between word starts, and
// 1.5 s exactly still holds the caption together.
TEST(Segments, BreakAtSentencesPausesLengthAndExplicitEnds)
{
    struct Case {
        const char* name;
        Captions captions;
        std::vector<QString> texts;
    };
    Captions fixed = document({Word{.w = "One.", .t = 0}, Word{.w = "Two", .t = 9}, Word{.w = "three.", .t = 9.5}});
    fixed.fixedLines = true;
    const Case cases[] = {
        {"sentenceOfTwelve",
         document({Word{.w = "Hello", .t = 0}, Word{.w = "there.", .t = 0.5}, Word{.w = "How", .t = 1}}),
         {"Hello there.", "How"}},
        {"shortSentenceGoesOn", document({Word{.w = "Hi.", .t = 0}, Word{.w = "you", .t = 0.2}}), {"Hi. you"}},
        {"questionAndExclamation",
         document({Word{.w = "Really,", .t = 0}, Word{.w = "truly?", .t = 0.1}, Word{.w = "Yes!", .t = 0.2},
                   Word{.w = "so", .t = 0.3}}),
         {"Really, truly?", "Yes! so"}},
        {"pauseOfExactlyOneAndAHalf", document({Word{.w = "a", .t = 0}, Word{.w = "b", .t = 1.5}}), {"a b"}},
        {"longerPause", document({Word{.w = "a", .t = 0}, Word{.w = "b", .t = 1.5001}}), {"a", "b"}},
        {"explicitEnd", document({Word{.w = "a", .t = 0, .e = 0.5}, Word{.w = "b", .t = 0.6}}), {"a", "b"}},
        {"fixedLinesKeepOnlyExplicitEnds", fixed, {"One. Two three."}},
        {"noWords", document({}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionTexts(c.captions), c.texts) << c.name;
}

TEST(Segments, NoCaptionPassesSeventyFourCharacters)
{
    // Twelve words of 5 and the 11 spaces between them make 71 characters. A thirteenth would make
    // 77, so it opens the next caption.
    const Captions thirteen = document(wordsOfLengths({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
    const std::vector<Segment> segments = thirteen.segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].text.size(), 71);
    EXPECT_EQ(segments[1].id, 12);

    // Only a word that is long on its own makes a longer caption.
    const Captions longWord = document(wordsOfLengths({3, 80, 3}));
    EXPECT_EQ(longWord.segments().size(), 3u);
    // Characters, not code units, count: 30 accented letters are 30 characters.
    QString accented;
    for (int i = 0; i < 30; ++i)
        accented += QStringLiteral("e\u0301");
    // Both words and the space come to 61 characters but 121 code units, so counting units would
    // split them.
    const Captions twoAccented = document({Word{.w = accented, .t = 0}, Word{.w = accented, .t = 0.1}});
    EXPECT_EQ(twoAccented.segments().size(), 1u);
}

TEST(Segments, CarryFirstAndLastWordTimes)
{
    const Captions captions = document({Word{.w = "a", .t = 1}, Word{.w = "b", .t = 1.25, .e = 3}, Word{.w = "c", .t = 4}});
    // The third value is the start of the last word, 1.25 for b, and not its explicit end of 3.
    EXPECT_EQ(captions.segments(),
              (std::vector<Segment>{{0, 1, 1.25, "a b"}, {2, 4, 4, "c"}}));
}

// The end is the last word's start plus the hold, cut at the next word: 10 + 4 is cut to 11, while
// 10 + 2 stays 12 before a word at 12.5. A hold of zero or less counts as 3 s, giving 13. A next
// word at 9, before the last one, cannot pull the end below 10.
TEST(SegmentEnd, HoldsButNeverPastTheNextWord)
{
    struct Case {
        double nextWord;  // NaN: no next word
        double hold;
        double end;
    };
    const Case cases[] = {
        {11, 4, 11}, {11, 0, 11}, {20, 0, 13}, {20, std::nan(""), 13}, {NAN, -1, 13}, {9, 4, 10}, {12.5, 2, 12},
    };
    for (const Case& c : cases) {
        std::vector<Word> words{Word{.w = "last", .t = 10}};
        if (!std::isnan(c.nextWord))
            words.push_back(Word{.w = "next", .t = c.nextWord});
        // Built by hand because grouping could put "next" into the same caption when it follows
        // closely.
        const Segment caption{0, 10, 10, "last"};
        EXPECT_EQ(document(words).segmentEnd(caption, c.hold), c.end) << c.nextWord << " " << c.hold;
    }
    const Captions explicitEnd = document({Word{.w = "a", .t = 1, .e = 1.5}, Word{.w = "b", .t = 9}});
    EXPECT_EQ(explicitEnd.segmentEnd(explicitEnd.segments()[0], 4), 1.5);
}

TEST(FixLines, FreezesTheCurrentBreaks)
{
    Captions captions = document({Word{.w = "Hello", .t = 0}, Word{.w = "there.", .t = 0.5}, Word{.w = "How", .t = 1},
                                  Word{.w = "now", .t = 4, .e = 4.5}, Word{.w = "end", .t = 10}});
    const std::vector<Segment> before = captions.segments();
    captions.fixLines(4);
    EXPECT_TRUE(captions.fixedLines);
    EXPECT_EQ(captions.segments(), before);
    // 0.5 plus the hold of 4 would be 4.5, but the next word starts at 1.
    EXPECT_EQ(captions.words[1].e, 1.0);   // held until the next word
    EXPECT_EQ(captions.words[3].e, 4.5);   // kept
    EXPECT_EQ(captions.words[4].e, 14.0);  // the full hold
    // Only a caption's last word gets an end; one on "Hello" would split the caption it is meant
    // to preserve.
    EXPECT_EQ(captions.words[0].e, std::nullopt);

    Captions empty = document({});
    empty.fixLines(4);
    EXPECT_TRUE(empty.fixedLines);
}

// The words take their caption's start, but the end is still worked out from the original times.
// "now" started at 1.6, so its caption ends at 5.6 and not at 1.2 + 4.
TEST(AtOnce, ShowsEachCaptionWholeFromItsStart)
{
    const Captions captions = document({Word{.w = "Hello", .t = 0}, Word{.w = "there.", .t = 0.5}, Word{.w = "How", .t = 1.2},
                                        Word{.w = "now", .t = 1.6}});
    const Captions atOnce = captions.atOnce(true, 4);
    ASSERT_EQ(atOnce.words.size(), 4u);
    EXPECT_EQ(atOnce.words[1].t, 0);
    EXPECT_EQ(atOnce.words[1].e, 1.2);
    EXPECT_EQ(atOnce.words[3].t, 1.2);
    EXPECT_EQ(atOnce.words[3].e, 5.6);
    EXPECT_TRUE(atOnce.fixedLines);

    EXPECT_EQ(captions.atOnce(false, 4), captions);
    // Without word times there is nothing to gather, so the document comes back unchanged.
    Captions imported = captions;
    imported.wordTimed = false;
    EXPECT_EQ(imported.atOnce(true, 4), imported);
}

TEST(WordGroups, JoinedWordsStayWithTheWordBefore)
{
    const Captions captions = document({Word{.w = "New"}, Word{.w = "York", .j = true}, Word{.w = "is", .j = false},
                                        Word{.w = "big", .j = true}, Word{.w = "!", .j = true}, Word{.w = "x"}});
    using R = Captions::WordRange;
    EXPECT_EQ(captions.wordGroups(0, 6), (std::vector<R>{{0, 2}, {2, 5}, {5, 6}}));
    // The first word of a range opens a group even when it is joined.
    EXPECT_EQ(captions.wordGroups(1, 4), (std::vector<R>{{1, 2}, {2, 4}}));
    EXPECT_TRUE(captions.wordGroups(3, 3).empty());
    // Bounds outside the document are cut to 0 and 6, which gives the same three groups as the
    // full range.
    EXPECT_EQ(captions.wordGroups(-2, 99).size(), 3u);
}

TEST(CaptionLines, AreInDisplayTimesWithLineBreaksAndAttributes)
{
    Captions captions = document({Word{.w = "Hello", .t = 2, .a = speaker("Ana", "FF0000")},
                                  Word{.w = "there.", .t = 2.5, .n = true}, Word{.w = "Bye", .t = 3.5}});
    captions.offset = 1.5;
    const std::vector<Captions::Line> lines = captions.captionLines(4);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 0);
    EXPECT_EQ(lines[0].seg.text, "Hello there.");
    EXPECT_EQ(lines[0].text, "Hello\nthere.");
    EXPECT_EQ(lines[0].start, 0.5);
    EXPECT_EQ(lines[0].end, 2.0);
    EXPECT_EQ(lines[0].info, speaker("Ana", "FF0000"));
    EXPECT_EQ(lines[1].number, 1);
    EXPECT_EQ(lines[1].end, 6.0);
    EXPECT_EQ(lines[1].info, std::nullopt);
}

// The number of words comes from the segment's text, so "a b c d" asks for four where two exist. A
// line flag on the caption's first word, as on b in the second check, writes no break.
TEST(CaptionText, SkipsWordsPastTheEnd)
{
    const Captions captions = document({Word{.w = "a"}, Word{.w = "b", .n = true}});
    EXPECT_EQ(captions.captionText({0, 0, 0, "a b c d"}), "a\nb");
    EXPECT_EQ(captions.captionText({1, 0, 0, "b"}), "b");
    EXPECT_EQ(captions.captionText({5, 0, 0, "x"}), "");
}

// A bar has only a top and a bottom: a custom height of 0.3 goes to the top, while 0.5, NaN and
// the middle go to the bottom. On the video a custom position needs a height and falls back to the
// bottom without one.
TEST(EffectivePosition, FollowsThePlacement)
{
    using P = Captions::Position;
    struct Case {
        P position;
        std::optional<double> height;
        CaptionStyle::Placement placement;
        P expected;
    };
    const auto bar = CaptionStyle::Placement::bar;
    const auto onVideo = CaptionStyle::Placement::onVideo;
    const Case cases[] = {
        {P::custom, 0.3, bar, P::top},         {P::custom, 0.5, bar, P::bottom},
        {P::custom, NAN, bar, P::bottom},      {P::custom, 0.3, onVideo, P::custom},
        {P::custom, std::nullopt, onVideo, P::bottom},
        {P::middle, std::nullopt, bar, P::bottom}, {P::middle, std::nullopt, onVideo, P::middle},
        {P::top, std::nullopt, bar, P::top},   {P::bottom, 0.1, onVideo, P::bottom},
    };
    for (const Case& c : cases) {
        Captions captions = document({});
        captions.position = c.position;
        captions.height = c.height;
        CaptionStyle style;
        style.placement = c.placement;
        EXPECT_EQ(captions.effectivePosition(style), c.expected);
    }
}

TEST(Grouping, DocumentsBreakingTheWordRulesStayInBounds)
{
    // As a hand-edited sidecar may hold: empty words and words with spaces.
    const Captions captions = document({Word{.w = "", .t = 0}, Word{.w = "two words", .t = 0.1}, Word{.w = "", .t = 5},
                                        Word{.w = "x", .t = 5.1}});
    const std::vector<Segment> segments = captions.segments();
    // Keeps the loop below from passing without having checked a single caption.
    ASSERT_FALSE(segments.empty());
    for (const Segment& segment : segments) {
        // The results here and below are ignored: the calls only have to cope with captions whose
        // text splits into a different number of words than the document holds.
        captions.segmentEnd(segment, 4);
        captions.captionText(segment);
    }
    captions.displayLines(4);
    captions.captionLines(4);
    // Runs from before the first word to well past the last one's hold, which ends at 9.1 s.
    for (double time = -1; time < 12; time += 0.05) {
        captions.shownText(false, false, time, 4);
        captions.shownText(true, false, time, 4);
        captions.shownText(false, true, time, 0);
        captions.rollState(time, 4);
    }
}

}  // namespace
