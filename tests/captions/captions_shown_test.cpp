/*
 * Checks which text, colours and line breaks are shown at a playback time in the word-by-word,
 * one-line and roll-up displays, and how rollState follows the newest word. Small hand-timed
 * documents pin down holds, ends, speaker labels and tolerances. Later tests build long documents
 * and require the answers worked out from the words around a time to equal those of the whole
 * document. There wordsAround or wordsAroundLines picks a range, excerpt cuts it out, and the same
 * queries run on the part and on the whole. Both range functions need word times that do not run
 * backwards.
 */
#include "caption_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using ShownText = Captions::ShownText;

// The first flag of shownText selects the one-line display and the second the roll-up; with both
// false the text grows word by word. The hold is the number of seconds a text may outstay its last
// word, and 0 means that it does not time out.
ShownText wordByWord(const Captions& captions, double time, double hold = 4)
{
    return captions.shownText(false, false, time, hold);
}

ShownText oneLine(const Captions& captions, double time, double hold = 4)
{
    return captions.shownText(true, false, time, hold);
}

ShownText rollUp(const Captions& captions, double time, double hold = 4)
{
    return captions.shownText(false, true, time, hold);
}

// Short captions, each ended explicitly: "w0" … "wN", one a second.
Captions shortCaptions(int count, std::function<std::optional<LineInfo>(int)> info = {})
{
    // Word i runs from i to i + 0.9, so w1 lasts from 1 to 1.9 s and a pause of 0.1 s follows it.
    // The explicit ends make each word a caption of its own.
    std::vector<Word> words;
    for (int i = 0; i < count; ++i)
        words.push_back(Word{.w = QStringLiteral("w%1").arg(i), .t = double(i), .e = i + 0.9,
                             .a = info ? info(i) : std::nullopt});
    return document(words);
}

TEST(ShownText, NothingBeforeTheFirstWord)
{
    Captions captions = document({Word{.w = "Good", .t = 1, .a = speaker("Ana", "FF0000")}});
    // With this offset a playhead of 0.4 stands for 0.9 s, still before the word at 1 s, while 0.5
    // stands for exactly 1 s, which already counts as started.
    captions.offset = 0.5;
    for (const ShownText& shown : {wordByWord(captions, 0.4), oneLine(captions, 0.4), rollUp(captions, 0.4)})
        EXPECT_EQ(shown, ShownText{});
    EXPECT_EQ(captions.rollState(0.4, 4), RollState{});
    EXPECT_EQ(wordByWord(captions, 0.5).text, "Ana: Good");  // offset added to the playhead
}

TEST(ShownText, WordByWordRevealsUntilTheExplicitEnd)
{
    const Captions captions = document({Word{.w = "Good", .t = 1}, Word{.w = "morning", .t = 1.4, .e = 3}});
    EXPECT_EQ(wordByWord(captions, 1.2).text, "Good");
    EXPECT_EQ(wordByWord(captions, 2).text, "Good morning");
    // The explicit end is exclusive: at exactly 3 s the text is already gone, well before the hold
    // of 4 s would have run out.
    EXPECT_EQ(wordByWord(captions, 3).text, "");
}

TEST(ShownText, WordByWordTimesOutAfterTheHold)
{
    const Captions captions = document({Word{.w = "Hi", .t = 0}});
    // The hold limit is inclusive: a word from 0 s still shows at exactly 4 s and is gone at
    // 4.001. A hold of 0 switches the time-out off, so the word is still there after 1000 s.
    EXPECT_EQ(wordByWord(captions, 4, 4).text, "Hi");
    EXPECT_EQ(wordByWord(captions, 4.001, 4).text, "");
    EXPECT_EQ(wordByWord(captions, 1000, 0).text, "Hi");
}

TEST(ShownText, WordByWordKeepsTheCaptionsLineBreaks)
{
    const Captions captions = document({Word{.w = "one", .t = 0}, Word{.w = "two", .t = 0.5, .n = true}});
    EXPECT_EQ(wordByWord(captions, 1).text, "one\ntwo");
}

