/*
 * Checks how timed words become cues and then SRT, plain or ASS text, mostly on small documents
 * built in memory. The helpers append captions to a document word by word, and each test compares
 * the exported result with literal text or times, so spacing, commas and newlines all count. The
 * later ASS tests also feed written text back through the reader, because a kept header decides
 * which columns the dialogue lines must follow. The last one loads a script from the fixtures
 * folder and has ffmpeg convert the result where it is installed.
 */
#include "caption_fixtures.h"

#include "captions/caption_file.h"
#include "captions/caption_file_writer.h"
#include "captions/caption_style.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Cue = Captions::Cue;

// The words of one caption from `start`, a tenth of a second apart, ending
// explicitly at `end`; the first word carries the attributes.
void addCaption(Captions& captions, const char* text, double start, double end,
                std::optional<LineInfo> info = std::nullopt)
{
    // Splitting yields at least one element even for empty text, so a caption always adds a word
    // and the index and back() below stay valid.
    const QStringList words = QString::fromUtf8(text).split(u' ');
    for (qsizetype i = 0; i < words.size(); ++i)
        captions.words.push_back(Word{.w = words[i], .t = start + 0.1 * double(i)});
    // The document may already hold earlier captions, so the first new word sits at the total size
    // minus the number just added. With 2 words present and 3 added, that is index 2.
    captions.words[captions.words.size() - std::size_t(words.size())].a = std::move(info);
    // The explicit end goes on the last word, which for a one-word caption is also the word
    // carrying the attributes.
    captions.words.back().e = end;
}

// An empty document with fixed lines, so that each addCaption call stays a caption of its own:
// "Hi" and "Second" are not merged with what precedes them.
Captions fixedDocument()
{
    Captions captions = document({});
    captions.fixedLines = true;
    return captions;
}

// Sets just the ASS style and fields. A test that needs a color or override tags assigns them to
// the result before adding the caption.
LineInfo assInfo(std::optional<QString> style, QMap<QString, QString> fields)
{
    return LineInfo{.assStyle = std::move(style), .assFields = std::move(fields)};
}

// A text of 37 characters (18 + space + 18) stays whole, while 38 (18 + space + 19) is broken by
// turning the space into a newline. Text without a space, or with a line break already, comes back
// unchanged however long it is. The accented case has 37 visible characters but far more code
// units, so counting code units would split it wrongly.
TEST(SplitLongLine, BreaksOnceAtTheSpaceNearestTheMiddle)
{
    struct Case {
        const char* text;
        const char* split;
    };
    const Case cases[] = {
        {"aaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbb", "aaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbb"},  // 37
        {"aaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb", "aaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbb"},  // 38
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"aaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbb ccc", "aaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbb ccc"},
        // Spaces at 18 and 20 of 38 characters are equally near 19: the left one wins.
        {"aaaaaaaaaaaaaaaaaa b bbbbbbbbbbbbbbbbb", "aaaaaaaaaaaaaaaaaa\nb bbbbbbbbbbbbbbbbb"},
        // Counted in characters: each "é" is e and a combining accent.
        {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
         "e\u0301e\u0301e\u0301e\u0301 bbbbbbbbbbbbbbbbbb",
         "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
         "e\u0301e\u0301e\u0301e\u0301 bbbbbbbbbbbbbbbbbb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLongLine(QString::fromUtf8(c.text)), QString::fromUtf8(c.split)) << c.text;
}

// The offset of 1 is subtracted from every time, and a start that falls below zero becomes 0
// without moving the end. A cue lasts at least 0.3 seconds: "short" runs from 2 to 2.1 and is
// stretched to 2.3. The stretch stops at the next start, so cues don't overlap: "crowded" ends at
// 3.7.
TEST(ExportCues, ClampsStartsAndKeepsCuesReadableUnlessTheNextStarts)
{
    Captions captions = fixedDocument();
    captions.offset = 1;
    addCaption(captions, "early", 0.5, 2);       // display −0.5 … 1
    addCaption(captions, "short", 3, 3.1);       // display 2 … 2.1
    addCaption(captions, "crowded", 4.5, 4.55);  // display 3.5 … 3.55
    addCaption(captions, "next", 4.7, 6);        // display 3.7 … 5
    const std::vector<Cue> cues = captions.exportCues(false, 4);
    ASSERT_EQ(cues.size(), 4u);
    EXPECT_EQ(cues[0].start, 0);
    EXPECT_DOUBLE_EQ(cues[0].end, 1);
    EXPECT_DOUBLE_EQ(cues[1].end, 2.3);
    EXPECT_DOUBLE_EQ(cues[2].end, 3.7);  // would be 3.8, but the next cue starts
}

// With the first argument true, one caption becomes a cue for each display line. The second cue
// keeps the speaker in its info although its text has no label, so a writer can still fill a name
// column. The last cue takes the caption's explicit end, 6, not the time of its last word.
TEST(ExportCues, PerLineLabelsOnlyTheFirstLineOfACaption)
{
    Captions captions = fixedDocument();
    addCaption(captions, "one two three four five six seven eight nine ten", 1, 6, speaker("Ann"));
    const std::vector<Cue> cues = captions.exportCues(true, 4);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].text, QStringLiteral("Ann: one two three four five"));
    EXPECT_EQ(cues[1].text, QStringLiteral("six seven eight nine ten"));
    EXPECT_EQ(cues[1].info, speaker("Ann"));
    EXPECT_DOUBLE_EQ(cues[1].end, 6);
}

