/*
 * Pins down what single edits do to the words, times and attributes of a document, from pairing
 * old words with new ones to replacing text in every caption. Many tests run a table of cases
 * through one loop, with a document built anew for each case and the case name printed on failure.
 * Edits of one caption take a Segment read from the document beforehand; it holds a word index and
 * a text, so it fits only while those words stay in place. Comparing whole documents shows that a
 * refused edit left nothing behind.
 */
#include "caption_fixtures.h"
#include "captions/caption_file.h"
#include "captions/caption_style.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

const double hold = CaptionStyle().clearAfter;

// Splits at spaces only, so punctuation stays attached to its word and reaches alignWords().
QStringList list(const char* words)
{
    return QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts);
}

// Each pair is an old index and a new index, and both rise from pair to pair. With "a b" against
// "b a", keeping both words would need crossing pairs, so only old 1 with new 0 remains. In "x a"
// against "a a" the old "a" takes the first of the two equal new words. "-" and "..." match since
// neither has a letter or digit to differ in.
TEST(AlignWords, MatchesLettersAndDigitsWhateverTheCaseAndPunctuation)
{
    struct Case {
        const char* name;
        QStringList oldWords;
        QStringList newWords;
        std::vector<AlignedWords> pairs;
    };
    const Case cases[] = {
        {"punctuationAndCase", list("Hello, world"), list("hello"), {{0, 0}}},
        {"nothingInCommon", list("a b"), list("c d"), {}},
        {"swappedWordsKeepOne", list("a b"), list("b a"), {{1, 0}}},
        {"replacedMiddle", list("a x c"), list("a y c"), {{0, 0}, {2, 2}}},
        {"tiesSkipTheOldWordFirst", list("x a"), list("a a"), {{1, 0}}},
        {"punctuationOnlyWordsMatch", list("- a"), list("... a"), {{0, 0}, {1, 1}}},
        {"emptyOld", {}, list("a"), {}},
        {"emptyNew", list("a"), {}, {}},
        // A combining accent and the accented letter are the same word.
        {"composedAndDecomposed", {QString::fromUtf8("cafe\u0301")}, {QString::fromUtf8("CAFÉ")}, {{0, 0}}},
        {"digits", list("route 66"), list("66"), {{1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alignWords(c.oldWords, c.newWords), c.pairs) << c.name;
}

// Unmatched new words are timed from their neighbours. In "a x y c" the old "b" is gone, so x and
// y divide the 2 s between a at 1 and c at 3 into thirds. In "y z b c" the y takes the caption's
// old start of 1 and z falls halfway to b at 2. A word added at the end comes 0.3 s after the last
// one.
TEST(ReplaceText, MatchingWordsKeepTheirTimesAndNewOnesAreSpread)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<QString> words;
        std::vector<double> times;
    };
    const Case cases[] = {
        {"sameWordsInAnotherCase", "A B C", {"A", "B", "C"}, {1, 2, 3}},
        {"equalCountsTakeThePlace", "a x c", {"a", "x", "c"}, {1, 2, 3}},
        {"insertedBetween", "a x y c", {"a", "x", "y", "c"}, {1, 1 + 2.0 / 3, 1 + 4.0 / 3, 3}},
        {"appendedAtTheEnd", "a b c d", {"a", "b", "c", "d"}, {1, 2, 3, 3.3}},
        {"insertedAtTheStart", "y z b c", {"y", "z", "b", "c"}, {1, 1.5, 2, 3}},
        {"fewerWords", "c", {"c"}, {3}},
    };
    for (const Case& c : cases) {
        Captions captions = document(timedWords("a b c", {1, 2, 3}));
        captions.replaceText(segmentAt(captions, 0), QString::fromUtf8(c.text));
        EXPECT_EQ(wordTexts(captions.words), c.words) << c.name;
        // Thirds have no exact binary form, hence the tolerance.
        EXPECT_THAT(times(captions), Pointwise(DoubleNear(1e-9), c.times)) << c.name;
    }
}

// Steps of 0.3 s would put x at 3.3 and y at 3.6, past the next caption's start of 3.5. The 0.5 s
// left after c is divided into thirds instead.
TEST(ReplaceText, WordsAddedAtTheEndStayBeforeTheNextCaption)
{
    Captions captions = document(timedWords("a b c d e", {1, 2, 3, 3.5, 3.6}));
    // This end is what closes the first caption: d follows c by only 0.5 s, so without it all five
    // words would be one caption.
    captions.words[2].e = 3.4;
    captions.replaceText(segmentAt(captions, 0), "a b c x y");
    EXPECT_THAT(times(captions), Pointwise(DoubleNear(1e-9), std::vector<double>{1, 2, 3, 3 + 0.5 / 3, 3 + 1.0 / 3,
                                                                                  3.5, 3.6}));
    // The old explicit end carries over to the new last word.
    EXPECT_EQ(captions.words[4].e, 3.4);
    // An explicit end ends a caption, so one left on c would cut x and y off from it.
    EXPECT_FALSE(captions.words[2].e);
}

// A caption read from an .srt file has no word times: all its words show for
// its whole time, words typed at its end as well.
TEST(ReplaceText, WordsAddedToACaptionWithoutWordTimesShowFromItsStart)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<double> times;
    } cases[] = {
        {"appended", "Hello there tonight", {1, 1, 1, 5}},
        {"two appended", "Hello there to you", {1, 1, 1, 1, 5}},
        {"inserted", "Hello you there", {1, 1, 1, 5}},
        {"put before", "Oh hello there", {1, 1, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Captions captions = Captions::fromImported(
                                CaptionFile::readSRT(u"1\n00:00:01,000 --> 00:00:03,000\nHello there\n\n"
                                                     u"2\n00:00:05,000 --> 00:00:06,000\nNext\n"))
                                .captions;
        // Everything below depends on the import having no word times; with them, added words
        // would be spread out as in the tests above.
        ASSERT_FALSE(captions.wordTimed);
        captions.replaceText(segmentAt(captions, 0), QString::fromUtf8(c.text));
        EXPECT_THAT(times(captions), Pointwise(DoubleNear(1e-9), c.times));
        const QString typed = QString::fromUtf8(c.text);
        for (const double time : {1.0, 1.12, 2.9})
            EXPECT_EQ(captions.segmentTextAt(time, hold), typed) << time;
        // The end of 3 s read from the file stands and is not lengthened by the hold, and the next
        // caption starts only at 5 s.
        EXPECT_EQ(captions.segmentTextAt(3.1, hold), QString());
    }
}

// Attributes sit on a caption's first word, so x takes over those of a although the two do not
// match. The flags follow the words instead: b is paired with the old b and stays joined, while c
// gets its line flag from the break in the new text.
TEST(ReplaceText, KeepsAttributesLinesAndFlags)
{
    Captions captions = document(timedWords("a b c", {1, 1, 2}));
    captions.words[0].a = speaker("Ann", "FF0000");
    captions.words[1].j = true;
    captions.replaceText(segmentAt(captions, 0), "x b\nc");
    ASSERT_EQ(captions.wordCount(), 3);
    EXPECT_EQ(captions.words[0].a, speaker("Ann", "FF0000"));
    EXPECT_EQ(captions.words[1].j, true);   // paired with the old joined word
    EXPECT_EQ(captions.words[2].n, true);   // after the line break
    EXPECT_FALSE(captions.words[1].n);
    EXPECT_FALSE(captions.words[1].a);
}

// White space alone gives no words to put in. The stale caption's text has four words where the
// document has three, and index 3 is one past the last word. In each case the document must stay
// equal to the original, not merely keep its texts.
TEST(ReplaceText, NothingFitsNothingChanges)
{
    const Captions original = document(timedWords("a b c", {1, 2, 3}));
    const Segment segment = segmentAt(original, 0);
    Segment stale = segment;
    stale.text = "a b c d";
    Segment outside = segment;
    outside.id = 3;
    for (const auto& [name, target, text] : {std::tuple{"emptyText", segment, " \n\t"},
                                             std::tuple{"pastTheEnd", stale, "x"},
                                             std::tuple{"noSuchWord", outside, "x"}}) {
        Captions captions = original;
        captions.replaceText(target, text);
        EXPECT_EQ(captions, original) << name;
    }
}

TEST(ReplaceText, ACaptionThatNowStartsLaterMovesBehindTheNext)
{
    // Times run backwards here: the first caption's second word is later than
    // the caption after it.
    Captions captions = document(timedWords("a b c", {1, 6, 3}));
    // With fixed lines only the explicit ends divide captions, so the backward times cannot change
    // the grouping "a b" and "c". Once a is gone, the first caption starts at 6, behind c at 3.
    captions.fixedLines = true;
    captions.words[1].e = 7;
    captions.words[2].e = 4;
    captions.replaceText(segmentAt(captions, 0), "b");
    EXPECT_EQ(captionTexts(captions), (std::vector<QString>{"c", "b"}));
    EXPECT_THAT(times(captions), ElementsAre(3, 6));
}

// The chain b, c, d ends up at a's time of 5, so d must not stop at c's old 7. The word e keeps 20
// because the pause before it makes it the start of a caption, where being joined has no meaning.
TEST(NormalizeFlags, ClearsIllegalFlagsAndTimesJoinedWords)
{
    Captions captions = document(timedWords("a b c d e", {5, 6, 7, 8, 20}));
    captions.words[0].j = true;  // the document's first word
    captions.words[0].b = true;
    captions.words[1].j = true;  // a chain joined to a
    captions.words[1].b = true;
    captions.words[2].j = true;
    captions.words[3].j = true;
    captions.words[4].j = true;  // a caption's first word after a long pause
    captions.words[4].b = true;
    captions.normalizeFlags();
    EXPECT_THAT(times(captions), ElementsAre(5, 5, 5, 5, 20));
    for (const int i : {0, 4}) {
        EXPECT_FALSE(captions.words[std::size_t(i)].j) << i;
        EXPECT_FALSE(captions.words[std::size_t(i)].b) << i;
    }
    EXPECT_FALSE(captions.words[1].b);
    EXPECT_EQ(captions.words[3].j, true);
}

TEST(SortSegments, OnlyAnOutOfOrderDocumentChanges)
{
    Captions sorted = document(timedWords("a b", {1, 2}));
    sorted.words[0].e = 1.5;
    sorted.words[1].b = false;  // an explicit false survives an unneeded sort
    // Equality also tells an explicit false from an unset flag, so a sort that rewrote flags
    // without need would show up here.
    const Captions before = sorted;
    sorted.sortSegments();
    EXPECT_EQ(sorted, before);

    Captions unsorted = document(timedWords("a b c", {5, 6, 1}));
    // Without this end nothing would part b from c, since a step back in time from 6 to 1 is not a
    // pause. Captions move as a whole, so a and b stay together.
    unsorted.words[1].e = 7;
    unsorted.sortSegments();
    EXPECT_EQ(captionTexts(unsorted), (std::vector<QString>{"c", "a b"}));
}

// Captions, one per text, a second apart and each ended explicitly.
Captions captionsOf(std::vector<const char*> texts)
{
    Captions captions = document({});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::vector<LineWord> pieces = splitLines(QString::fromUtf8(texts[i]));
        for (const LineWord& piece : pieces)
            captions.words.push_back(Word{.w = piece.word, .t = double(i),
                                          .n = piece.beginsLine ? std::optional(true) : std::nullopt});
        // Needs at least one word in each text: with none, back() would hit the previous caption's
        // last word, or an empty vector for the first text. The end is also what separates the
        // captions, as one second between starts is too short a pause to do so.
        captions.words.back().e = i + 0.9;
    }
    return captions;
}

