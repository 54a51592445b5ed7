/*
 * Checks how edits to caption timing change a document's words, by building small documents,
 * applying one edit and comparing the resulting starts, ends and texts. Most tests take a Segment
 * from the current document with segmentAt and pass it to the edit, which finds its caption
 * through it, so a segment has to be taken again once its caption has changed. Word times and
 * segment spans are document times, while times given to insertText, splitIndexAt and splitAtTime
 * are display times, which lie below document times by the offset. Edits that cannot be carried
 * out are expected to leave the whole document equal to its copy.
 */
#include "caption_fixtures.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Seconds a caption without an explicit end stays after its last word starts: words at 0 and 1
// give an end of 5.
constexpr double hold = 4;

// Captions of the given words and start times, each ended explicitly.
Captions captions(std::vector<std::tuple<const char*, std::vector<double>, double>> captionsOfWords)
{
    Captions result = document({});
    for (const auto& [texts, starts, end] : captionsOfWords) {
        for (Word& word : timedWords(texts, starts))
            result.words.push_back(word);
        // The end is stored on the caption's last word, and the next word pushed then begins a new
        // caption. Each entry needs at least one word, or this would overwrite the end of the
        // entry before it.
        result.words.back().e = end;
    }
    return result;
}

// (start, end) of every caption in document times.
std::vector<std::pair<double, double>> spans(const Captions& captions)
{
    std::vector<std::pair<double, double>> result;
    for (const Segment& segment : captions.segments())
        result.emplace_back(segment.start, captions.segmentEnd(segment, hold));
    return result;
}

// Pointwise hands over each actual and expected pair as one tuple. DoubleNear compares single
// numbers only, so both halves of the pairs are compared here, with the same tolerance of 1e-9.
MATCHER(NearPair, "")
{
    return std::abs(std::get<0>(arg).first - std::get<1>(arg).first) < 1e-9
           && std::abs(std::get<0>(arg).second - std::get<1>(arg).second) < 1e-9;
}

TEST(Retime, MapsWordsIntoTheNewSpanInProportion)
{
    // The span shrinks from 4 s to 2 s, so distances from the start are halved: "b" at 1 goes to
    // 10.5 and "c" at 2 to 11. Only the last word carries the end.
    Captions proportional = captions({{"a b c", {0, 1, 2}, 4}});
    proportional.retime(segmentAt(proportional, 0), 10, 12, hold);
    EXPECT_THAT(times(proportional), ElementsAre(10, 10.5, 11));
    EXPECT_THAT(ends(proportional), ElementsAre(std::nullopt, std::nullopt, 12.0));

    // A word at the very end stays a little before it.
    Captions atTheEnd = captions({{"a b", {0, 1}, 1}});
    // In plain proportion "b" would land on 20, the new end, where it would have no time left. It
    // is expected at 19.8.
    atTheEnd.retime(segmentAt(atTheEnd, 0), 10, 20, hold);
    EXPECT_THAT(times(atTheEnd), Pointwise(DoubleNear(1e-9), std::vector<double>{10, 19.8}));

    // The old span has no length, so no proportion can be taken from it. Both words go to the new
    // start, and the end is still set.
    Captions empty = captions({{"a b", {5, 5}, 5}});
    empty.retime(segmentAt(empty, 0), 1, 3, hold);
    EXPECT_THAT(times(empty), ElementsAre(1, 1));
    EXPECT_EQ(empty.words[1].e, 3);
}

