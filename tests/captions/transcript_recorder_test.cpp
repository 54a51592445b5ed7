/*
 * Checks the path from a live transcript to caption files. TranscriptRecorder keeps the successive
 * texts as snapshots, cuts the last one into chunks, and times each chunk by when its words first
 * showed in the history. The resulting cues are then written as plain text, SRT or ASS. Two tests
 * use random histories with fixed seeds, so a failure repeats on the next run; one of them
 * compares the search for first appearances with a plain search of every snapshot.
 */
#include "caption_fixtures.h"

#include "captions/first_appearances.h"
#include "captions/normalized_text.h"
#include "captions/transcript_recorder.h"

#include "platform/graphemes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Chunk = TranscriptRecorder::Chunk;
using Cue = TranscriptRecorder::Cue;
using Snapshot = TranscriptRecorder::Snapshot;

constexpr int maxChars = 84;
constexpr double minDuration = 1.2;

void record(TranscriptRecorder& recorder, const std::vector<Snapshot>& snapshots)
{
    for (const Snapshot& snapshot : snapshots)
        recorder.record(snapshot.text, snapshot.time);
}

// Builds cues from a fresh recorder. The lag is taken off the time a text showed and the tail is
// added to the end: text shown at 10 with lag 1.5 and tail 3 ends at 11.5. Without a
// transcriptEnd, no cue is cut short by it.
std::vector<Cue> cuesOf(const std::vector<Snapshot>& snapshots, double lag, double tail,
                        std::optional<double> transcriptEnd = std::nullopt)
{
    TranscriptRecorder recorder;
    record(recorder, snapshots);
    return recorder.cues(maxChars, transcriptEnd, lag, minDuration, tail);
}

TEST(TranscriptRecorder, KeepsATextOnlyWhenItDiffersFromTheLast)
{
    TranscriptRecorder recorder;
    recorder.record("a b", 1);
    recorder.record("a b", 2);
    EXPECT_EQ(recorder.currentSnapshots(), (std::vector<Snapshot>{{1, "a b"}}));
    recorder.record("a", 3);
    // A text is compared only with the one just before it, so "a b" counts again after "a".
    recorder.record("a b", 4);
    EXPECT_EQ(recorder.currentSnapshots().size(), 3u);
    EXPECT_EQ(recorder.lastText(), QStringLiteral("a b"));
    recorder.clear();
    EXPECT_TRUE(recorder.currentSnapshots().empty());
    EXPECT_EQ(recorder.lastText(), QString());
    // After clear() there is no previous text, so an empty one is kept although lastText() is
    // empty too.
    recorder.record("", 5);
    EXPECT_EQ(recorder.currentSnapshots(), (std::vector<Snapshot>{{5, ""}}));
}

// Snapshots are kept as what changed since the one before; they must come
// back exactly as recorded, however the text changed.
TEST(TranscriptRecorder, GivesBackEverySnapshotAsRecorded)
{
    std::mt19937 random(3);
    const QStringList pieces{"word ", "caf\u00e9 ", "\U0001F44B", " ", "\r\n", "e\u0301", "."};
    std::vector<Snapshot> snapshots;
    QString text;
    for (int i = 0; i < 500; ++i) {
        // The cut falls on any code unit, so it can split the emoji's surrogate pair, "\r\n", or a
        // letter from its accent. Such halves must survive as well.
        if (random() % 4 == 0)
            text.truncate(qsizetype(random() % std::uint32_t(text.size() + 1)));
        text += pieces[qsizetype(random() % std::uint32_t(pieces.size()))];
        // The recorder drops a text equal to the last, so the expected list must skip it too.
        if (snapshots.empty() || snapshots.back().text != text)
            snapshots.push_back({double(i), text});
    }
    TranscriptRecorder recorder;
    record(recorder, snapshots);
    EXPECT_EQ(recorder.currentSnapshots(), snapshots);
}