// Uses captionText() because it keeps line breaks, where a segment's own text has spaces in their
// place.
std::vector<QString> shownTexts(const Captions& captions)
{
    std::vector<QString> texts;
    for (const Segment& segment : captions.segments())
        texts.push_back(captions.captionText(segment));
    return texts;
}

// The count is of matches, not of captions: "HELLO" is found once in the first caption and twice
// in the second, giving 3. After a match the search goes on behind it, so "aa" is found in "aaaa"
// at 0 and 2 but not at 1. Replacing a caption's only word with a space leaves it no words, and
// the caption is removed.
TEST(ReplaceAll, ReplacesEveryCaseInEveryCaption)
{
    struct Case {
        const char* name;
        std::vector<const char*> captions;
        const char* find;
        const char* replacement;
        int count;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {"capitalsFindLowerCase", {"Hello world", "say hello HELLO"}, "HELLO", "bye", 3,
         {"bye world", "say bye bye"}},
        {"captionLeftWithoutWordsGoes", {"one", "hello", "two"}, "hello", " ", 1, {"one", "two"}},
        {"noOverlaps", {"aaaa"}, "aa", "b", 2, {"bb"}},
        {"acrossWords", {"a b c"}, "a b", "x", 1, {"x c"}},
        {"lineBreakIsNotASpace", {"two\nwords"}, "two words", "x", 0, {"two\nwords"}},
        {"replacementMakesALineBreak", {"a b"}, " ", "\n", 1, {"a\nb"}},
        // Lower-casing lengthens the dotted capital I; the rest stays in place.
        {"lengthChangingCase", {"xİy z"}, "İ", "I", 1, {"xIy z"}},
        {"emptySearch", {"a"}, "", "b", 0, {"a"}},
        {"nothingFound", {"a"}, "b", "c", 0, {"a"}},
    };
    for (const Case& c : cases) {
        Captions captions = captionsOf(c.captions);
        EXPECT_EQ(captions.replaceAll(QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)), c.count)
            << c.name;
        EXPECT_EQ(shownTexts(captions), c.texts) << c.name;
    }
}

