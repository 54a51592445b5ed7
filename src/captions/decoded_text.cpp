#include "captions/decoded_text.h"

#include "captions/legacy_encodings.h"
#include "captions/reading_penalty.h"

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
// legacy encoding (a header from one, the captions from another): those read
// each line that is valid UTF-8 as UTF-8, which only a reading of the whole
// can tell from a legacy line whose bytes happen to form valid UTF-8 (many
// pairs of Chinese, Japanese and Korean characters do). The readings compete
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
    int bestPenalty = 0;
    for (const QByteArray& encoding : candidateEncodings(legacy)) {
        for (const bool utf8Lines : {false, true}) {
            if (utf8Lines && !someUtf8)
                continue;
            const Reading reading{encoding, utf8Lines};
            const int penalty = readingPenalty(readLines(telling, tellingUtf8, reading))
                                + uncommonCharacters(utf8Lines ? legacy : tellingBytes, encoding);
            if (!best || penalty < bestPenalty) {
                best = reading;
                bestPenalty = penalty;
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
    if (std::optional<QString> text = utf8Text(data))
        return {std::move(*text), std::nullopt};

    return legacyText(data);
}