TEST(Chunks, CutsTheTextIntoSentences)
{
    EXPECT_EQ(TranscriptRecorder::chunks("Hello there. How are you?", maxChars),
              (std::vector<Chunk>{{"Hello there.", 0}, {"How are you?", 13}}));
    // The points inside "3.5" and "a.m." have no space after them and don't cut. Offsets count the
    // space between sentences: 21 characters and a space put "At 9" at 22.
    EXPECT_EQ(TranscriptRecorder::chunks("It costs 3.5 dollars. At 9 a.m.! Next", maxChars),
              (std::vector<Chunk>{{"It costs 3.5 dollars.", 0}, {"At 9 a.m.!", 22}, {"Next", 33}}));
    // Positions count characters: each "é" is e and a combining accent.
    EXPECT_EQ(TranscriptRecorder::chunks("Caf\u0065\u0301. Ol\u0065\u0301!", maxChars),
              (std::vector<Chunk>{{"Caf\u0065\u0301.", 0}, {"Ol\u0065\u0301!", 6}}));
}

TEST(Chunks, CutsLongSentencesIntoBalancedPiecesAtSpaces)
{
    QString sentence;
    for (int i = 0; graphemeCount(sentence) < 195; ++i)
        sentence += QStringLiteral("word%1 ").arg(i % 10);
    sentence += QStringLiteral("end.");
    const qsizetype length = sentence.size();  // plain text: characters are code units
    // Thirty-three words of 6 characters with their spaces, plus "end.", make 202 characters. Two
    // pieces of 84 can't hold them, so there are three, with a target of about 67.3.
    const double target = double(length) / 3;
    const QString finalText = QStringLiteral("Short. ") + sentence;

    const std::vector<Chunk> chunks = TranscriptRecorder::chunks(finalText, maxChars);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0], (Chunk{"Short.", 0}));
    QStringList pieces;
    for (std::size_t i = 1; i < chunks.size(); ++i) {
        EXPECT_EQ(finalText.mid(chunks[i].offset, chunks[i].text.size()), chunks[i].text);
        pieces.append(chunks[i].text);
        if (i + 1 == chunks.size())
            break;
        // Each cut piece ends before the word that would take it past the target.
        const qsizetype nextWord = chunks[i + 1].text.indexOf(u' ');
        // Eleven words take 65 characters, within 67.3; a twelfth would make 71.
        EXPECT_LE(double(chunks[i].text.size()), target);
        EXPECT_GT(double(chunks[i].text.size() + 1 + nextWord), target);
    }
    EXPECT_EQ(pieces.join(u' '), sentence);
    // A single word longer than the limit stays whole.
    const QString word(100, u'x');
    EXPECT_EQ(TranscriptRecorder::chunks(word, maxChars), (std::vector<Chunk>{{word, 0}}));
}

TEST(Cues, NothingForAnEmptyOrBlankHistory)
{
    EXPECT_TRUE(cuesOf({}, 1.5, 3).empty());
    // Cues are cut from the last text, so a blank one gives none, whatever showed earlier.
    EXPECT_TRUE(cuesOf({{1, "Hello."}, {2, "  \n "}}, 1.5, 3).empty());
}

TEST(Cues, StartWhenTheFirstWordsShowedAndEndWhenTheWholeTextDid)
{
    const std::vector<Cue> together = cuesOf({{10, "Hello there friend."}}, 1.5, 3);
    EXPECT_EQ(together, (std::vector<Cue>{{8.5, 11.5, "Hello there friend."}}));

    // "Hello there" showed at 10, so the start is 8.5; the whole text showed at 12, so the end is
    // 12 - 1.5 + 3 = 13.5.
    const std::vector<Cue> later = cuesOf({{10, "Hello there"}, {12, "Hello there friend."}}, 1.5, 3);
    EXPECT_EQ(later, (std::vector<Cue>{{8.5, 13.5, "Hello there friend."}}));

    // Longer chunks are probed by their first two words.
    const std::vector<Cue> twoWords =
        cuesOf({{4, "Well"}, {6, "Well then we go"}, {7, "Well then we go home."}}, 0, 3);
    // "Well" at 4 isn't enough: "Well then" first shows at 6.
    EXPECT_EQ(twoWords, (std::vector<Cue>{{6, 10, "Well then we go home."}}));

    // Revised text is found where it first showed as it is now.
    const std::vector<Cue> revised = cuesOf({{1, "Hello their"}, {2, "Hello there."}}, 0.5, 3);
    // "Hello" alone sets the start, 1 - 0.5. The whole chunk counts only from 2, after the
    // revision, so the end is 2 - 0.5 + 3 = 4.5.
    EXPECT_EQ(revised, (std::vector<Cue>{{0.5, 4.5, "Hello there."}}));
}