// "cat" and "dog" do not match as words, but one word replaces one word, so "dog" takes the place
// at 2 s.
TEST(ReplaceAll, ReplacedWordsKeepTheirTimes)
{
    Captions captions = document(timedWords("the cat sat", {1, 2, 3}));
    EXPECT_EQ(captions.replaceAll("cat", "dog"), 1);
    EXPECT_THAT(times(captions), ElementsAre(1, 2, 3));
}

TEST(CountMatches, CountsWithoutOverlapsInEveryCaption)
{
    const Captions captions = captionsOf({"two words", "two\nwords", "aaaa", "Two Words"});
    EXPECT_EQ(captions.countMatches("two words"), 2);
    EXPECT_EQ(captions.countMatches("AA"), 2);
    // Each of the three captions made of "two" and "words" holds two, whatever the case or line
    // break.
    EXPECT_EQ(captions.countMatches("w"), 6);
    EXPECT_EQ(captions.countMatches(""), 0);
}

// Setting a colour or a speaker leaves the style name and field map alone. When the last attribute
// is cleared the whole record is dropped, so a word without attributes compares equal to one that
// never had any.
TEST(SpeakerEdits, ChangeOnlyTheirFieldsAndDropEmptyAttributes)
{
    Captions captions = document(timedWords("a b", {0, 1}));
    captions.words[0].a = LineInfo{.color = "FF0000"};
    captions.setColor(0, std::nullopt);
    EXPECT_FALSE(captions.words[0].a);

    captions.words[0].a = LineInfo{.assStyle = "Top", .assFields = QMap<QString, QString>{{"Layer", "1"}}};
    captions.setSpeaker(0, "Ann", "00FF00");
    EXPECT_EQ(captions.words[0].a, (LineInfo{.color = "00FF00", .assStyle = "Top",
                                             .assFields = QMap<QString, QString>{{"Layer", "1"}},
                                             .speaker = "Ann"}));
    captions.setSpeaker(0, std::nullopt, std::nullopt);
    EXPECT_EQ(captions.words[0].a, (LineInfo{.assStyle = "Top", .assFields = QMap<QString, QString>{{"Layer", "1"}}}));

    // An empty field map is written like none, so it keeps no attributes alive.
    captions.words[1].a = LineInfo{.color = "FF0000", .assFields = QMap<QString, QString>()};
    captions.setColor(1, std::nullopt);
    EXPECT_FALSE(captions.words[1].a);

    const Captions before = captions;
    // The document has words 0 and 1, so 2 and -1 both miss it and must change nothing.
    captions.setColor(2, "FFFFFF");
    captions.setSpeaker(-1, "Ann", std::nullopt);
    EXPECT_EQ(captions, before);
}