TEST(ShownText, RunningTextReachesBackIntoTheCaptionBefore)
{
    // "there." ends the first caption by length and punctuation; "How" follows closely.
    const Captions captions = document({Word{.w = "Hello", .t = 0, .a = LineInfo{.color = "00FF00"}},
                                        Word{.w = "there.", .t = 0.5}, Word{.w = "How", .t = 1, .a = LineInfo{.color = "0000FF"}}});
    EXPECT_EQ(captions.segmentTextAt(1.2, 4), "Hello there. How");
    // The text spans two captions but has one colour, that of the caption with the newest word:
    // the blue of "How", not the green of "Hello". With the shorter hold below, the 0.5 s between
    // the starts of "there." and "How" exceeds 0.4 s, so only "How" remains.
    EXPECT_EQ(wordByWord(captions, 1.2), (ShownText{"Hello there. How", "0000FF"}));
    // A gap longer than the hold stops the reach.
    EXPECT_EQ(captions.segmentTextAt(1.2, 0.4), "How");
}

TEST(ShownText, SpeakerLabelsOnlyWhenTheSpeakerChanges)
{
    // The explicit ends leave a second of silence between captions, so each sentence is shown
    // alone and its label can be checked by itself. An empty speaker name is a change of speaker
    // too, but gives no label.
    Captions captions = document({Word{.w = "One.", .t = 0, .e = 1, .a = speaker("Ana")},
                                  Word{.w = "Two.", .t = 2, .e = 3, .a = speaker("Ana")},
                                  Word{.w = "Three.", .t = 4, .e = 5, .a = speaker("Ben")},
                                  Word{.w = "Four.", .t = 6, .e = 7, .a = speaker("")}});
    EXPECT_EQ(wordByWord(captions, 0.5).text, "Ana: One.");
    EXPECT_EQ(wordByWord(captions, 2.5).text, "Two.");
    EXPECT_EQ(wordByWord(captions, 4.5).text, "Ben: Three.");
    EXPECT_EQ(wordByWord(captions, 6.5).text, "Four.");
    EXPECT_EQ(captions.speakerLabel(1), "");
    EXPECT_EQ(captions.speakerLabel(2), "Ben: ");
    // A word index that starts no caption still gets the label.
    EXPECT_EQ(captions.speakerLabel(2, {}), "Ben: ");
    // The document has four words, so index 9 is past the end and gives an empty label.
    EXPECT_EQ(captions.speakerLabel(9), "");

    // Turning names off must silence both the shown text and direct calls to speakerLabel.
    captions.showNames = false;
    EXPECT_EQ(wordByWord(captions, 0.5).text, "One.");
    EXPECT_EQ(captions.speakerLabel(2), "");
}

TEST(ShownText, SpeakerLabelUsesTheGivenCaptions)
{
    const Captions captions = document({Word{.w = "a", .t = 0, .a = speaker("Ana")}, Word{.w = "b", .t = 0.1, .a = speaker("Ana")}});
    // Grouped together "b" starts no caption; split as given, it follows Ana's caption.
    EXPECT_EQ(captions.speakerLabel(1), "Ana: ");
    EXPECT_EQ(captions.speakerLabel(1, {{0, 0, 0, "a"}, {1, 0.1, 0.1, "b"}}), "");
}

