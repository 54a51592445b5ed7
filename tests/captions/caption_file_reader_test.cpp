/*
 * Checks how caption files are read: time texts, SubRip and SubStation parsing, text encodings,
 * the count of what a save would lose, and the failures of loading. Tests enter at different
 * depths: load() takes a path, fromData() takes bytes with an extension, and readSRT() and
 * readASS() take text that is already decoded. Most go through a table of cases and print the case
 * with a failure. Fixtures are read from one folder, while short inputs stand in the tests
 * themselves.
 */
#include "captions/caption_file.h"

#include "platform/time_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CaptionFile::Loaded;
using Cue = Captions::ImportedCue;

const QString fixtures = QStringLiteral(KELVO_FIXTURES_DIR);

Loaded loadFixture(const char* name)
{
    return CaptionFile::load(fixtures + u'/' + QString::fromUtf8(name));
}

// Reduces cues to their texts, so one comparison checks their number, order and wording.
QStringList texts(const std::vector<Cue>& cues)
{
    QStringList result;
    for (const Cue& cue : cues)
        result.append(cue.text);
    return result;
}

// Fields count in base 60 from the right, and a single field may exceed 59 or hold a fraction:
// 1:02:03,5 is 3600 + 120 + 3.5 = 3723.5, 0:75 is 75, and 1.5:0 is 1.5 * 60 = 90. A comma and a
// point both work as the decimal sign. No value means that the text isn't a time.
TEST(ParseTime, ReadsSecondsMinutesAndHours)
{
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Empty fields are dropped, not read as zero: 1::2 is 60 + 2 = 62 rather than 3602, and a lone
    // colon leaves nothing to read. The upper limit itself is still accepted: 2777:46:40 is
    // 9997200 + 2760 + 40 = 10000000, and one second or one hundredth more is refused. Blanks are
    // allowed round the whole text but not inside it, and a line feed isn't among them.
    const Case cases[] = {
        {"1:02:03,5", 3723.5},
        {"62", 62},
        {"1,5", 1.5},
        {" \t00:01:02,500\t ", 62.5},
        {"0:75", 75},
        {"1.5:0", 90},
        {"1::2", 62},
        {"+5", 5},
        {"1e2", 100},
        {".5", 0.5},
        {"10000000", longestTime},
        {"2777:46:40", longestTime},
        {"1:2:3:4", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {"1e-1", 0.1},
        {"-1", std::nullopt},
        {"0:-1", std::nullopt},
        // Minus zero is as negative as any other time written with a minus.
        {"-00:00:06,843", std::nullopt},
        {"0:-0:1", std::nullopt},
        {"-0.0", std::nullopt},
        {"-.0e5", std::nullopt},
        {"a", std::nullopt},
        {"1: 2", std::nullopt},
        {"1\n", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"1e300:0:0", std::nullopt},
        {"10000000.01", std::nullopt},
        {"2777:46:41", std::nullopt},
        {"\u0661", std::nullopt},  // an Arabic-Indic digit
    };
    // Comparing optionals lets one assertion cover both the numbers and the refusals.
    for (const Case& c : cases)
        EXPECT_EQ(CaptionFile::parseTime(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

// Sends times through the three writers and back. The tolerance is half of the last digit
// compared, 0.0005 for SubRip and 0.005 for the others, so a writer has to round, not cut off:
// 3599.9996 must come back as 3600, since 3599.999 is 0.0006 away. That also makes the rounding
// carry into the hours.
TEST(ParseTime, ReadsBackEveryTimeText)
{
    for (const double seconds : {0.0, 0.004, 59.999, 3599.9996, 86400.5, longestTime, 1e300}) {
        // Times beyond the limit are expected to be written as the limit, so 1e300 comes back as
        // longestTime.
        const double expected = std::min(seconds, longestTime);
        EXPECT_NEAR(CaptionFile::parseTime(srtTimeText(seconds)).value(), expected, 0.0005) << seconds;
        EXPECT_NEAR(CaptionFile::parseTime(assTimeText(seconds)).value(), expected, 0.005) << seconds;
        EXPECT_NEAR(CaptionFile::parseTime(precisionTimeText(seconds)).value(), expected, 0.005) << seconds;
    }
}

TEST(ReadSRT, ReadsTimesTextAndFontColour)
{
    const std::vector<Cue> cues = loadFixture("basic.srt").cues;
    ASSERT_EQ(cues.size(), 3u);
    // A font colour gives an info with nothing else set. The colour is held as six hex digits in
    // upper case, without the number sign.
    LineInfo orange;
    orange.color = QStringLiteral("FF8800");
    EXPECT_EQ(cues[0], (Cue{1, 2.5, QStringLiteral("Hi there"), orange}));
    EXPECT_EQ(cues[1], (Cue{3, 5, QStringLiteral("Two lines\nof text"), std::nullopt}));
    // An end before the start becomes the start.
    EXPECT_EQ(cues[2], (Cue{4.5, 4.5, QStringLiteral("Ends before it starts"), std::nullopt}));
}

// Blocks that can't be read drop out without stopping the ones after them. The empty text in third
// place is a cue that has times but no words, and such a cue is kept.
TEST(ReadSRT, SkipsMalformedBlocks)
{
    const std::vector<Cue> cues = loadFixture("broken.srt").cues;
    EXPECT_EQ(texts(cues), (QStringList{QStringLiteral("Kept, although the next separator holds spaces"),
                                        QStringLiteral("Kept too"), QString(), QStringLiteral("Last")}));
}

TEST(ReadSRT, TextAndColourEdgeCases)
{
    struct Case {
        const char* text;
        const char* cueText;
        std::optional<QString> color;
    };
    // The number line may be missing, the arrow needs no spaces round it, and words after the end
    // time are ignored. Tags are removed even when nothing closes them, but <> holds no name and
    // stays as text. The upper-case tag with its unquoted value is removed too, yet gives no
    // colour, while the quoted value gives one in spite of the spaces round its equals sign.
    const Case cases[] = {
        // The part after an empty line becomes a block of its own, without "-->".
        {"1\n00:00:01,000 --> 00:00:02,000\nfirst\n\nlost\n", "first", std::nullopt},
        {"\n\n\n1\n00:00:01,000 --> 00:00:02,000\nafter blank lines\n", "after blank lines", std::nullopt},
        {"00:00:01,000 --> 00:00:02,000\n<FONT COLOR=#00ff00>upper-case tags</FONT>", "upper-case tags",
         std::nullopt},
        {"00:00:01,000 --> 00:00:02,000\n<font face=\"x\" color = \"#a1b2c3\">a</font> <>b", "a <>b",
         QStringLiteral("A1B2C3")},
        {"00:00:01,000 --> 00:00:02,000\n  \t  spaced  \n", "spaced", std::nullopt},
        {"00:00:01,000-->00:00:02,000 position\n<i>a<b>c", "ac", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<Cue> cues = CaptionFile::readSRT(QString::fromUtf8(c.text));
        ASSERT_EQ(cues.size(), 1u) << c.text;
        EXPECT_EQ(cues[0].text, QString::fromUtf8(c.cueText)) << c.text;
        // A cue without any info counts as one without a colour.
        EXPECT_EQ(cues[0].info ? cues[0].info->color : std::nullopt, c.color) << c.text;
    }
}

// If such a line didn't end the block, the number and the times of the second caption would end up
// in the text of the first.
TEST(ReadSRT, LinesOfOnlySpacesOrTabsSeparateBlocks)
{
    const std::vector<Cue> cues =
        CaptionFile::readSRT(u"1\n00:00:01,000 --> 00:00:02,000\nfirst\n \t \n2\n00:00:03,000 --> 00:00:04,000\nsecond");
    EXPECT_EQ(texts(cues), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// Files may end lines with a carriage return alone. In the doubled form the two returns and the
// line feed must count as one ending: read as two, they would put an empty line after each real
// one and tear every block apart after its number.
TEST(LoadSRT, ReadsCarriageReturnLineEndings)
{
    EXPECT_EQ(texts(loadFixture("mac_line_endings.srt").cues),
              (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    // Two carriage returns before a line feed end one line.
    const Loaded doubled = CaptionFile::fromData("1\r\r\n00:00:01,000 --> 00:00:02,000\r\r\nA\r\r\nB\r\r\n\r\r\n"
                                                 "2\r\r\n00:00:03,000 --> 00:00:04,000\r\r\nC\r\r\n",
                                                 u"srt");
    EXPECT_EQ(texts(doubled.cues), (QStringList{QStringLiteral("A\nB"), QStringLiteral("C")}));
}

// A negative time at either end drops its cue and leaves the rest of the file alone. It isn't
// moved to zero, which would show a caption that belongs before the video.
TEST(Load, SkipsCuesWithANegativeTime)
{
    struct Case {
        const char* extension;
        const char* file;
    };
    // The minus stands before the whole time in some lines and before a later field in another,
    // and both forms have to count as negative.
    const Case cases[] = {
        {"srt", "1\n-00:00:06,843 --> 00:00:08,000\nbefore the video\n\n"
                "2\n00:00:07,000 --> -00:00:08,000\nends before it\n\n"
                "3\n00:00:09,000 --> 00:00:10,000\nkept\n"},
        {"ass", "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                "Dialogue: 0,-0:00:06.84,0:00:08.00,Default,,0,0,0,,before the video\n"
                "Dialogue: 0,0:00:07.00,0:-00:08.00,Default,,0,0,0,,ends before it\n"
                "Dialogue: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,kept\n"},
        {"ssa", "[Events]\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                "Dialogue: Marked=0,-0:00:06.84,0:00:08.00,Default,,0,0,0,,before the video\n"
                "Dialogue: Marked=0,0:00:09.00,0:00:10.00,Default,,0,0,0,,kept\n"},
    };
    for (const Case& c : cases) {
        const std::vector<Cue> cues = CaptionFile::fromData(c.file, QString::fromUtf8(c.extension)).cues;
        EXPECT_EQ(texts(cues), QStringList{QStringLiteral("kept")}) << c.extension;
    }
}

// Swaps the line endings in the bytes and expects the same cues and the same header, so the header
// has plain line feeds whatever the file used. The raw text, by contrast, keeps the endings as
// they were.
TEST(Load, SubStationFilesReadAlikeWithAnyLineEndings)
{
    for (const char* name : {"basic.ass", "old_format.ssa"}) {
        QFile file(fixtures + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray plain = file.readAll();
        const QString extension = QFileInfo(file).suffix();
        const Loaded expected = CaptionFile::fromData(plain, extension);
        // With no cues to compare, the checks below could pass without proving anything.
        ASSERT_FALSE(expected.cues.empty()) << name;

        for (const char* ending : {"\r", "\r\n", "\r\r\n"}) {
            // Replaces in a copy, because QByteArray::replace() changes the array it is called on
            // and the next ending needs the original again.
            const QByteArray data = QByteArray(plain).replace("\n", ending);
            const Loaded loaded = CaptionFile::fromData(data, extension);
            // Percent encoding makes the ending visible in a failure message: a carriage return
            // and a line feed print as %0D%0A.
            EXPECT_EQ(loaded.cues, expected.cues) << name << " " << QByteArray(ending).toPercentEncoding().data();
            EXPECT_EQ(loaded.assHeader, expected.assHeader)
                << name << " " << QByteArray(ending).toPercentEncoding().data();
            EXPECT_EQ(loaded.text, QString::fromUtf8(data)) << name;
        }
    }
}

TEST(ReadASS, ReadsDialogueFieldsTagsAndColours)
{
    const Loaded loaded = loadFixture("basic.ass");
    ASSERT_EQ(loaded.cues.size(), 3u);

    const Cue& first = loaded.cues[0];
    EXPECT_EQ(first.start, 1);
    EXPECT_EQ(first.end, 3);
    EXPECT_EQ(first.text, QStringLiteral("Hello, world\nagain"));
    LineInfo info;
    // The colour has a field of its own and doesn't appear among the tags, which are held without
    // their braces.
    info.color = QStringLiteral("FF0000");
    info.assTags = QStringLiteral("\\an8");
    info.assStyle = QStringLiteral("Default");
    // The columns without a field of their own go here with their text unchanged, an empty Effect
    // included. Start, End, Style and Text are left out, as the cue and its info hold them
    // already.
    info.assFields = QMap<QString, QString>{{"Layer", "0"}, {"Name", "Ann"}, {"MarginL", "0"},
                                            {"MarginR", "0"}, {"MarginV", "0"}, {"Effect", ""}};
    EXPECT_EQ(first.info, info);

    const Cue& second = loaded.cues[1];
    EXPECT_EQ(second.text, QStringLiteral("Green text"));
    EXPECT_EQ(second.info->color, QStringLiteral("00FF00"));
    // When no tag is left beside the colour, the tags are unset rather than an empty string.
    EXPECT_EQ(second.info->assTags, std::nullopt);
    EXPECT_EQ(second.info->assStyle, QStringLiteral("Top"));
    EXPECT_EQ(second.info->assFields->value("Effect"), QStringLiteral("Fade"));

    // A brace block is removed with what it holds, while the spaces before and after it both stay,
    // hence the two in a row.
    EXPECT_EQ(loaded.cues[2].text, QStringLiteral("Braces  go and curly"));
}

// The header collects whatever isn't read as a caption or counted as a comment, so that a save can
// put it back.
TEST(ReadASS, KeepsEverythingButDialogueAndCommentsInTheHeader)
{
    const Loaded loaded = loadFixture("broken.ass");
    // Only a line with an end before its start (a cue of no length) and one
    // with an empty text read.
    ASSERT_EQ(loaded.cues.size(), 2u);
    EXPECT_EQ(loaded.cues[0].start, 5);
    EXPECT_EQ(loaded.cues[0].end, 5);
    // A brace that nothing closes doesn't begin a tag block and stays in the text.
    EXPECT_EQ(loaded.cues[0].text, QStringLiteral("{unclosed override"));
    EXPECT_EQ(loaded.cues[1].text, QString());
    // The kept lines stand in file order. A Dialogue line before the first section isn't a caption
    // and stays as header text, and so do the Picture event and the empty Format line.
    EXPECT_EQ(*loaded.assHeader,
              QStringLiteral("Dialogue: 0,0:00:00.50,0:00:01.00,Default,,0,0,0,,Outside any section\n"
                             "[Script Info]\nTitle: Broken\n\n[Events]\n"
                             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                             "Picture: 0,0:00:06.00,0:00:07.00,Default,,0,0,0,,kept in the header\nFormat:\n"));
}

// The Format line decides how many commas cut a Dialogue line. The last column takes the rest, so
// commas in the text don't end it.
TEST(ReadASS, FollowsTheFormatLine)
{
    const std::vector<Cue> cues = loadFixture("three_columns.ass").cues;
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].text, QStringLiteral("One, with commas, kept"));
    // The format names no style and no further column, so the style is unset, whereas the map is
    // there but empty.
    EXPECT_EQ(cues[0].info->assStyle, std::nullopt);
    EXPECT_TRUE(cues[0].info->assFields->isEmpty());
    // Ten default fields cut into three: the layer is read as the start.
    EXPECT_EQ(cues[1].start, 0);
    // The two cuts leave 0 as the start, the third second as the end, and everything from the next
    // time on as the text.
    EXPECT_EQ(cues[1].end, 3);
    EXPECT_EQ(cues[1].text, QStringLiteral("0:00:04.00,Default,,0,0,0,,Ten fields"));
}

TEST(ReadASS, SectionAndFormatNamesIgnoreTheCaseOfAsciiLettersOnly)
{
    EXPECT_EQ(CaptionFile::readASS(u"[EVENTS]\nFORMAT: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,a").first.size(),
              1u);
    // U+017F is the long s, which Unicode case folding turns into an ordinary s, so a general
    // comparison would take this for the events section. The ten default columns apply without a
    // Format line, which leaves the section name as the one thing that can empty the result.
    EXPECT_TRUE(CaptionFile::readASS(u"[Event\u017F]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,a").first.empty());
    // Words after the closing bracket keep the line from naming the section as well.
    EXPECT_TRUE(CaptionFile::readASS(u"[Events] x\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,a").first.empty());
}

// The header is set even when there is nothing to keep in it. Unset is what a SubRip file gives,
// so the two cases stay apart.
TEST(ReadASS, EmptyFileGivesAHeaderOfOneLineBreak)
{
    const Loaded loaded = loadFixture("empty.ass");
    EXPECT_TRUE(loaded.cues.empty());
    EXPECT_EQ(loaded.assHeader, QStringLiteral("\n"));
    EXPECT_TRUE(loaded.text.isEmpty());
}

TEST(Load, ByteOrderMarkAndWindowsLineEndingsReadAsWithout)
{
    QFile file(fixtures + QStringLiteral("/basic.ass"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray plain = file.readAll();
    // Puts the three bytes of the UTF-8 mark in front and a carriage return before each line feed.
    const QByteArray windows = "\xEF\xBB\xBF" + QByteArray(plain).replace("\n", "\r\n");

    const Loaded a = CaptionFile::fromData(plain, u"ass");
    // The extension is given in capitals here, so this also checks that its case doesn't matter.
    const Loaded b = CaptionFile::fromData(windows, u"ASS");
    EXPECT_EQ(a.cues, b.cues);
    EXPECT_EQ(a.assHeader, b.assHeader);
    EXPECT_TRUE(b.text.startsWith(QChar(0xFEFF)));
    EXPECT_TRUE(b.text.contains(QStringLiteral("\r\n")));
    // The mark is three bytes in the file but one character once decoded, and each line feed gains
    // one carriage return. Nothing else may differ in length.
    EXPECT_EQ(b.text.size(), a.text.size() + 1 + plain.count('\n'));
}

// A byte that can't be decoded becomes U+FFFD and doesn't fail the load. The replacement shows in
// the cue as well as in the raw text, while the mark stays in the raw text and doesn't get into
// the first cue.
TEST(Load, KeepsTheMarkAndReplacesBadBytesInTheText)
{
    const Loaded loaded = loadFixture("windows_bom.srt");
    EXPECT_EQ(loaded.text.front(), QChar(0xFEFF));
    EXPECT_TRUE(loaded.text.contains(QStringLiteral("Bad byte \uFFFD here\r\n")));
    EXPECT_EQ(texts(loaded.cues), (QStringList{QStringLiteral("Caf\u00e9 \u201Cquoted\u201D"),
                                               QStringLiteral("Bad byte \uFFFD here")}));
    EXPECT_EQ(loaded.cues[1].start, 2.5);
    EXPECT_EQ(loaded.cues[1].end, 4);
    EXPECT_EQ(loaded.assHeader, std::nullopt);
}

// The same captions in the encodings other programs write them in.
TEST(Load, ReadsEveryCommonEncoding)
{
    const QString srt = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nCaf\u00e9 \u201Cquoted\u201D\n\n"
                                       "2\n00:00:03,000 --> 00:00:04,000\n\u00c0 bient\u00f4t\n\n");
    // Encodes the same captions with the mark of the given encoding in front, so the cases differ
    // in their bytes alone.
    const auto encoded = [&srt](const QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(srt));
    };
    const QStringList letters{QStringLiteral("Caf\u00e9 \u201Cquoted\u201D"), QStringLiteral("\u00c0 bient\u00f4t")};
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* extension;
        QStringList texts;
        const char* encoding;  // nullptr: read as UTF-8; "*": any other
    };
    // The UTF-32 LE mark, FF FE 00 00, begins with the UTF-16 LE mark, FF FE, so a reader that
    // settles for the shorter match would get that case wrong. In the mixed case the literal is
    // split after \xfc, because a hex escape runs on through hex digits and would swallow the b
    // and the e of the next word.
    const Case cases[] = {
        {"UTF-8", srt.toUtf8(), "srt", letters, nullptr},
        {"UTF-8 with a mark", encoded(QStringConverter::Utf8), "srt", letters, nullptr},
        {"UTF-16 LE with a mark", encoded(QStringConverter::Utf16LE), "srt", letters, "UTF-16LE"},
        {"UTF-16 BE with a mark", encoded(QStringConverter::Utf16BE), "srt", letters, "UTF-16BE"},
        {"UTF-32 LE with a mark", encoded(QStringConverter::Utf32LE), "srt", letters, "UTF-32LE"},
        {"UTF-32 BE with a mark", encoded(QStringConverter::Utf32BE), "srt", letters, "UTF-32BE"},
        {"Windows-1251", "1\n00:00:01,000 --> 00:00:02,000\n\xc4\xee\xe1\xf0\xee\xe5 \xf3\xf2\xf0\xee, \xc1\xf0\xe8\xf1!\n\n"
                         "2\n00:00:03,000 --> 00:00:04,000\n\xc7\xe4\xee\xf0\xee\xe2\xe0, \xf7\xf3\xe2\xe0\xea!\n\n",
         "srt", {QStringLiteral("Доброе утро, Брис!"), QStringLiteral("Здорова, чувак!")}, "WINDOWS-1251"},
        {"Latin-1 SubStation", "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
                               "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                               "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Celui-l\xe0, d\xe9j\xe0 vu.\n"
                               "Dialogue: Marked=0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,O\xf9 est la fen\xeatre ?\n",
         "ssa", {QStringLiteral("Celui-là, déjà vu."), QStringLiteral("Où est la fenêtre ?")}, "ISO-8859-1"},
        // Detection names the ISO form of a Central European text whose
        // letters lie where only the Windows form has any (š, ť, ž).
        {"Windows-1250 taken for ISO-8859-2", "1\n00:00:01,000 --> 00:00:02,000\nP\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2\n\n",
         "srt", {QStringLiteral("Příliš žluťoučký kůň")}, "WINDOWS-1250"},
        // Put together from two files: each line reads in its own encoding.
        {"lines of UTF-8 among others", "1\n00:00:01,000 --> 00:00:02,000\nCaf\xc3\xa9 \xef\xbc\x83\n\n"
                                        "2\n00:00:03,000 --> 00:00:04,000\nCaf\xe9 \xfc" "ber\n\n",
         "srt", {QStringLiteral("Café ＃"), QStringLiteral("Café über")}, "*"},
        // Detection takes so few letters for a DOS code page, which caption
        // files don't come in: they read in one of Windows or Unix.
        {"a few letters", "1\n00:00:01,000 --> 00:00:02,000\nna\xefve\n\n", "srt", {QStringLiteral("na\u00efve")}, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = CaptionFile::fromData(c.bytes, QString::fromUtf8(c.extension));
        EXPECT_EQ(texts(loaded.cues), c.texts);
        // A string_view compares characters, where == on two char pointers would compare
        // addresses. It can't be built from null, so the pointer is tested first. For the starred
        // cases the texts are pinned but the name of the encoding isn't.
        if (c.encoding && std::string_view(c.encoding) == "*")
            EXPECT_NE(loaded.encoding, std::nullopt);
        else
            EXPECT_EQ(loaded.encoding, c.encoding ? std::optional(QString::fromUtf8(c.encoding)) : std::nullopt);
    }
}

TEST(ReadASS, CountsWhatASaveCantWriteBack)
{
    const QString script = QStringLiteral(
        "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,a note\n"
        "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,another\n"
        "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}Kept tags at the front\n"
        "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Some {\\b1}bold{\\b0} words\n"
        "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\fnArial}Font{\\r} and reset\n"
        "Dialogue: 0,0:00:04.00,0:00:04.00,Default,,0,0,0,,Zero length\n"
        "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,An { unclosed brace\n"
        "Dialogue: 0,0:00:0x.00,0:00:06.00,Default,,0,0,0,,A bad time\n");

    const Loaded loaded = CaptionFile::fromData(script.toUtf8(), u"ass");

    // Six Dialogue lines give five cues: the one with a letter in its time is left out, while the
    // one of zero length is still read.
    EXPECT_EQ(loaded.cues.size(), 5u);
    // The zero-length line is both a cue and a loss. The two styled captions are those with tags
    // after their first words, as tags at the front are kept and the unclosed brace is plain text.
    // Members not named here have their defaults, so the comparison also checks that no column was
    // dropped.
    EXPECT_EQ(loaded.losses, (CaptionFile::ScriptLosses{.comments = 2, .unreadLines = 1, .tooShort = 1, .styledCaptions = 2}));
}

// Actor is read as the name when there is no Name column. With both, Name wins and Actor is
// reported as dropped. A column of another name is reported when its field holds something, so the
// one with a mere space costs nothing.
TEST(ReadASS, ReadsTheActorColumnAsTheNameAndCountsColumnsItDoesntKeep)
{
    // Builds a script of one caption. The fields have to match the columns in number, or the text
    // would be cut in the wrong place.
    const auto script = [](const char* columns, const char* fields) {
        return QByteArray("[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: ") + columns
               + "\nDialogue: " + fields + "\n";
    };
    const struct {
        const char* name;
        QByteArray script;
        QString speaker;
        QStringList dropped;
    } cases[] = {
        {"Actor", script("Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text",
                         "0,0:00:01.00,0:00:02.00,Default,Ann,0,0,0,,Hello"),
         u"Ann"_qs, {}},
        {"Name and Actor", script("Layer, Start, End, Style, Name, Actor, MarginL, MarginR, MarginV, Effect, Text",
                                  "0,0:00:01.00,0:00:02.00,Default,Ann,Bo,0,0,0,,Hello"),
         u"Ann"_qs, {u"Actor"_qs}},
        {"a column of its own", script("Layer, Start, End, Style, Name, Voice, Text",
                                       "0,0:00:01.00,0:00:02.00,Default,Ann,low,Hello"),
         u"Ann"_qs, {u"Voice"_qs}},
        {"an empty column of its own", script("Layer, Start, End, Style, Name, Voice, Text",
                                              "0,0:00:01.00,0:00:02.00,Default,Ann, ,Hello"),
         u"Ann"_qs, {}},
        {"SubStation Alpha", script("Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
                                    "Marked=0,0:00:01.00,0:00:02.00,Default,Ann,0000,0000,0000,,Hello"),
         u"Ann"_qs, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = CaptionFile::fromData(c.script, u"ass");
        ASSERT_EQ(loaded.cues.size(), 1u);
        // The lines below dereference both, so the test stops here if either is unset.
        ASSERT_TRUE(loaded.cues[0].info && loaded.cues[0].info->assFields);
        EXPECT_EQ(loaded.cues[0].info->assFields->value(QStringLiteral("Name")), c.speaker);
        EXPECT_EQ(loaded.losses.droppedColumns, c.dropped);
        // A dropped column is enough for any() to be true. The cases without one must report no
        // loss at all, the Marked column of the older format included.
        EXPECT_EQ(loaded.losses.any(), !c.dropped.isEmpty());
    }
}

// Tags that styled a part of the text can't be kept without the tags that
// ended them: only those that apply to the whole line stay.
TEST(ReadASS, KeepsOnlyLineWideTagsOfACaptionStyledWithin)
{
    // In the third case the position and the fade apply to the whole line and stay with their
    // arguments, while \t goes together with the tags inside its brackets. It has to be taken as
    // one unit up to its closing bracket, or \i1 and \b1 would be left behind. In the last case no
    // tag follows the first words, so \b1 covers the whole text: it is kept, and nothing counts as
    // lost.
    const struct {
        const char* text;
        QString plain;
        std::optional<QString> tags;
        bool styled;
    } cases[] = {
        {"{\\i1}Slanted{\\i0} and bold", u"Slanted and bold"_qs, std::nullopt, true},
        {"{\\an8\\i1}Top{\\i0} rest", u"Top rest"_qs, u"\\an8"_qs, true},
        {"{\\pos(10,20)\\t(\\i1\\b1)\\fad(200,0)}x{\\r}y", u"xy"_qs, u"\\pos(10,20)\\fad(200,0)"_qs, true},
        {"{\\an8\\b1}Bold all along", u"Bold all along"_qs, u"\\an8\\b1"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // There is no Format line, so the ten default columns apply and the case's text is the
        // tenth.
        const Loaded loaded = CaptionFile::fromData(
            QByteArray("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,") + c.text + "\n", u"ass");
        ASSERT_EQ(loaded.cues.size(), 1u);
        EXPECT_EQ(loaded.cues[0].text, c.plain);
        EXPECT_EQ(loaded.cues[0].info->assTags, c.tags);
        EXPECT_EQ(loaded.losses.styledCaptions, c.styled ? 1 : 0);
    }
}

// A \p tag with a number above zero turns the text after it into drawing commands, which must not
// show up as words. It counts with or without a closing \p0 and also behind another tag. \p0 means
// no drawing, and \pos and \pbo merely begin with the same letter, so those captions are read.
TEST(ReadASS, SkipsDrawingsAndCountsThemAsUnread)
{
    const QByteArray script = "[Events]\n"
                              "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\p1}m 0 0 l 100 0 100 100 0 100{\\p0}\n"
                              "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\pos(10,10)\\p2}m 0 0 l 1 1\n"
                              "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\pos(10,10)\\pbo5}Placed words\n"
                              "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,{\\p0}Words after a drawing\n";

    const Loaded loaded = CaptionFile::fromData(script, u"ass");

    EXPECT_EQ(texts(loaded.cues), (QStringList{u"Placed words"_qs, u"Words after a drawing"_qs}));
    // Drawings share this count with lines whose fields can't be read, so the loss is reported
    // although no cue tells of it.
    EXPECT_EQ(loaded.losses.unreadLines, 2);
}

// Tools write SubStation override tags into SubRip files; with the HTML-like
// tags they are styling that a save over the file leaves out.
TEST(ReadSRT, RemovesOverrideTagsAndCountsStyledCaptions)
{
    const QByteArray srt = "1\n00:00:01,000 --> 00:00:02,000\n{\\an8}<i>Top</i> line\n\n"
                           "2\n00:00:03,000 --> 00:00:04,000\n<font color=\"#ff0000\">Red</font>\n\n"
                           "3\n00:00:05,000 --> 00:00:06,000\nPlain {braces} stay\n\n"
                           "4\n00:00:07,000 --> 00:00:08,000\n{\\b1}Bold{\\b0}\n\n";

    const Loaded loaded = CaptionFile::fromData(srt, u"srt");

    EXPECT_EQ(texts(loaded.cues), (QStringList{u"Top line"_qs, u"Red"_qs, u"Plain {braces} stay"_qs, u"Bold"_qs}));
    // The first, second and fourth captions count once each, however many tags they hold. The
    // braces in the third have no backslash after them and are ordinary text.
    EXPECT_EQ(loaded.losses, (CaptionFile::ScriptLosses{.styledCaptions = 3}));
    // A lone > makes no tag, so nothing is removed or counted.
    EXPECT_FALSE(CaptionFile::fromData("1\n00:00:01,000 --> 00:00:02,000\nNo tags, 3 > 2\n", u"srt").losses.any());
}

// A file that can't be read is reported as such before its kind matters: the missing .txt gives
// the read failure, while the one that exists gives the failure about the kind.
TEST(Load, FailsOnlyForUnreadableFilesAndOtherKinds)
{
    QTemporaryDir folder;
    const QString captions = folder.filePath(QStringLiteral("captions.txt"));
    QFile file(captions);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("00:00:01,000 --> 00:00:02,000\nx\n");
    // Closing writes out the buffered bytes before load() opens the same path.
    file.close();
    // A folder with a fitting extension gets past a check of the name and has to fail at reading.
    QDir(folder.path()).mkdir(QStringLiteral("folder.srt"));

    struct Case {
        QString path;
        const char* failure;
    };
    const Case cases[] = {
        {folder.filePath(QStringLiteral("missing.srt")), "The file can't be read."},
        {folder.filePath(QStringLiteral("missing.txt")), "The file can't be read."},
        {folder.filePath(QStringLiteral("folder.srt")), "The file can't be read."},
        {captions, "Open an .srt or .ass file."},
    };
    for (const Case& c : cases) {
        try {
            CaptionFile::load(c.path);
            // Reached when load() returns normally; without it, a case that doesn't throw would
            // pass unnoticed.
            ADD_FAILURE() << c.path.toStdString();
        } catch (const CaptionFile::Failure& failure) {
            EXPECT_EQ(failure.description(), QString::fromUtf8(c.failure)) << c.path.toStdString();
        }
    }
    // The same bytes are accepted under the new name, so the extension decides, in capitals too.
    // The content is still SubRip, and finding no SubStation section in it is not a failure.
    ASSERT_TRUE(QFile::rename(captions, folder.filePath(QStringLiteral("captions.SSA"))));
    EXPECT_NO_THROW(CaptionFile::load(folder.filePath(QStringLiteral("captions.SSA"))));
}

// Raw texts are matched with their exact case, so SRT finds nothing here, unlike the extension of
// a file. The last check pins the first place in the list to SubRip.
TEST(Format, HasFixedRawTextsInMenuOrder)
{
    EXPECT_EQ(rawText(CaptionFile::formats, CaptionFile::Format::ass), QStringLiteral("ass"));
    EXPECT_EQ(fromRawText(CaptionFile::formats, u"txt"), CaptionFile::Format::txt);
    EXPECT_EQ(fromRawText(CaptionFile::formats, u"SRT"), std::nullopt);
    EXPECT_EQ(CaptionFile::formats[0].value, CaptionFile::Format::srt);
}

}  // namespace