TEST(SetTimes, StaysBetweenItsNeighboursAndMovesThemAside)
{
    struct Case {
        const char* name;
        double start;
        double end;
        std::vector<std::pair<double, double>> spans;
    };
    // "b" is edited between "a" at 0 to 1 and "c" at 4 to 5, and each caption keeps at least 0.3
    // s. So "b" starts no earlier than 0.3 and ends no later than 4.7, which leaves "c" its 0.3 s
    // before 5. A request for 4.6 to 4.65 is therefore widened to the left, to 4.4 to 4.7.
    const Case cases[] = {
        {"inside", 2.5, 3.5, {{0, 1}, {2.5, 3.5}, {4, 5}}},
        {"shortWidenedToTheRight", 2, 2.1, {{0, 1}, {2, 2.3}, {4, 5}}},
        {"shortWidenedToTheLeftAtTheLimit", 4.6, 4.65, {{0, 1}, {4.4, 4.7}, {4.7, 5}}},
        {"cutsThePrevious", 0.5, 3, {{0, 0.5}, {0.5, 3}, {4, 5}}},
        {"notBeforeThePreviousStart", -3, 3, {{0, 0.3}, {0.3, 3}, {4, 5}}},
        {"pushesTheNextKeepingItsEnd", 2, 4.5, {{0, 1}, {2, 4.5}, {4.5, 5}}},
        {"endBeforeStart", 3, 1, {{0, 1}, {3, 3.3}, {4, 5}}},
    };
    for (const Case& c : cases) {
        Captions edited = captions({{"a", {0}, 1}, {"b", {2}, 3}, {"c", {4}, 5}});
        edited.setTimes(segmentAt(edited, 1), c.start, c.end, hold);
        EXPECT_THAT(spans(edited), Pointwise(NearPair(), c.spans)) << c.name;
    }
}

TEST(SetTimes, NothingChangesWithoutRoomOrWithAStaleCaption)
{
    // "a" needs the time up to 0.3 and "c" needs it from 0.5 on. The 0.2 s between them is less
    // than the 0.3 s that "b" must have.
    const Captions tight = captions({{"a", {0}, 0.2}, {"b", {0.3}, 0.4}, {"c", {0.5}, 0.8}});
    Captions edited = tight;
    edited.setTimes(segmentAt(edited, 1), 0.3, 0.45, hold);
    EXPECT_EQ(edited, tight);

    // The segment is altered so that its text no longer matches the caption, which holds the one
    // word "b".
    Segment stale = segmentAt(edited, 1);
    stale.id = 2;
    stale.text = "b c";
    edited.setTimes(stale, 0.3, 0.45, hold);
    EXPECT_EQ(edited, tight);
}