TEST(Cues, SpaceOutChunksThatShowedTogether)
{
    const std::vector<Cue> cues = cuesOf({{5, "One. Two."}}, 0, 3);
    ASSERT_EQ(cues.size(), 2u);
    // Both showed at 5. The first gets the minimum of 1.2 s and ends where the second starts; the
    // second still ends at 5 + 3 = 8.
    EXPECT_EQ(cues[0], (Cue{5, 6.2, "One."}));
    EXPECT_DOUBLE_EQ(cues[1].start, 6.2);
    EXPECT_EQ(cues[1].end, 8);
}

TEST(Cues, LeaveTimeToReadLongCues)
{
    const QString sixty = QString(59, u'x') + u'.';
    // 60 characters shown for 2 s need 3 s: the start moves a second earlier.
    const std::vector<Cue> alone = cuesOf({{1, "Hi."}, {10, "Hi. " + sixty}}, 0, 2);
    ASSERT_EQ(alone.size(), 2u);
    // The end stays at 10 + 2 = 12, and only the start moves, from 10 to 9.
    EXPECT_EQ(alone[1], (Cue{9, 12, sixty}));
    EXPECT_EQ(alone[0], (Cue{1, 3, "Hi."}));

    // But not before the cue ahead of it has had its own reading time, and
    // that cue then ends where this one starts.
    const std::vector<Cue> crowded = cuesOf({{8.5, "Hi."}, {10, "Hi. " + sixty}}, 0, 2);
    ASSERT_EQ(crowded.size(), 2u);
    // The start would move to 9, but "Hi." began at 8.5 and keeps its 1.2 s, so it stops at 9.7.
    EXPECT_DOUBLE_EQ(crowded[1].start, 9.7);
    EXPECT_DOUBLE_EQ(crowded[0].end, 9.7);
    EXPECT_EQ(crowded[0].start, 8.5);
}

TEST(Cues, EndNearTheTranscriptsEnd)
{
    const std::vector<Cue> cues = cuesOf({{29.8, "abcdefghijklmn."}}, 0, 3, 30.0);
    ASSERT_EQ(cues.size(), 1u);
    // With the tail the cue would end at 32.8; it is held to 0.3 s past the transcript's end. That
    // leaves only 0.5 s from 29.8, so the start moves back to 30.3 - 1.2 = 29.1.
    EXPECT_DOUBLE_EQ(cues[0].end, 30.3);
    EXPECT_DOUBLE_EQ(cues[0].start, 29.1);
}

TEST(Cues, NeverStartBeforeZero)
{
    // The start, 1 - 1.5, is raised to 0 before the tail is added, so the end is 3 and not 2.5.
    EXPECT_EQ(cuesOf({{1, "Hi."}}, 1.5, 3), (std::vector<Cue>{{0, 3, "Hi."}}));
}

