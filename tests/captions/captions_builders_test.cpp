/*
 * Checks the ways in which words become a timed caption document: transcript snapshots merged as
 * they arrive, signers' tracks joined, imported cues converted, and the repair that brings times
 * into order. Small helpers turn short strings and start times into words, and the results are
 * read back as parallel lists of texts, starts and ends. A document time is the display time plus
 * the document's offset, which matters as soon as tracks with different offsets meet. Where a
 * whole document is compared, the expected one is a default document with the few differing fields
 * set.
 */
#include "caption_fixtures.h"

#include "captions/imported_cue.h"
#include "captions/signer_track.h"
#include "captions/transcript_snapshot.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Words one second apart from t on: "a b c" at 5 gives 5, 6 and 7.
std::vector<Word> wordsAt(const char* texts, double t)
{
    const QStringList pieces = QString::fromUtf8(texts).split(u' ');
    std::vector<Word> words;
    for (const QString& piece : pieces)
        words.push_back(Word{.w = piece, .t = t++});
    return words;
}

std::vector<double> timesOf(const std::vector<Word>& words)
{
    std::vector<double> result;
    for (const Word& word : words)
        result.push_back(word.t);
    return result;
}

TEST(ApplySnapshot, RevisedWordsKeepTheirTimesAndNewWordsTakeTheSnapshotTime)
{
    struct Case {
        const char* name;
        std::vector<Word> current;
        const char* text;
        std::vector<QString> words;
        std::vector<double> times;
    };
    // The snapshot arrives at 3 in all cases. In "extended" the third word is new and takes 3. A
    // corrected word keeps the time of the one it replaces, so "there" stays at 2. An inserted
    // word takes the time of the old word at its place: x gets the 2 of b, and b keeps it too. In
    // "shorterButMatching" the words are found again further along and keep 1 to 4.
    const Case cases[] = {
        {"extended", timedWords("Hello there", {1, 1}), "Hello there friend", {"Hello", "there", "friend"}, {1, 1, 3}},
        {"revisedLastWord", timedWords("Hello ther", {1, 2}), "Hello there", {"Hello", "there"}, {1, 2}},
        {"insertedBeforeAMatch", timedWords("a b c", {1, 2, 3}), "a x b c", {"a", "x", "b", "c"}, {1, 2, 2, 3}},
        {"replacedBeforeAMatch", timedWords("a b c", {1, 2, 3}), "a y c", {"a", "y", "c"}, {1, 2, 3}},
        // Six old words after the common start are too few to close the utterance.
        {"sixOldWordsStay", wordsAt("p q a b c d e f", 0), "p q x y z", {"p", "q", "x", "y", "z"}, {0, 1, 2, 3, 4}},
        {"shorterButMatching", wordsAt("a b c d e f g h", 0), "b c d e", {"b", "c", "d", "e"}, {1, 2, 3, 4}},
        {"firstText", {}, "Hi there", {"Hi", "there"}, {3, 3}},
        {"caseCountsInTheCommonStart", timedWords("hello you", {1, 2}), "Hello you", {"Hello", "you"}, {1, 2}},
    };
    for (const Case& c : cases) {
        Captions::SnapshotMerge merge{.current = c.current};
        Captions::applySnapshot(merge, QString::fromUtf8(c.text), 3);
        // Nothing moved to the finished words, so the text still counts as the same utterance.
        EXPECT_TRUE(merge.finished.empty()) << c.name;
        EXPECT_EQ(wordTexts(merge.current), c.words) << c.name;
        EXPECT_EQ(timesOf(merge.current), c.times) << c.name;
    }
}