TEST(ShownText, OneLineShowsTheCurrentLineWithTheLabelOnTheFirstOnly)
{
    // Two display lines of five words, the second line starting at 2 s; the caption ends at 6 s.
    std::vector<Word> words = wordsOfLengths({5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 0.4);
    words.front().a = speaker("Ana", "FF0000");
    words.back().e = 6;
    words.push_back(Word{.w = "later", .t = 8, .e = 9});
    const Captions captions = document(words);

    // At 0.5 s the words from 0 and 0.4 s have started. At 2.1 s only the sixth word, from 2 s, is
    // on the new line: the label is not repeated, but the caption's colour stays. At 7 s the
    // caption has ended at 6 and the next begins at 8, so nothing is shown.
    EXPECT_EQ(oneLine(captions, 0.5), (ShownText{"Ana: aaaaa bbbbb", "FF0000"}));
    EXPECT_EQ(oneLine(captions, 2.1), (ShownText{"fffff", "FF0000"}));
    EXPECT_EQ(oneLine(captions, 7), ShownText{});
    EXPECT_EQ(oneLine(captions, 8.5), (ShownText{"later", std::nullopt}));
}

TEST(ShownText, OneLineShowsAFirstWordNotYetRevealed)
{
    // The second screen's line starts before its own first word's time once lines are spread.
    std::vector<Word> words{Word{.w = "aaaaaaaaa", .t = 0}, Word{.w = "bbb", .t = 0.02, .e = 4, .b = true}};
    Captions captions = document(words);
    captions.fixedLines = true;
    EXPECT_EQ(captions.lineTextAt(0.01, 4), "aaaaaaaaa");
    EXPECT_EQ(captions.lineTextAt(3.5, 4), "bbb");
}

TEST(CurrentCaption, ToleratesATenthOfAMillisecond)
{
    const Captions captions = document({Word{.w = "a", .t = 0, .e = 0.5}, Word{.w = "b", .t = 1}});
    // A caption counts as started 0.0001 s early. 0.99995 + 0.0001 passes 1, so the second caption
    // is current; 0.9998 + 0.0001 gives 0.9999, so the first still is.
    EXPECT_EQ(captions.segmentStartedBy(0.99995)->id, 1);
    EXPECT_EQ(captions.segmentStartedBy(0.9998)->id, 0);
    EXPECT_EQ(captions.segmentStartedBy(-1), std::nullopt);
}

TEST(RollUp, KeepsTheLatestTwelveCaptions)
{
    // At 14.5 s all fifteen captions have started, and the limit of twelve drops w0 to w2. w3
    // ended at 3.9 s, far longer ago than the hold, yet stays: an older caption is dropped only if
    // the hold runs out before the next one begins.
    const Captions captions = shortCaptions(15);
    const QString text = rollUp(captions, 14.5).text;
    EXPECT_EQ(text, "w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14");
}

TEST(RollUp, CaptionsLeaveAHoldAfterTheirEnd)
{
    const Captions captions = shortCaptions(2);
    EXPECT_EQ(rollUp(captions, 1.5).text, "w0 w1");
    // w1 ended at 1.9 and stays until 5.9; w0 stays with it, having lasted until w1 began.
    EXPECT_EQ(rollUp(captions, 5.8).text, "w0 w1");
    // 1.9 + 4 = 5.9, and the roll-up is empty at exactly that time. In the example below, "old"
    // ends at 1 and lasts until 5, which is before "new" starts at 5.5, so it no longer joins the
    // roll.
    EXPECT_EQ(rollUp(captions, 5.9).text, "");
    // A caption whose end plus the hold comes before the next caption begins is dropped.
    EXPECT_EQ(rollUp(document({Word{.w = "old", .t = 0, .e = 1}, Word{.w = "new", .t = 5.5}}), 5.6).text, "new");
}

TEST(RollUp, ChangesOfSpeakerBreakTheLine)
{
    const Captions captions = shortCaptions(3, [](int i) { return speaker(i < 2 ? "A" : "B"); });
    // Captions of one speaker run on in the same line under a single label; the change to the
    // other speaker starts a new line with its own label.
    EXPECT_EQ(rollUp(captions, 2.5).text, "A: w0 w1\nB: w2");
}

TEST(RollUp, ColoursPerWordOnlyWhenTheyDiffer)
{
    // One colour throughout, or none at all, needs no list per word, so colors stays empty in both
    // cases.
    const Captions same = shortCaptions(2, [](int) { return LineInfo{.color = "FF0000"}; });
    EXPECT_EQ(same.rollUp(1.5, 4).colors, std::nullopt);
    EXPECT_EQ(shortCaptions(2).rollUp(1.5, 4).colors, std::nullopt);

    const Captions two = shortCaptions(2, [](int i) { return speaker(i == 0 ? "Ana" : "Ben", i == 0 ? "FF0000" : "00FF00"); });
    const Captions::RollUp roll = two.rollUp(1.5, 4);
    EXPECT_EQ(roll.text, "Ana: w0\nBen: w1");
    EXPECT_EQ(roll.color, "00FF00");
    using Colors = std::vector<std::optional<QString>>;
    // There are four entries for two words because each label counts as a word of the text:
    // "Ana:", "w0", "Ben:", "w1". A list without the labels would shift the colours against the
    // text.
    EXPECT_EQ(roll.colors, (Colors{"FF0000", "FF0000", "00FF00", "00FF00"}));

    // A caption without colour next to a coloured one counts as a second colour.
    const Captions mixed = shortCaptions(2, [](int i) { return i == 0 ? std::optional(LineInfo{.color = "FF0000"}) : std::nullopt; });
    EXPECT_EQ(mixed.rollUp(1.5, 4).colors, (Colors{"FF0000", std::nullopt}));
}

TEST(RollState, FollowsTheNewestWordForAMoment)
{
    const Captions captions = document({Word{.w = "one", .t = 0}, Word{.w = "two", .t = 1}, Word{.w = "three", .t = 2, .e = 4}});

    // At 1.1 s the newest word started at 1 s, so since is 0.1, compared with a tolerance because
    // 1.1 has no exact binary form. The previous text is the roll-up as it stood just before that
    // word, hence the comparison at 0.999.
    const RollState moving = captions.rollState(1.1, 4);
    EXPECT_EQ(moving.pending, 2);  // "three" is still to come
    EXPECT_NEAR(moving.since, 0.1, 1e-12);
    EXPECT_EQ(moving.previous, captions.rollUp(0.999, 4).text);
    EXPECT_EQ(moving.previous, "one");

    // 0.28 s after the word the movement is over: since reads 1 instead of 0.28 and the previous
    // text is dropped. The pending value remains, as "three" has not started yet.
    const RollState settled = captions.rollState(1.28, 4);
    EXPECT_EQ(settled.since, 1);
    EXPECT_EQ(settled.previous, "");
    EXPECT_EQ(settled.pending, 2);

    // All three words have started, so nothing is pending, and the result equals the default state
    // that is also given once the caption has ended.
    const RollState complete = captions.rollState(3, 4);
    EXPECT_EQ(complete, RollState{});
    EXPECT_EQ(captions.rollState(4, 4), RollState{});  // the caption has ended
}

}  // namespace