// Blocks are numbered from 1 and separated by an empty line, and the last one ends with a single
// newline. The 38-character caption is broken in two on the way. A start of 61.25 seconds carries
// into minutes and gives 00:01:01,250.
TEST(SrtText, NumbersBlocksAndEndsWithOneEmptyLine)
{
    Captions captions = fixedDocument();
    addCaption(captions, "aaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb", 1, 2.5);
    addCaption(captions, "Hi", 61.25, 63);
    EXPECT_EQ(captions.srtText(false, 4),
              QStringLiteral("1\n00:00:01,000 --> 00:00:02,500\naaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbb\n\n"
                             "2\n00:01:01,250 --> 00:01:03,000\nHi\n"));
    // A document without captions gives no text at all, unlike plainText, which still writes a
    // newline.
    EXPECT_EQ(fixedDocument().srtText(false, 4), QString());
}

// The index counts from zero, so 6 is written as block 7. The long text is broken only when the
// document is word-timed and the cue isn't already a single display line; text of an imported
// document keeps its own line breaks.
TEST(SrtBlock, SplitsLongCaptionsOfWordTimedDocumentsOnly)
{
    const Cue cue{1, 2.5, QStringLiteral("aaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb"), std::nullopt};
    Captions wordTimed = fixedDocument();
    Captions imported = fixedDocument();
    imported.wordTimed = false;
    const QString time = QStringLiteral("7\n00:00:01,000 --> 00:00:02,500\n");
    EXPECT_EQ(srtBlock(6, cue, false, wordTimed), time + "aaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbb\n");
    EXPECT_EQ(srtBlock(6, cue, true, wordTimed), time + cue.text + u'\n');
    EXPECT_EQ(srtBlock(6, cue, false, imported), time + cue.text + u'\n');
}

// Without speakers, captions are joined by spaces until one ends a sentence, and each sentence
// takes a line. Once there are speakers, a paragraph is a run of captions with the same speaker,
// followed by an empty line and labelled once.
TEST(PlainText, MakesParagraphsOfSpeakersOrOfSentences)
{
    Captions sentences = fixedDocument();
    addCaption(sentences, "Hi", 1, 2);
    addCaption(sentences, "there.", 2, 3);
    addCaption(sentences, "Bye", 3, 4);
    EXPECT_EQ(sentences.plainText(4), QStringLiteral("Hi there.\nBye\n"));
    EXPECT_EQ(fixedDocument().plainText(4), QStringLiteral("\n"));

    Captions speakers = fixedDocument();
    addCaption(speakers, "Hello", 1, 2, speaker("Ann"));
    addCaption(speakers, "again", 2, 3, speaker("Ann"));
    // A caption without attributes doesn't inherit Ann from the one before: it opens a paragraph
    // without a label.
    addCaption(speakers, "nobody", 3, 4);
    addCaption(speakers, "speaks", 4, 5);
    addCaption(speakers, "Yes", 5, 6, speaker("Ben"));
    EXPECT_EQ(speakers.plainText(4), QStringLiteral("Ann: Hello again\n\nnobody speaks\n\nBen: Yes\n"));
    // Hiding names removes the labels but leaves the paragraph breaks where the speaker changes.
    speakers.showNames = false;
    EXPECT_EQ(speakers.plainText(4), QStringLiteral("Hello again\n\nnobody speaks\n\nYes\n"));
}

