#include "captions/decoded_text.h"

#include "captions/legacy_encodings.h"
#include "captions/reading_penalty.h"
#include "platform/code_points.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
    const char* name;
};

// UTF-32 LE before UTF-16 LE: its mark begins with the other's.
const std::array<ByteOrderMark, 5> marks{{
    {"\xEF\xBB\xBF", QStringConverter::Utf8, "UTF-8"},
    {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE, "UTF-32LE"},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE, "UTF-32BE"},
    {"\xFF\xFE", QStringConverter::Utf16LE, "UTF-16LE"},
    {"\xFE\xFF", QStringConverter::Utf16BE, "UTF-16BE"},
}};

// The bytes as UTF-8; nothing when they are not valid UTF-8.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The lines of the data, each with its line feed.
QList<QByteArrayView> linesOf(const QByteArray& data)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from < data.size()) {
        qsizetype feed = data.indexOf('\n', from);
        const qsizetype end = feed < 0 ? data.size() : feed + 1;
        lines.append(QByteArrayView(data).sliced(from, end - from));
        from = end;
    }
    return lines;
}

bool isAscii(QByteArrayView bytes)
{
    return std::ranges::all_of(bytes, [](const char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// How well a reading of some bytes reads: the fewer signs of a wrong
// encoding the better; among readings with as few, the one with more of its
// language's most common characters, then the one with fewer letters of
// seldom captioned languages, then one in a single-byte encoding: a high
// byte beside an ASCII one reads in Big5 or GB18030 as a character too
// (5 µs as 5 盜, ©BBC as 咕BC).
struct Score {
    int penalty = 0;
    int common = 0;
    int rareLetters = 0;
    bool multiByte = false;

    bool betterThan(const Score& other) const
    {
        if (penalty != other.penalty)
            return penalty < other.penalty;
        if (common != other.common)
            return common > other.common;
        if (rareLetters != other.rareLetters)
            return rareLetters < other.rareLetters;
        return !multiByte && other.multiByte;
    }
};

Score scoreOf(const QString& text, QByteArrayView bytes, const QByteArray& encoding)
{
    return {readingPenalty(text) + uncommonCharacters(bytes, encoding), commonCharacters(text, encoding),
            rareLetters(text), isChineseJapaneseOrKorean(encoding)};
}

// A way of reading a file that is not UTF-8: the whole of it in one
// encoding, or each line that is valid UTF-8 as UTF-8 and the others in the
// encoding.
struct Reading {
    QByteArray encoding;
    bool utf8Lines = false;
};

// Reads the lines the way the reading says; `utf8` holds each line as UTF-8,
// when it is valid UTF-8.
QString readLines(const QList<QByteArrayView>& lines, const QList<std::optional<QString>>& utf8, const Reading& reading)
{
    LegacyDecoder decoder(reading.encoding);
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += reading.utf8Lines && utf8[i] ? *utf8[i] : decoder.decode(lines[i]);
    return text;
}

// The whole file is read in the one encoding that explains it best. Files
// put together by several tools may mix lines of UTF-8 with lines of a
// single-byte encoding (a header from one, the captions from another): those
// read each line that is valid UTF-8 as UTF-8. Lines of Chinese, Japanese or
// Korean are never read so: many of their short lines happen to form valid
// UTF-8 (什么 in GB18030 reads as ʲô, 谢谢 as лл), while a line of a
// single-byte encoding hardly ever does. The readings compete
// on the lines that hold anything but ASCII (every encoding reads the others
// alike), and on a sample of them in a long file.
DecodedText legacyText(const QByteArray& data)
{
    const QList<QByteArrayView> lines = linesOf(data);
    QList<QByteArrayView> telling;
    QList<std::optional<QString>> tellingUtf8;
    QByteArray tellingBytes;
    QByteArray legacy;
    qsizetype legacyBytes = 0;
    bool someUtf8 = false;
    // Enough lines of each kind to tell the encoding, however long the file.
    constexpr qsizetype sampleBytes = 32 * 1024;
    qsizetype utf8Bytes = 0;
    for (const QByteArrayView line : lines) {
        if (isAscii(line))
            continue;
        std::optional<QString> asUtf8 = utf8Text(line);
        qsizetype& sampled = asUtf8 ? utf8Bytes : legacyBytes;
        if (sampled >= sampleBytes)
            continue;
        sampled += line.size();
        telling.append(line);
        tellingBytes.append(line);
        someUtf8 = someUtf8 || asUtf8.has_value();
        if (!asUtf8)
            legacy.append(line);
        tellingUtf8.append(std::move(asUtf8));
    }
    std::optional<Reading> best;
    Score bestScore;
    for (const QByteArray& encoding : candidateEncodings(legacy)) {
        for (const bool utf8Lines : {false, true}) {
            if (utf8Lines && (!someUtf8 || isChineseJapaneseOrKorean(encoding)))
                continue;
            const Reading reading{encoding, utf8Lines};
            const Score score =
                scoreOf(readLines(telling, tellingUtf8, reading), utf8Lines ? legacy : tellingBytes, encoding);
            if (!best || score.betterThan(bestScore)) {
                best = reading;
                bestScore = score;
            }
        }
    }
    const QString encoding = QString::fromLatin1(best->encoding);
    if (!best->utf8Lines)
        return {LegacyDecoder(best->encoding).decode(data), encoding};
    QList<std::optional<QString>> utf8;
    for (const QByteArrayView line : lines)
        utf8.append(utf8Text(line));
    return {readLines(lines, utf8, *best), encoding};
}

// Whether at least half the hanzi, kanji and Hangul of a reading are among
// those its language writes most, kana counting as such. UTF-8 of letters
// the alphabets of reading_penalty don't know (İşte, İсланд, Łééh) read in
// these encodings gives rarely written characters (캅힊te, 陌褋谢邪薪写);
// the short lines of these languages whose bytes form valid UTF-8 seldom do.
bool mostlyCommonCharacters(const QString& text, const QByteArray& encoding)
{
    int letters = 0;
    int kana = 0;
    forEachCodePoint(text, [&letters, &kana](char32_t c, qsizetype, qsizetype) {
        switch (QChar::script(c)) {
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            ++kana;
            [[fallthrough]];
        case QChar::Script_Han:
        case QChar::Script_Hangul:
            ++letters;
            break;
        default:
            break;
        }
    });
    return 2 * (kana + commonCharacters(text, encoding)) >= letters;
}

// A file of Chinese, Japanese or Korean in a legacy encoding whose bytes all
// happen to form valid UTF-8, as short files often do: read in that
// encoding when the UTF-8 reading holds runs no language writes and the
// legacy one reads as words of those scripts, better than the UTF-8 one.
// Text that really is UTF-8 reads as words of its own scripts, or, where
// it holds something odd, reads still worse in any of those encodings:
// their characters then stand glued to Latin letters, or are rare ones.
std::optional<DecodedText> legacyLookingUtf8(const QByteArray& data, const QString& asUtf8)
{
    if (!holdsGarbledRun(asUtf8))
        return std::nullopt;
    const int utf8Penalty = readingPenalty(asUtf8);
    std::optional<DecodedText> best;
    Score bestScore;
    for (const QByteArray& encoding : candidateEncodings(data)) {
        if (!isChineseJapaneseOrKorean(encoding))
            continue;
        QString text = LegacyDecoder(encoding).decode(data);
        if (!readsAsChineseJapaneseOrKorean(text) || !mostlyCommonCharacters(text, encoding))
            continue;
        const Score score = scoreOf(text, data, encoding);
        if (score.penalty < utf8Penalty && (!best || score.betterThan(bestScore))) {
            best = DecodedText{std::move(text), QString::fromLatin1(encoding)};
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

DecodedText decodedText(const QByteArray& data)
{
    for (const ByteOrderMark& mark : marks) {
        if (!data.startsWith(mark.bytes))
            continue;
        // The mark stays in the text: it belongs to what the file holds.
        QStringDecoder decoder(mark.encoding, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(data);
        return {std::move(text), mark.encoding == QStringConverter::Utf8 ? std::nullopt
                                                                         : std::optional(QString::fromLatin1(mark.name))};
    }
    if (std::optional<QString> text = utf8Text(data)) {
        if (std::optional<DecodedText> legacy = legacyLookingUtf8(data, *text))
            return std::move(*legacy);
        return {std::move(*text), std::nullopt};
    }

    return legacyText(data);
}