namespace {

// Random documents, some with times running backwards, explicit ends, fixed
// breaks and long pauses: the shown-text answers group only the part of the
// document around the time asked about, and must agree with the grouping of
// the whole document.
TEST(CurrentCaption, AgreesWithTheWholeDocumentsGrouping)
{
    // The fixed seed gives the same documents on every run, so a reported round and time can be
    // reproduced. Adding or removing a draw changes everything generated after it.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> length(1, 12);
    for (int round = 0; round < 40; ++round) {
        std::vector<Word> words;
        double t = 0;
        for (int i = 0; i < 80; ++i) {
            Word word{.w = QString(length(random), u'x'), .t = t};
            if (percent(random) < 10)
                word.w += u'.';
            if (percent(random) < 8)
                word.e = t + 0.5;
            if (percent(random) < 15)
                word.a = speaker(percent(random) < 50 ? "Ana" : "Ben");
            words.push_back(word);
            const int step = percent(random);
            // About 5 in 100 steps are pauses of 3 s; in odd rounds another 3 in 100 jump back by
            // 2 s. The remaining steps advance by 0.4 s.
            t += step < 5 ? 3.0 : step < 8 && round % 2 ? -2.0 : 0.4;
        }
        Captions captions = document(words);
        captions.fixedLines = round % 5 == 0;
        const std::vector<Segment> segments = captions.segments();

        for (double time = -1; time < t + 5; time += 0.37) {
            // The last caption in document order that has started wins. The loop does not stop at
            // the first later start, because with times running backwards a further caption may
            // still qualify. The 0.0001 matches the tolerance of segmentStartedBy.
            std::optional<Segment> expected;
            for (const Segment& segment : segments) {
                if (segment.start <= time + 0.0001)
                    expected = segment;
            }
            ASSERT_EQ(captions.segmentStartedBy(time), expected) << "round " << round << " at " << time;
        }
        // The short form of speakerLabel groups words itself and must agree with the form that is
        // handed the whole document's captions.
        for (int i = 0; i < captions.wordCount(); ++i)
            ASSERT_EQ(captions.speakerLabel(i), captions.speakerLabel(i, segments)) << "round " << round << " word " << i;
    }
}

TEST(ShownText, TheWordsAroundATimeShowWhatTheWholeDocumentShows)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> length(1, 9);
    for (int round = 0; round < 12; ++round) {
        std::vector<Word> words;
        double t = 0.3;
        for (int i = 0; i < 400; ++i) {
            Word word{.w = QString(length(random), u'x'), .t = t};
            if (percent(random) < 10)
                word.w += u'.';
            // Half of the explicit ends come soon after the word, and half lie 6 s on, past the
            // start of many following words.
            if (percent(random) < 8)
                word.e = t + (percent(random) < 50 ? 0.2 : 6.0);
            if (percent(random) < 15)
                word.a = LineInfo{.color = percent(random) < 50 ? QStringLiteral("FFCC00") : QStringLiteral("66CCFF"),
                                  .speaker = percent(random) < 50 ? QStringLiteral("Ana") : QStringLiteral("Ben")};
            words.push_back(word);
            const int step = percent(random);
            // Some steps are 0, so neighbouring words can share a start time, but none is
            // negative: wordsAround gives no range for times that run backwards, and the loop
            // below requires one.
            t += step < 5 ? 3.0 : step < 10 ? 0 : 0.4;
        }
        Captions captions = document(words);
        captions.fixedLines = round % 4 == 0;
        // Lines at once falls on odd rounds and fixed lines on every fourth, an even one, so the
        // two are not combined here. Every third round has no time-out, which lets texts reach
        // back the furthest.
        const bool atOnce = round % 2 == 1;
        const double hold = round % 3 == 0 ? 0 : 2.5;
        const Captions whole = captions.atOnce(atOnce, hold);
        for (double time = -1; time < t + 5; time += 0.29) {
            const std::optional<Captions::WordRange> around = captions.wordsAround(time, hold);
            ASSERT_TRUE(around);
            // The range is cut from the unconverted document and converted afterwards, while whole
            // is converted in full. Equal answers show that the range holds enough neighbours for
            // the conversion as well as for the display.
            const Captions part = captions.excerpt(*around).atOnce(atOnce, hold);
            for (const auto [lines, roll] : {std::pair(true, false), std::pair(false, false), std::pair(false, true)}) {
                ASSERT_EQ(part.shownText(lines, roll, time, hold), whole.shownText(lines, roll, time, hold))
                    << "round " << round << " at " << time << " one line " << lines << " roll " << roll;
            }
            ASSERT_EQ(part.rollState(time, hold), whole.rollState(time, hold)) << "round " << round << " at " << time;
        }
    }
}