// ASS writes alpha first, with 00 opaque and FF invisible, then blue, green and red. Transparency
// 0.5 becomes 128, hex 80, and 7 is clamped to 1. Short input is filled with zeros on the right,
// so "abc" reads as abc000 and gives 00C0AB; longer input is cut to six digits, and text that
// isn't hex gives black.
TEST(AssColor, ReordersToBlueGreenRedWithAlpha)
{
    struct Case {
        const char* hex;
        double transparency;
        const char* ass;
    };
    const Case cases[] = {
        {"ff8800", 0, "&H000088FF&"},
        {"#FF8800", 0.5, "&H800088FF&"},
        {"abc", 1, "&HFF00C0AB&"},
        {"12345678", 0, "&H00563412&"},
        {"xyz", 0, "&H00000000&"},
        {"00ff00", 7, "&HFF00FF00&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assColor(QString::fromUtf8(c.hex), c.transparency), QString::fromUtf8(c.ass)) << c.hex;
}

TEST(AssHeader, DrawsTheDefaultStyleFromTheCaptionStyle)
{
    const QString header = assHeader(CaptionStyle(), Captions::Position::bottom, std::nullopt, "Clip", 1920, 1080);
    EXPECT_TRUE(header.startsWith(QStringLiteral("[Script Info]\n; Made by Kelvo\nTitle: Clip\nScriptType: v4.00+\n"
                                                 "PlayResX: 1920\nPlayResY: 1080\nWrapStyle: 0\n")));
    EXPECT_TRUE(header.contains(QStringLiteral("\nStyle: Default,Arial,59,&H00FFFFFF,&H000000FF,&H00000000,"
                                               "&H80000000,-1,0,0,0,100,100,0,0,1,4,0,2,53,53,53,1\n\n[Events]\n"
                                               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                                               "Effect, Text\n")));

    // A custom position has to be turned into one of the ASS alignments: height 0.5 gives 5
    // (middle) and 0.2 gives 8 (top). Box opacity 0.6 is transparency 0.4, which is 102 of 255, or
    // hex 66. The bar and the box use border style 3, an opaque box, and the others use 1.
    struct Case {
        CaptionStyle style;
        Captions::Position position;
        std::optional<double> height;
        const char* values;
    };
    const Case cases[] = {
        {CaptionStyle{.placement = CaptionStyle::Placement::bar, .font = "Quicksand", .bold = false, .size = 1},
         Captions::Position::top, std::nullopt,
         "Quicksand,11,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,3,2,0,8,16,16,16,1"},
        {CaptionStyle{.placement = CaptionStyle::Placement::bar, .size = 2}, Captions::Position::bottom, std::nullopt,
         "Arial,22,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,3,3,0,2,19,19,19,1"},
        {CaptionStyle{.background = CaptionStyle::Background::box, .boxColor = "102030", .boxOpacity = 0.6},
         Captions::Position::custom, 0.5,
         "Arial,59,&H00FFFFFF,&H000000FF,&H66302010,&H66302010,-1,0,0,0,100,100,0,0,3,9,0,5,53,53,53,1"},
        {CaptionStyle{.background = CaptionStyle::Background::shadow}, Captions::Position::custom, 0.2,
         "Arial,59,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,0,3,8,53,53,53,1"},
        {CaptionStyle{.background = CaptionStyle::Background::plain}, Captions::Position::middle, std::nullopt,
         "Arial,59,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,0,0,5,53,53,53,1"},
    };
    for (const Case& c : cases) {
        const QString text = assHeader(c.style, c.position, c.height, "t", 1920, 1080);
        // The newlines around the expected values make the match cover the whole style line, so an
        // extra or missing column fails.
        EXPECT_TRUE(text.contains(QStringLiteral("\nStyle: Default,") + QString::fromUtf8(c.values) + u'\n'))
            << text.toStdString();
    }
}

TEST(AssText, WritesStylesFieldsAndTagsOfEachCaption)
{
    Captions captions = fixedDocument();
    // Layer, MarginV and Effect land in their own columns, while the margins not given here are
    // written as 0.
    LineInfo first = assInfo(QStringLiteral("Top"), {{"Layer", "2"}, {"MarginV", "30"}, {"Effect", "Fade"}});
    first.color = QStringLiteral("FF8800");
    first.assTags = QStringLiteral("\\an8");
    addCaption(captions, "Use {x}", 1, 2, first);
    addCaption(captions, "Second", 3, 4, speaker("Lee, Jr"));
    captions.words.push_back(Word{.w = QStringLiteral("line"), .t = 3.2, .n = true});
    // The pushed word belongs to the caption of "Second", so the end at 4 has to move from that
    // word to the new last one. Otherwise the caption would end before "line".
    std::swap(captions.words[2].e, captions.words[3].e);

    const QString header = QStringLiteral("[Script Info]\nTitle: kept\n\n[Events]\n"
                                          "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
    // Braces would open an override block, so {x} is written as (x), and the caption's color tag
    // comes before its own tags. A comma in the name would shift the columns and becomes a space,
    // giving "Lee  Jr"; the label in Text keeps its comma because Text is the last column. The
    // word marked n starts a new line, written as \N.
    const QString kept = captions.assText(CaptionStyle(), "t", header, 4, 1920, 1080);
    EXPECT_EQ(kept, header + QStringLiteral("\n"
                                            "Dialogue: 2,0:00:01.00,0:00:02.00,Top,,0,0,30,Fade,{\\c&H000088FF&\\an8}Use (x)\n"
                                            "Dialogue: 0,0:00:03.00,0:00:04.00,Default,Lee  Jr,0,0,0,,Lee, Jr: Second\\Nline\n"));

    // Without a kept header every caption uses the style "Default".
    const QString built = captions.assText(CaptionStyle(), "t", std::nullopt, 4, 1920, 1080);
    EXPECT_TRUE(built.endsWith(QStringLiteral("\nDialogue: 2,0:00:01.00,0:00:02.00,Default,,0,0,30,Fade,"
                                              "{\\c&H000088FF&\\an8}Use (x)\n"
                                              "Dialogue: 0,0:00:03.00,0:00:04.00,Default,Lee  Jr,0,0,0,,"
                                              "Lee, Jr: Second\\Nline\n")))
        << built.toStdString();
}

// The speaker's name fills the Name column of both dialogue lines, but the label appears only in
// the text of the first.
TEST(AssText, OneLineStylesWriteEveryDisplayLine)
{
    Captions captions = fixedDocument();
    addCaption(captions, "one two three four five six seven eight nine ten", 1, 6, speaker("Ann"));
    CaptionStyle style;
    style.lines = 1;
    const QString text = captions.assText(style, "t", std::nullopt, 4, 1920, 1080);
    EXPECT_TRUE(text.contains(QStringLiteral(",Ann,0,0,0,,Ann: one two three four five\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(",Ann,0,0,0,,six seven eight nine ten\n")));
    // A kept header writes whole captions.
    EXPECT_TRUE(captions.assText(style, "t", QStringLiteral("[Events]"), 4, 1920, 1080)
                    .endsWith(QStringLiteral(",Ann,0,0,0,,Ann: one two three four five six seven eight nine ten\n")));
}

// A kept header must leave a reader in [Events] with the columns the written
// dialogue lines follow, whatever the imported file had.
TEST(AssText, KeptHeadersAlwaysReadBack)
{
    const QString fixtures = QStringLiteral(KELVO_FIXTURES_DIR);
    struct Case {
        QString header;
        const char* why;
    };
    // The first three headers are dereferenced straight away, so those fixtures must load with a
    // header.
    const Case cases[] = {
        {*CaptionFile::load(fixtures + QStringLiteral("/old_format.ssa")).assHeader, "other columns"},
        {*CaptionFile::load(fixtures + QStringLiteral("/three_columns.ass")).assHeader, "fewer columns"},
        {*CaptionFile::load(fixtures + QStringLiteral("/fonts_after_events.ass")).assHeader, "a section after"},
        {QStringLiteral("[Script Info]\nTitle: no events\n"), "no [Events]"},
        {QStringLiteral("\n"), "an empty file's"},
        {QStringLiteral("[Events]\nformat: layer, start, end, style, name, marginl, marginr, marginv, effect, text"),
         "lower-case columns"},
    };
    Captions captions = fixedDocument();
    // Values that would break a dialogue line if written as they are: commas would add columns,
    // and the newline in Layer would cut the line in two.
    LineInfo info = assInfo(QStringLiteral("Odd, style"), {{"Name", "A, B"}, {"Layer", "1\n2"}});
    addCaption(captions, "First, with commas", 1, 2, info);
    addCaption(captions, "Second", 3, 4);
    for (const Case& c : cases) {
        const QString written = captions.assText(CaptionStyle(), "t", c.header, 4, 1920, 1080);
        const auto [cues, header] = CaptionFile::readASS(written);
        // Stops here on a wrong count, because the checks below index both cues.
        ASSERT_EQ(cues.size(), 2u) << c.why << "\n" << written.toStdString();
        EXPECT_EQ(cues[0].text, QStringLiteral("First, with commas")) << c.why;
        EXPECT_EQ(cues[0].info->assStyle, QStringLiteral("Odd  style")) << c.why;
        EXPECT_EQ(cues[0].info->assFields->value("Name"), QStringLiteral("A  B")) << c.why;
        EXPECT_EQ(cues[1].start, 3) << c.why;
        EXPECT_EQ(cues[1].end, 4) << c.why;
        // Written again with the header read back, nothing changes.
        EXPECT_EQ(captions.assText(CaptionStyle(), "t", header, 4, 1920, 1080), written) << c.why;
    }
}

// [Fonts] is moved ahead of [Events], so that dialogue lines appended at the end of the text fall
// into [Events]. The Format line is replaced by the full set of columns, while the Picture line is
// kept unchanged.
TEST(AssText, KeepsWhatSurroundsTheEventsOfAHeader)
{
    const QString header = QStringLiteral("[Script Info]\nTitle: x\n\n[Events]\nFormat: Start, End, Text\n"
                                          "Picture: 0:00:01.00,0:00:02.00,a.png\n\n[Fonts]\nfontname: a.ttf\n");
    EXPECT_EQ(fixedDocument().assText(CaptionStyle(), "t", header, 4, 640, 360),
              QStringLiteral("[Script Info]\nTitle: x\n\n[Fonts]\nfontname: a.ttf\n\n[Events]\n"
                             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                             "Picture: 0:00:01.00,0:00:02.00,a.png\n"));
}

// A SubStation Alpha v4 script saved over itself stays one: its header,
// its styles and events of its own form, which other programs read alike.
TEST(AssText, ASubStationScriptIsWrittenBackAsOne)
{
    const CaptionFile::Loaded original = CaptionFile::load(QStringLiteral(KELVO_FIXTURES_DIR "/old_format.ssa"));
    const Captions captions = Captions::fromImported(original.cues).captions;

    const QString written = captions.assText(CaptionStyle(), "t", original.assHeader, 4, 1920, 1080);

    EXPECT_TRUE(written.startsWith(*original.assHeader)) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\n[V4 Styles]\n")));
    // Version 4 events begin with a Marked column where v4.00+ has Layer, so both the absence of
    // Layer and the count of Marked=0 show which form was written.
    EXPECT_FALSE(written.contains(QStringLiteral("Layer")));
    EXPECT_EQ(written.count(QStringLiteral("\nDialogue: Marked=0,")), 2);
    const CaptionFile::Loaded reread = CaptionFile::fromData(written.toUtf8(), u"ssa");
    EXPECT_EQ(reread.cues.size(), original.cues.size());
    // A size mismatch above doesn't stop the test, so the loop runs to the shorter length to stay
    // within both lists.
    for (std::size_t i = 0; i < std::min(reread.cues.size(), original.cues.size()); ++i) {
        EXPECT_EQ(reread.cues[i].text, original.cues[i].text);
        EXPECT_EQ(reread.cues[i].start, original.cues[i].start);
    }

    // Skipping ends the test here, after the checks made with our own reader have run.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/ffmpeg")))
        GTEST_SKIP() << "ffmpeg isn't installed to read the script back";
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("saved.ssa")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written.toUtf8());
    // Closing flushes the buffered text, so ffmpeg finds the complete script on disk.
    file.close();
    QProcess ffmpeg;
    // The final "-" sends the converted SRT to standard output. With only errors logged, standard
    // error holds what is worth printing if the cue count is wrong.
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                                      file.fileName(), QStringLiteral("-f"), QStringLiteral("srt"), QStringLiteral("-")});
    ASSERT_TRUE(ffmpeg.waitForFinished(30'000));
    const CaptionFile::Loaded converted = CaptionFile::fromData(ffmpeg.readAllStandardOutput(), u"srt");
    ASSERT_EQ(converted.cues.size(), original.cues.size()) << ffmpeg.readAllStandardError().toStdString();
    for (std::size_t i = 0; i < converted.cues.size(); ++i) {
        EXPECT_EQ(converted.cues[i].text, original.cues[i].text);
        EXPECT_EQ(converted.cues[i].start, original.cues[i].start);
        EXPECT_EQ(converted.cues[i].end, original.cues[i].end);
    }
}

}  // namespace