TEST(ApplySnapshot, ATextThatDropsMostOfTheUtteranceStartsANewOne)
{
    // Eight old words with nothing in common with the new text close the utterance. They move to
    // the finished words with their times unchanged, and the three new words start afresh at 9.
    Captions::SnapshotMerge merge{.current = wordsAt("a b c d e f g h", 0)};
    Captions::applySnapshot(merge, "x y z", 9);
    EXPECT_EQ(wordTexts(merge.finished), (std::vector<QString>{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(timesOf(merge.finished), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(wordTexts(merge.current), (std::vector<QString>{"x", "y", "z"}));
    EXPECT_EQ(timesOf(merge.current), (std::vector<double>{9, 9, 9}));
}

TEST(FromSnapshots, FinishedWordsThenTheCurrentOnesWithTheLagAsOffset)
{
    // The words of the third text that are new all take 3. "Bye" shares nothing with the seven
    // words before it, so those are finished first.
    const std::vector<TranscriptSnapshot> snapshots{
        {1, "Hello"}, {2, "Hello there"}, {3, "Hello there friend how are you today"}, {4, "Bye"}};
    const Captions captions = Captions::fromSnapshots(snapshots, 1.2);
    EXPECT_EQ(wordTexts(captions.words),
              (std::vector<QString>{"Hello", "there", "friend", "how", "are", "you", "today", "Bye"}));
    EXPECT_EQ(timesOf(captions.words), (std::vector<double>{1, 2, 3, 3, 3, 3, 3, 4}));
    Captions expected;
    expected.words = captions.words;
    // The lag is stored as the offset and not subtracted from the word times.
    expected.offset = 1.2;
    EXPECT_EQ(captions, expected);  // every other field as in a new document
}

// A track without an end of its own; a test that needs one sets it afterwards.
Captions::SignerTrack track(const char* name, const char* color, std::vector<Word> words, double offset = 0)
{
    Captions captions = document(std::move(words));
    captions.offset = offset;
    return {QString::fromUtf8(name), QString::fromUtf8(color), captions, std::nullopt};
}

TEST(FromTracks, SignersThatStartTogetherFollowEachOther)
{
    std::vector<Word> ann = timedWords("Hello there", {10, 11});
    ann[1].e = 14;
    std::vector<Word> ben = timedWords("Yes", {10.4});
    ben[0].e = 12;
    // Ben starts 0.4 s after Ann, while her caption would run to 14. Her caption is cut to 10 … 11
    // and his follows at 11 … 12, so the two are shown in turn.
    const Captions joined =
        Captions::fromTracks({track("Ann", "FF0000", ann), track("Ben", "0000FF", ben)}, 4);
    EXPECT_EQ(wordTexts(joined.words), (std::vector<QString>{"Hello", "there", "Yes"}));
    // "there" was at 11, where Ann's caption now ends, so it moves to 10.95, still inside the
    // caption.
    EXPECT_THAT(times(joined), Pointwise(DoubleNear(1e-9), std::vector<double>{10, 10.95, 11}));
    // The last word of a caption carries the end, so "Hello" has none.
    EXPECT_THAT(ends(joined), ElementsAre(std::nullopt, 11.0, 12.0));
    EXPECT_EQ(joined.words[0].a, speaker("Ann", "FF0000"));
    EXPECT_EQ(joined.words[2].a, speaker("Ben", "0000FF"));
    EXPECT_TRUE(joined.fixedLines);
    EXPECT_TRUE(joined.wordTimed);
}

TEST(FromTracks, KeepsDisplayTimesImportedStylesAndTrackEnds)
{
    std::vector<Word> ann = timedWords("a b", {2, 3});
    ann[1].e = 10;
    std::vector<Word> ben = timedWords("c", {20});
    ben[0].e = 21;
    ben[0].a = LineInfo{.assStyle = "Top", .speaker = "someone"};
    // The display time is the document time less the offset. The joined document takes the offset
    // 1.5 of the first track, so Ben's 20 with an offset of 2.5 is shown at 17.5 and becomes 19;
    // his end of 21 becomes 20.
    Captions::SignerTrack first = track("Ann", "FF0000", ann, 1.5);
    first.end = 5;  // caps the caption at 5 + 1.5
    first.captions.position = Captions::Position::top;
    const Captions joined = Captions::fromTracks({first, track("Ben", "0000FF", ben, 2.5)}, 4);
    EXPECT_THAT(times(joined), ElementsAre(2, 3, 19));
    EXPECT_THAT(ends(joined), ElementsAre(std::nullopt, 6.5, 20.0));
    // The imported style name is kept, while speaker and colour come from the track and replace
    // what the word had.
    EXPECT_EQ(joined.words[2].a, (LineInfo{.color = "0000FF", .assStyle = "Top", .speaker = "Ben"}));
    EXPECT_EQ(joined.offset, 1.5);
    EXPECT_EQ(joined.position, Captions::Position::top);

    // No tracks give a default document.
    EXPECT_EQ(Captions::fromTracks({}, 4), Captions());
}

Captions::ImportedCue cue(double start, double end, const char* text, std::optional<LineInfo> info = std::nullopt)
{
    return {start, end, QString::fromUtf8(text), std::move(info)};
}

TEST(FromImported, DropsUnseenCuesAndSpacesTheRest)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The first four cues are dropped: one lasts a hundredth of a second, one is blank, and two
    // have a time that is not finite. The others are not in order of time, and three of them
    // overlap.
    const ImportedCaptions imported = Captions::fromImported({
        cue(5, 5.01, "short"),
        cue(6, 7, " \n "),
        cue(nan, 8, "broken"),
        cue(8, infinity, "endless"),
        cue(2, 4, "Hello\nworld", LineInfo{.color = "FF0000"}),
        cue(2, 3, "Same start"),
        cue(2.5, 6, "Overlap"),
        cue(-1, -0.5, "early"),
    });
    const Captions& captions = imported.captions;
    // Two ends are cut by the next start: "Hello world" from 4 to 2.05, and "Same start" from 3 to
    // 2.5.
    EXPECT_EQ(imported.cutOverlaps, 2);
    EXPECT_EQ(wordTexts(captions.words),
              (std::vector<QString>{"early", "Hello", "world", "Same", "start", "Overlap"}));
    // The words of a cue share its start. A cue that starts with the one before it is moved 0.05 s
    // later, and one from before zero is brought to 0 with an end at 0.1.
    EXPECT_THAT(times(captions), ElementsAre(0, 2, 2, 2.05, 2.05, 2.5));
    EXPECT_THAT(ends(captions), ElementsAre(0.1, std::nullopt, 2.05, std::nullopt, 2.5, 6.0));
    EXPECT_EQ(captions.words[1].a, LineInfo{.color = "FF0000"});
    EXPECT_EQ(captions.words[2].n, true);
    EXPECT_FALSE(captions.words[4].n);
    EXPECT_EQ(captionTexts(captions), (std::vector<QString>{"early", "Hello world", "Same start", "Overlap"}));

    Captions expected;
    expected.words = captions.words;
    expected.offset = 0;
    expected.fixedLines = true;
    // A cue gives no times for single words, unlike the joined tracks above.
    expected.wordTimed = false;
    EXPECT_EQ(captions, expected);
}

// An .ass cue always has a field map, empty when the file's events name none
// of the kept fields; such a map is written exactly like no attributes at all.
TEST(FromImported, AttributesNeedAFieldThatSaysSomething)
{
    struct Case {
        const char* name;
        LineInfo info;
        bool kept;
    };
    // An empty style name still counts, because it is present; an empty field map does not.
    const Case cases[] = {
        {"emptyFieldMap", LineInfo{.assFields = QMap<QString, QString>()}, false},
        {"nothingAtAll", LineInfo{}, false},
        {"fieldMapWithAField", LineInfo{.assFields = QMap<QString, QString>{{"Layer", "1"}}}, true},
        {"emptyStyleName", LineInfo{.assStyle = "", .assFields = QMap<QString, QString>()}, true},
    };
    for (const Case& c : cases) {
        const Captions captions = Captions::fromImported({cue(1, 2, "a b", c.info)}).captions;
        // What is kept is kept whole, including an empty field map next to a style name.
        EXPECT_EQ(captions.words[0].a, c.kept ? std::optional(c.info) : std::nullopt) << c.name;
    }
}

TEST(SortCuesByStart, KeepsTheOrderOfCuesThatStartTogether)
{
    // "a" and "c" both start at 1 and must stay in that order, which an unstable sort would not
    // promise.
    std::vector<Captions::ImportedCue> cues{cue(1, 2, "a"), cue(0, 2, "b"), cue(1, 3, "c")};
    sortCuesByStart(cues);
    EXPECT_EQ(cues, (std::vector<Captions::ImportedCue>{cue(0, 2, "b"), cue(1, 2, "a"), cue(1, 3, "c")}));
}

TEST(Repair, EndsTheCaptionBeforeTimesRunBackwards)
{
    struct Case {
        double hold;
        std::vector<std::optional<double>> ends;
    };
    // The stay before the jump is the hold within 1 … 3 s; the caption after
    // it runs for the hold (3 s when none).
    for (const Case& c : {Case{4, {9.0, 13.0}}, Case{0, {8.0, 11.0}}, Case{2, {7.0, 12.0}}}) {
        // With a hold of 4, x at 10 ends after 3 s at 13, and y at 5 ends at 9. With 0, they end
        // at 11 and 8. The captions are then put in order of time, so y comes first.
        Captions captions = document(timedWords("x y", {10, 5}));
        EXPECT_EQ(captions.repair(c.hold), 0);
        EXPECT_EQ(wordTexts(captions.words), (std::vector<QString>{"y", "x"})) << c.hold;
        EXPECT_EQ(ends(captions), c.ends) << c.hold;
        EXPECT_TRUE(captions.fixedLines);
    }
}

TEST(Repair, RemovesCaptionsTooShortToSeeButNeverTheLast)
{
    // Both captions are far too short, yet one must remain so that the document is not left
    // without words. The return value counts the removed ones.
    Captions captions = document(timedWords("a b", {1, 2}));
    captions.words[0].e = 1.01;
    captions.words[1].e = 2.005;
    EXPECT_EQ(captions.repair(4), 1);
    EXPECT_EQ(wordTexts(captions.words), std::vector<QString>{"a"});
    EXPECT_EQ(captions.words[0].e, 1.3);  // a last word stays on 0.3 s

    // Here a longer caption remains, so the short first one can go.
    Captions kept = document(timedWords("a b c", {1, 2, 5}));
    kept.words[0].e = 1.01;
    kept.words[1].e = 2.5;
    EXPECT_EQ(kept.repair(4), 1);
    EXPECT_EQ(captionTexts(kept), (std::vector<QString>{"b", "c"}));
}

TEST(Repair, SqueezesACaptionIntoTheTimeBeforeTheNext)
{
    // "a b" runs from 0 to 4, but "c" starts at 3.
    Captions captions = document(timedWords("a b c", {0, 1, 3}));
    captions.words[1].e = 4;
    captions.words[2].e = 5;
    captions.words[2].j = true;
    EXPECT_EQ(captions.repair(4), 0);
    // The caption keeps its start and ends at 3. "b" stood at a quarter of the old length, so it
    // moves to a quarter of 3 s, drawn in by the factor 0.98: 0.735.
    EXPECT_THAT(times(captions), Pointwise(DoubleNear(1e-9), std::vector<double>{0, 1.0 / 4 * 3 * 0.98, 3}));
    EXPECT_THAT(ends(captions), ElementsAre(std::nullopt, 3.0, 5.0));
    EXPECT_FALSE(captions.words[2].j);  // flags are normalised
}

TEST(Repair, LeavesASingleWordAlone)
{
    Captions captions = document(timedWords("a", {1}));
    // The end lies before the start, and even so repair changes nothing in a document of one word.
    captions.words[0].e = 0.5;
    const Captions before = captions;
    EXPECT_EQ(captions.repair(4), 0);
    EXPECT_EQ(captions, before);
}

TEST(RepairUntil, CapsCaptionEndsAtTheEndPlusTheOffset)
{
    struct Case {
        const char* name;
        double lastStart;
        double lastEnd;
        double cappedEnd;
    };
    // The cap is 10 + 1.5 = 11.5. A last word at 11.4 must still stay on for 0.3 s, so its caption
    // ends at 11.7, beyond the cap. An end before the cap is left as it is.
    const Case cases[] = {
        {"capped", 10, 14, 11.5},
        {"neverBelowItsLastWord", 11.4, 13, 11.7},
        {"endsInTime", 10, 11.3, 11.3},
    };
    for (const Case& c : cases) {
        Captions captions = document(timedWords("a b", {8, c.lastStart}));
        captions.offset = 1.5;
        captions.words[0].e = 9;
        captions.words[1].e = c.lastEnd;
        EXPECT_EQ(captions.repairUntil(10, 4), 0) << c.name;
        EXPECT_EQ(captions.words[0].e, 9) << c.name;
        // A sum such as 11.4 + 0.3 is not exact in binary, hence the comparison with a tolerance;
        // a missing end counts as 0 and fails.
        EXPECT_DOUBLE_EQ(captions.words[1].e.value_or(0), c.cappedEnd) << c.name;
    }
    Captions open = document(timedWords("a b", {8, 10}));
    open.words[1].e = 100;
    // Without an end there is no cap, so even a very late end stays.
    open.repairUntil(std::nullopt, 4);
    EXPECT_EQ(open.words[1].e, 100);
}

}  // namespace