TEST(ShownText, TheCaptionsAroundATimeShowWhatTheWholeLinesAtOnceDocumentShows)
{
    // Transcripts as recognition makes them, signed with few pauses or none:
    // words without ends of their own, grouped only by sentences and length.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> length(1, 9);
    for (int round = 0; round < 8; ++round) {
        std::vector<Word> words;
        double t = 0.3;
        for (int i = 0; i < 600; ++i) {
            Word word{.w = QString(length(random), u'x'), .t = t};
            if (percent(random) < 12)
                word.w += u'.';
            // Explicit ends occur only in odd rounds, and the 3 s pauses further down only in
            // rounds 2 and 6. The other rounds run at a steady 0.36 s per word, with no pause to
            // limit how far a search must reach.
            if (round % 2 == 1 && percent(random) < 3)
                word.e = t + 0.2;
            if (percent(random) < 10)
                word.a = LineInfo{.color = percent(random) < 50 ? QStringLiteral("FFCC00") : QStringLiteral("66CCFF"),
                                  .speaker = percent(random) < 50 ? QStringLiteral("Ana") : QStringLiteral("Ben")};
            words.push_back(word);
            t += round % 4 == 2 && percent(random) < 2 ? 3.0 : 0.36;
        }
        Captions captions = document(words);
        const double hold = round % 3 == 0 ? 0 : 2.5;
        // The lines are worked out once per document and reused for every time asked about. They
        // are built with the same hold as the displays they are compared with.
        const std::vector<Captions::Line> lines = captions.captionLines(hold);
        const Captions whole = captions.atOnce(true, hold);
        for (double time = -1; time < t + 5; time += 0.23) {
            // The limit checked below is 220 words out of 600, so a range that simply took in the
            // whole transcript would fail even though its text agreed.
            const std::optional<Captions::WordRange> around = captions.wordsAroundLines(lines, time);
            ASSERT_TRUE(around);
            // However long the transcript, a handful of captions.
            ASSERT_LE(around->to - around->from, 20 * 11) << "round " << round << " at " << time;
            const Captions part = captions.excerpt(*around).atOnce(true, hold);
            for (const auto [oneLine, roll] : {std::pair(true, false), std::pair(false, false), std::pair(false, true)}) {
                ASSERT_EQ(part.shownText(oneLine, roll, time, hold), whole.shownText(oneLine, roll, time, hold))
                    << "round " << round << " at " << time << " one line " << oneLine << " roll " << roll;
            }
            ASSERT_EQ(part.rollState(time, hold), whole.rollState(time, hold)) << "round " << round << " at " << time;
        }
    }
}