// The search walks the history once and looks only where a snapshot changed;
// it must find what looking through every snapshot from the start finds.
TEST(FirstAppearances, FindWhatASearchOfEverySnapshotFinds)
{
    const auto reference = [](const std::vector<Snapshot>& snapshots, const Chunk& probe) -> std::optional<double> {
        // A match may begin up to 40 characters before the probe's offset, or anywhere later: a
        // probe at 60 is sought from 20.
        const qsizetype from = std::max<qsizetype>(0, probe.offset - 40);
        const qsizetype probeCharacters = graphemeCount(probe.text);
        for (const Snapshot& snapshot : snapshots) {
            NormalizedText text;
            text.update(snapshot.text, 0);
            // A text shorter than the probe can't hold it, and `from` must lie inside the text
            // before unitOf() turns it into a code unit index for indexOf().
            if (text.characters() < probeCharacters || text.characters() <= from)
                continue;
            if (text.text().indexOf(probe.text, text.unitOf(from)) >= 0)
                return snapshot.time;
        }
        return std::nullopt;
    };

    std::mt19937 random(11);
    // Short words that overlap give many near matches, and "é" comes both as one code point and as
    // e with a combining accent.
    const QStringList words{"a", "b", "ab", "ba", "\u00e9", "e\u0301", "\U0001F44B", "."};
    for (int round = 0; round < 40; ++round) {
        std::vector<Snapshot> snapshots;
        QString text;
        for (int i = 0; i < 60; ++i) {
            if (random() % 3 == 0)
                text.truncate(std::max<qsizetype>(0, text.size() - qsizetype(random() % 6)));
            text += QString::fromUtf16(random() % 2 ? u" " : u"\n ");
            text += words[qsizetype(random() % std::uint32_t(words.size()))];
            snapshots.push_back({double(i), text});
        }
        TranscriptHistory history;
        for (const Snapshot& snapshot : snapshots)
            history.append(snapshot.text, snapshot.time);

        std::vector<Chunk> probes;
        for (int k = 0; k < 30; ++k) {
            QString probe = words[qsizetype(random() % std::uint32_t(words.size()))];
            if (random() % 2)
                probe += u' ' + words[qsizetype(random() % std::uint32_t(words.size()))];
            // The offset is unrelated to where the words occur, so some probes may not be found;
            // both searches must then give nullopt.
            probes.push_back({probe, qsizetype(random() % 80)});
        }
        const std::vector<std::optional<double>> found = firstAppearances(history, probes);
        for (std::size_t k = 0; k < probes.size(); ++k)
            ASSERT_EQ(found[k], reference(snapshots, probes[k])) << round << " " << probes[k].text.toStdString();
    }
}

TEST(TranscriptTexts, PlainTextHasOneLinePerSentence)
{
    // "Hi" ends no sentence, so the next cue joins it with a space. The text ends with a newline
    // even when there are no cues.
    EXPECT_EQ(TranscriptRecorder::plainText({{0, 1, "Hi"}, {1, 2, "there."}, {2, 3, "Bye"}}),
              QStringLiteral("Hi there.\nBye\n"));
    EXPECT_EQ(TranscriptRecorder::plainText({}), QStringLiteral("\n"));
}

TEST(TranscriptTexts, SrtEndsEveryBlockWithAnEmptyLine)
{
    EXPECT_EQ(TranscriptRecorder::srtText({{0, 1.5, "Hi"}, {2, 3, "a\nb"}}),
              QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\nHi\n\n2\n00:00:02,000 --> 00:00:03,000\na\nb\n\n"));
    EXPECT_EQ(TranscriptRecorder::srtText({}), QString());
}

TEST(TranscriptTexts, AssSizesItsStyleToTheVideo)
{
    // Braces enclose override tags in ASS, so those in the text become parentheses, and its line
    // break becomes \N.
    const QString full = TranscriptRecorder::assText({{1, 2, "{x}\ny"}}, "Clip.mp4", 1920, 1080);
    EXPECT_TRUE(full.startsWith(QStringLiteral("[Script Info]\n; Made by Kelvo\nTitle: Clip.mp4\nScriptType: v4.00+\n"
                                               "PlayResX: 1920\nPlayResY: 1080\n")));
    EXPECT_TRUE(full.endsWith(QStringLiteral(
        "\nStyle: Default,Helvetica,59,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,3,1,2,40,"
        "40,54,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,(x)\\Ny\n")));
    // The small video isn't scaled in proportion: at 1080's ratios, 360 lines would give a font of
    // about 20 and a bottom margin of 18, but 24 and 20 are expected.
    const QString small = TranscriptRecorder::assText({}, "t", 640, 360);
    EXPECT_TRUE(small.contains(QStringLiteral("Style: Default,Helvetica,24,")));
    EXPECT_TRUE(small.contains(QStringLiteral(",40,40,20,1\n")));
    EXPECT_TRUE(small.endsWith(QStringLiteral("Effect, Text\n")));
}

}  // namespace