// Copies of a document share their words' attributes: an edit of one copy
// must leave every other copy (an undo step) as it was.
TEST(SpeakerEdits, LeaveOtherCopiesOfTheDocumentAlone)
{
    struct Case {
        const char* name;
        std::function<void(Captions&)> edit;
    };
    const Case cases[] = {
        {"speaker", [](Captions& c) { c.setSpeaker(0, "Ben", "0000FF"); }},
        {"colour", [](Captions& c) { c.setColor(0, "0000FF"); }},
        {"noColour", [](Captions& c) { c.setColor(0, std::nullopt); }},
        {"textReplaced", [](Captions& c) { c.replaceText(c.segments()[0], "x y"); }},
    };
    for (const Case& c : cases) {
        Captions original = document(timedWords("a b", {0, 1}));
        original.words[0].a = speaker("Ann", "FF0000");
        // The copy is taken after the attributes are set, so both documents start out with the
        // same ones.
        Captions copy = original;
        c.edit(copy);
        EXPECT_EQ(original.words[0].a, speaker("Ann", "FF0000")) << c.name;
        // Writing to the field directly must leave the original alone just as the edit methods do.
        copy.words[0].a = speaker("Cid");
        EXPECT_EQ(original.words[0].a, speaker("Ann", "FF0000")) << c.name;
    }
}

TEST(Speakers, DistinctNamesInCaptionOrderWithTheirFirstColour)
{
    // Each caption here is a single word, so a word's index is also its caption's number. The
    // second colour given to A is ignored, and d, which has a colour but no speaker, is not
    // listed.
    Captions captions = captionsOf({"a", "b", "c", "d", "e"});
    captions.words[0].a = speaker("A", "111111");
    captions.words[1].a = speaker("B");
    captions.words[2].a = speaker("A", "222222");
    captions.words[3].a = LineInfo{.color = "333333"};
    captions.words[4].a = speaker("");
    EXPECT_EQ(captions.speakers(), (std::vector<Captions::Speaker>{
                                       {"A", "111111"}, {"B", std::nullopt}, {"", std::nullopt}}));
}

}  // namespace