TEST(ShownText, NoWordsAroundATimeWhenTimesRunBackwards)
{
    Captions captions = shortCaptions(4);
    // At 1.5 s w1 is current and the following run is w2, so the range ends at 3, one past its
    // last word.
    EXPECT_EQ(captions.wordsAround(1.5, 4), (Captions::WordRange{0, 3}));  // up to the run after the current one
    // This puts w2 at 0.5 s, before w1 at 1 s. Both range functions then give nothing, and a
    // caller has to be ready for that.
    captions.words[2].t = 0.5;
    EXPECT_EQ(captions.wordsAround(1.5, 4), std::nullopt);
    EXPECT_EQ(captions.wordsAroundLines(captions.captionLines(4), 1.5), std::nullopt);
}

TEST(ShownText, TheWordsAroundATimeReachBackAsFarAsAWordByWordText)
{
    // Words without ends of their own, each its own run: a word-by-word text
    // runs back over every pause within the hold (or over all of them
    // without one), further back than a roll-up needs.
    for (const auto [gap, hold] : {std::pair(2.0, 4.0), std::pair(3.5, 4.0), std::pair(2.0, 0.0)}) {
        // Gaps of 2 and 3.5 s stay within the hold of 4, and the last pair has no hold, so in all
        // three cases the text can run back to the first word. Forty words make that reach long.
        std::vector<Word> words;
        for (int i = 0; i < 40; ++i)
            words.push_back(Word{.w = QStringLiteral("w%1").arg(i), .t = 1 + i * gap});
        const Captions captions = document(words);
        // The last word starts at 1 + 39 gaps, so running to 45 gaps also covers the time after
        // it: with a gap of 2 it starts at 79 s, its hold ends at 83, and the loop goes on to
        // nearly 90.
        for (double time = 0; time < 45 * gap; time += 0.5) {
            const Captions part = captions.excerpt(*captions.wordsAround(time, hold));
            for (const auto [lines, roll] : {std::pair(true, false), std::pair(false, false), std::pair(false, true)})
                ASSERT_EQ(part.shownText(lines, roll, time, hold), captions.shownText(lines, roll, time, hold))
                    << "gap " << gap << " hold " << hold << " at " << time << " one line " << lines << " roll " << roll;
        }
    }
}

}  // namespace