TEST(SplitAtWord, SplitsAtAProportionalTime)
{
    // Two of four equally long words come before the split, so it falls at half of the 4 s. The
    // new caption takes over the speaker, as it would otherwise have none, and the n of its first
    // word is cleared.
    Captions split = captions({{"a b c d", {0, 1, 2, 3}, 4}});
    split.words[0].a = speaker("Ann");
    split.words[2].n = true;
    split.splitAtWord(segmentAt(split, 0), 2, hold);
    EXPECT_THAT(times(split), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(ends(split), ElementsAre(std::nullopt, 2.0, std::nullopt, 4.0));
    EXPECT_EQ(split.words[2].a, speaker("Ann"));
    EXPECT_FALSE(split.words[2].n);
    EXPECT_EQ(captionTexts(split), (std::vector<QString>{"a b", "c d"}));

    // Uneven words are placed in proportion within each half.
    Captions uneven = captions({{"a b c d", {0, 0.5, 1, 2}, 4}});
    // One of four words puts the split at 1, although "b" started at 0.5. The second half is
    // mapped from 0.5 to 4 onto 1 to 4, a factor of 6/7: "c" was 0.5 s after "b" and is now 3/7 s
    // after it, "d" was 1.5 s after and is now 9/7 s after.
    uneven.splitAtWord(segmentAt(uneven, 0), 1, hold);
    EXPECT_THAT(times(uneven), Pointwise(DoubleNear(1e-9), std::vector<double>{0, 1, 1 + 3.0 / 7, 1 + 9.0 / 7}));

    // Splitting at 0 or 4 would leave one half without words, and -1 is no word at all.
    for (const int k : {0, 4, -1}) {
        Captions unchanged = captions({{"a b c d", {0, 1, 2, 3}, 4}});
        const Captions before = unchanged;
        unchanged.splitAtWord(segmentAt(unchanged, 0), k, hold);
        EXPECT_EQ(unchanged, before) << k;
    }
}

TEST(MoveWord, StaysBetweenThePreviousCaptionAndTheEnd)
{
    struct Case {
        const char* name;
        int k;
        double time;
        std::vector<double> times;
    };
    // The index k counts within the second caption, while the expected times begin with "p" of the
    // first. Words keep their order: "a" moved to 3.5 takes "b" from 3 along, but "c" at 4.5
    // stays. The limits are the previous caption's end at 1 and 0.05 s before the caption's own
    // end at 5.
    const Case cases[] = {
        {"pushesLaterWords", 0, 3.5, {0, 3.5, 3.5, 4.5}},
        {"pullsEarlierWords", 2, 2.2, {0, 2, 2.2, 2.2}},
        {"notPastTheEnd", 1, 10, {0, 2, 4.95, 4.95}},
        {"notBeforeThePreviousCaptionEnds", 0, 0.5, {0, 1, 3, 4.5}},
    };
    for (const Case& c : cases) {
        Captions moved = captions({{"p", {0}, 1}, {"a b c", {2, 3, 4.5}, 5}});
        moved.moveWord(segmentAt(moved, 1), c.k, c.time, hold);
        EXPECT_THAT(times(moved), Pointwise(DoubleNear(1e-9), c.times)) << c.name;
        EXPECT_EQ(moved.words[3].e, 5) << c.name;
    }

    // With no caption before it, the first word is held at 0.
    Captions first = captions({{"a b", {2, 3}, 4}});
    first.moveWord(segmentAt(first, 0), 0, -5, hold);
    EXPECT_THAT(times(first), ElementsAre(0, 3));

    // Index 2 is one past the last of the two words.
    const Captions before = first;
    first.moveWord(segmentAt(first, 0), 2, 1, hold);
    EXPECT_EQ(first, before);
}

TEST(SpreadWords, SpreadsWordGroupsOrShowsThemAtOnce)
{
    Captions spread = captions({{"a b c", {0, 0, 0}, 3}});
    // This puts "b" in one group with "a", so two groups share the 3 s and "c" starts at 1.5. The
    // copy below is made afterwards and has the same groups.
    spread.words[1].j = true;
    Captions atOnce = spread;
    spread.spreadWords(segmentAt(spread, 0), true, hold);
    EXPECT_THAT(times(spread), ElementsAre(0, 0, 1.5));
    EXPECT_EQ(spread.words[2].e, 3);

    // Gives "c" a start of its own, so that showing the words at once has something to change.
    atOnce.words[2].t = 1;
    atOnce.spreadWords(segmentAt(atOnce, 0), false, hold);
    EXPECT_THAT(times(atOnce), ElementsAre(0, 0, 0));

    // Without an explicit end the caption keeps the end it had.
    Captions open = document(timedWords("a b", {0, 1}));
    // The end is 1 + 4 = 5 before the edit and has to be stored. Otherwise "b", now at 2.5, would
    // move it to 6.5.
    open.spreadWords(segmentAt(open, 0), true, hold);
    EXPECT_THAT(times(open), ElementsAre(0, 2.5));
    EXPECT_EQ(open.words[1].e, 5);
}

TEST(InsertText, MakesACaptionAtTheTimeBeforeTheNextWord)
{
    struct Case {
        const char* name;
        const char* text;
        double time;
        double nextStart;
        double end;
    };
    // The next word limits the length: two words at 5 would last until 7 but end at 6 when a word
    // starts there. With the next word at 5.1, the minimum of 0.3 s wins and the caption overlaps
    // it until 5.3.
    const Case cases[] = {
        {"threeWordsTakeTwoSeconds", "one two three", 5, 10, 7},
        {"tenWordsTakeFourAndAHalf", "a b c d e f g h i j", 5, 10, 9.5},
        {"cutShortByTheNextWord", "one two", 5, 6, 6},
        {"stillLastsAFewTenths", "one", 5, 5.1, 5.3},
    };
    for (const Case& c : cases) {
        Captions inserted = captions({{"x", {0}, 1}, {"y", {c.nextStart}, c.nextStart + 1}});
        inserted.offset = 1.5;
        // The time is passed as display time, and the offset is added back on insertion: 3.5
        // becomes the document time 5 expected below.
        inserted.insertText(c.text, c.time - 1.5, hold);
        const std::vector<Segment> segments = inserted.segments();
        ASSERT_EQ(segments.size(), 3u) << c.name;
        EXPECT_EQ(segments[1].text, c.text) << c.name;
        EXPECT_EQ(segments[1].start, c.time) << c.name;
        EXPECT_DOUBLE_EQ(inserted.segmentEnd(segments[1], hold), c.end) << c.name;
        EXPECT_FALSE(inserted.words[1].a) << c.name;
    }
}

TEST(InsertText, CutsACaptionThatRunsPastTheTime)
{
    // "x" would run until 8 and is cut at 5, where the new caption starts. That one ends at 7,
    // well before "y", which keeps its times.
    Captions inserted = captions({{"x", {4}, 8}, {"y", {10}, 11}});
    inserted.insertText("new", 5, hold);
    EXPECT_EQ(captionTexts(inserted), (std::vector<QString>{"x", "new", "y"}));
    EXPECT_THAT(ends(inserted), ElementsAre(5.0, 7.0, 11.0));

    Captions open = document(timedWords("x", {0}));
    open.insertText("new", 10, 0);
    EXPECT_TRUE(open.fixedLines);
    EXPECT_THAT(ends(open), ElementsAre(3.0, 12.0));  // every caption's end fixed first

    // Text of white space alone holds no words, so no caption is made.
    const Captions before = open;
    open.insertText(" \n", 11, hold);
    EXPECT_EQ(open, before);
}

// Adding a caption at the playhead inside a word-timed caption makes a new
// caption there; the rest of the old one follows with its attributes.
TEST(InsertText, SplitsACaptionAtATimeBetweenItsWords)
{
    Captions inserted = captions({{"a b c d", {0, 1, 2.5, 3}, 5}});
    inserted.words[0].a = speaker("Ann", "FF0000");
    inserted.words[2].b = true;
    // The new caption would last 2 s but stops at 2.5, where "c" starts. "c" and "d" keep their
    // times and the end at 5.
    inserted.insertText("new", 2, hold);
    EXPECT_EQ(captionTexts(inserted), (std::vector<QString>{"a b", "new", "c d"}));
    EXPECT_THAT(ends(inserted), ElementsAre(std::nullopt, 2.0, 2.5, std::nullopt, 5.0));
    // Index 3 is "c", moved up by the inserted word. It now begins a caption, so it gets the
    // speaker of the old one and loses its b, while the inserted word has no speaker.
    EXPECT_EQ(inserted.words[3].a, speaker("Ann", "FF0000"));
    EXPECT_FALSE(inserted.words[3].b);
    EXPECT_FALSE(inserted.words[2].a);
}

TEST(ShiftTimes, KeepsCaptionsApartAndAfterDisplayTimeZero)
{
    struct Case {
        const char* name;
        Captions captions;
        int first;
        int count;
        bool toEnd;
        double amount;
        double applied;
        std::vector<double> times;
    };
    // Display time is 3.5 - 1.5 = 2 here, so the caption can go back by 2 at most. The next one
    // already lies at -0.5 and may not go back at all.
    Captions early = captions({{"a", {3.5}, 4.5}});
    early.offset = 1.5;
    Captions beforeZero = captions({{"a", {1}, 2}});
    beforeZero.offset = 1.5;
    const Captions three = captions({{"a", {0}, 1}, {"b", {5}, 6}, {"c", {10}, 11}});
    // The amount is cut to what fits. "a" ends at 1 and must end by 4.9, a tenth before "b", so it
    // moves by 3.9. Going back, the tenth is counted from the previous caption's start, not its
    // end: "b" may reach 0.1. With toEnd the count is ignored, and a count past the last caption
    // stops there. A remaining move of 0.0004 counts as none.
    const Case cases[] = {
        {"notBeforeDisplayZero", early, 0, 1, false, -10, -2, {1.5}},
        {"notFurtherBackBeforeZero", beforeZero, 0, 1, false, -1, 0, {1}},
        {"keepsATenthBeforeTheNext", three, 0, 1, false, 10, 3.9, {3.9, 5, 10}},
        {"keepsATenthAfterThePrevious", three, 1, 1, false, -10, -4.9, {0, 0.1, 10}},
        {"throughTheEnd", three, 1, 0, true, 2, 2, {0, 7, 12}},
        {"countPastTheEnd", three, 1, 5, false, 2, 2, {0, 7, 12}},
        {"tooSmallToMove", captions({{"a", {0}, 1}, {"b", {0.1004}, 2}}), 1, 1, false, -1, 0, {0, 0.1004}},
        {"noSuchCaption", three, 3, 1, false, 1, 0, {0, 5, 10}},
        {"noCaptions", three, 1, 0, false, 1, 0, {0, 5, 10}},
    };
    for (const Case& c : cases) {
        Captions shifted = c.captions;
        EXPECT_NEAR(shifted.shiftTimes(c.first, c.count, c.toEnd, c.amount, hold), c.applied, 1e-9) << c.name;
        EXPECT_THAT(times(shifted), Pointwise(DoubleNear(1e-9), c.times)) << c.name;
    }
}

TEST(ShiftTimes, CutsThePreviousCaptionWhereTheShiftedOneNowStarts)
{
    Captions shifted = captions({{"a", {0}, 3}, {"b", {5}, 6}});
    // "b" now starts at 0.5, inside "a", which is cut from 3 to 0.5. "b" keeps its length of 1 s.
    EXPECT_EQ(shifted.shiftTimes(1, 1, false, -4.5, hold), -4.5);
    EXPECT_THAT(ends(shifted), ElementsAre(0.5, 1.5));
}

TEST(ShiftTimes, CaptionsWithoutRoomOnEitherSideStay)
{
    // Either limit alone would move "b" before "a" or into "c".
    const Captions crowded = captions({{"a", {0}, 0.04}, {"b", {0.05}, 0.1}, {"c", {0.12}, 1}});
    Captions shifted = crowded;
    // To end a tenth before "c", "b" would have to move by -0.08, and to start a tenth after "a"
    // by +0.05. No amount meets both, so 0 is returned.
    EXPECT_EQ(shifted.shiftTimes(1, 1, false, 1, hold), 0);
    EXPECT_EQ(shifted, crowded);
}

// A caption added just before the next one still lasts 0.3 s and so runs past
// the next caption's start. Words placed within it stay before that start.
TEST(TimingEdits, WordsOfACaptionThatRunsIntoTheNextStayBeforeIt)
{
    Captions overlapping = captions({{"x", {0}, 1}, {"y", {5.1}, 6}});
    overlapping.insertText("one two", 5, hold);
    ASSERT_THAT(ends(overlapping), ElementsAre(1.0, std::nullopt, 5.3, 6.0));
    // Taken once and used for each edit, which works because every edit starts from a fresh copy
    // of the same document.
    const Segment added = segmentAt(overlapping, 1);
    const std::vector<std::pair<const char*, std::function<void(Captions&)>>> edits{
        {"moveWord", [&](Captions& c) { c.moveWord(added, 1, 10, hold); }},
        {"spreadWords", [&](Captions& c) { c.spreadWords(added, true, hold); }},
        {"splitAtWord", [&](Captions& c) { c.splitAtWord(added, 1, hold); }},
    };
    for (const auto& [name, edit] : edits) {
        Captions edited = overlapping;
        edit(edited);
        // Half of the span from 5 to 5.3 is 5.15, so spreading or splitting in plain proportion
        // would put "two" after "y" at 5.1.
        EXPECT_LE(edited.words[2].t, 5.1) << name;
        EXPECT_EQ(edited.words[3].t, 5.1) << name;
    }

    // Pushed aside by the caption before it, such a caption is squeezed in
    // before the next one too.
    Captions pushed = captions({{"x", {0}, 1}, {"p q", {2, 5.05}, 5.3}, {"y", {5.1}, 6}});
    pushed.fixedLines = true;
    // "p q" is pushed from 2 to 5.3 into 4 to 5.3. In proportion "q" would land near 5.2, so it is
    // held at 5.1, the start of "y".
    pushed.setTimes(segmentAt(pushed, 0), 2, 4, hold);
    EXPECT_THAT(times(pushed), ElementsAre(2, 4, 5.1, 5.1));

    // A word held back by a previous caption that ends later takes its
    // caption's end along.
    Captions held = captions({{"new", {5}, 5.3}, {"y", {5.1}, 5.2}});
    held.moveWord(segmentAt(held, 1), 0, 5.15, hold);
    EXPECT_EQ(held.words[1].t, 5.3);
    EXPECT_EQ(held.words[1].e, 5.3);
}

TEST(JoinNext, MakesOneCaptionOfTwo)
{
    Captions joined = captions({{"a", {0}, 1}, {"b", {1.2}, 2}});
    joined.words[1].a = speaker("Ben");
    joined.words[1].n = true;
    // The joined caption keeps the speaker of its first word, so "Ben" is dropped, and the n that
    // "b" had is cleared.
    joined.joinNext(segmentAt(joined, 0));
    EXPECT_EQ(captionTexts(joined), std::vector<QString>{"a b"});
    EXPECT_FALSE(joined.words[1].a);
    EXPECT_FALSE(joined.words[1].n);

    // The one caption left has no next one to join.
    const Captions before = joined;
    joined.joinNext(segmentAt(joined, 0));
    EXPECT_EQ(joined, before);
}

TEST(SplitAtTime, SplitsWhereTheTimeFallsAndMakesTheHalvesMeet)
{
    // Word-timed: before the first word at or after the time.
    Captions timed = captions({{"a b c d", {0, 1, 2, 3}, 4}});
    timed.offset = 1;
    // Display time 0.5 is document time 1.5, and the first word from there on is "c" at 2. The
    // split itself is made at 1.5, so "c" moves back to where the first half ends.
    EXPECT_EQ(timed.splitIndexAt(segmentAt(timed, 0), 0.5, hold), 2);
    timed.splitAtTime(segmentAt(timed, 0), 0.5, hold);
    EXPECT_EQ(captionTexts(timed), (std::vector<QString>{"a b", "c d"}));
    EXPECT_THAT(spans(timed), Pointwise(NearPair(), std::vector<std::pair<double, double>>{{0, 1.5}, {1.5, 4}}));

    // Not word-timed: in proportion to the time.
    Captions imported = captions({{"a b c d e f g h i", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 9}});
    // All words start at 0, so their times cannot tell where to split. Instead 3 of 9 s gives 3 of
    // the 9 words.
    imported.wordTimed = false;
    EXPECT_EQ(imported.splitIndexAt(segmentAt(imported, 0), 3, hold), 3);
    imported.splitAtTime(segmentAt(imported, 0), 3, hold);
    EXPECT_EQ(captionTexts(imported), (std::vector<QString>{"a b c", "d e f g h i"}));
    EXPECT_THAT(spans(imported), Pointwise(NearPair(), std::vector<std::pair<double, double>>{{0, 3}, {3, 9}}));
}

TEST(SplitAtTime, NeedsRoomOnEitherSide)
{
    // 0.1 and 3.9 would leave one half only 0.1 s long, and -1 and 4.5 lie outside the caption.
    const Captions original = captions({{"a b c d", {0, 1, 2, 3}, 4}, {"e", {5}, 6}});
    for (const double time : {0.1, 3.9, -1.0, 4.5}) {
        Captions split = original;
        EXPECT_EQ(split.splitIndexAt(segmentAt(split, 0), time, hold), std::nullopt) << time;
        split.splitAtTime(segmentAt(split, 0), time, hold);
        EXPECT_EQ(split, original) << time;
    }
    // A caption of one word cannot be divided, even at its middle.
    Captions single = original;
    EXPECT_EQ(single.splitIndexAt(segmentAt(single, 1), 5.5, hold), std::nullopt);
}

TEST(SplitAtWordAndTime, InvalidWordsChangeNothing)
{
    // The time 1.5 lies inside the caption, so it is the word index that rules the split out:
    // either half would be empty.
    const Captions original = captions({{"a b", {0, 1}, 2}, {"c", {3}, 4}});
    for (const int k : {0, 2}) {
        Captions split = original;
        split.splitAtWordAndTime(segmentAt(split, 0), k, 1.5, hold);
        EXPECT_EQ(split, original) << k;
    }
}

}  // namespace
