#include "captions/decoded_text.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <type_traits>
#include <uchardet/uchardet.h>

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

// The code points of bytes 0x80 to 0x9F in Windows-1252; the five bytes it
// leaves undefined stand for the control characters of the same number.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString windows1252(QByteArrayView data)
{
    QString text(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text[i] = QChar(byte >= 0x80 && byte <= 0x9F ? windows1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// The encoding the detector names for the bytes; nothing when it names none,
// one that the bytes are known not to be in, or a DOS or Mac code page:
// caption files are made on Windows and Unix systems, and the detector takes
// a few accented letters of a Western text for one of those.
std::optional<QByteArray> detectedEncoding(const QByteArray& data)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                                  uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), data.constData(), size_t(data.size())) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    const QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    if (name.isEmpty() || name == "ASCII" || name.startsWith("UTF-") || name.startsWith("IBM") || name.startsWith("CP")
        || name.startsWith("MAC"))
        return std::nullopt;
    return name;
}

// The Windows code page a detected ISO encoding stands for when the bytes use
// 0x80 to 0x9F: those are control characters in the ISO form and letters
// (š, ž, ť…) only in the Windows one, which the detector often mistakes for
// the other. Files without such bytes read the same either way but in the
// places the two differ, so they keep the detected name.
QByteArray withWindowsLetters(const QByteArray& encoding, QByteArrayView data)
{
    static const std::array<std::pair<const char*, const char*>, 4> counterparts{{
        {"ISO-8859-2", "WINDOWS-1250"},
        {"ISO-8859-7", "WINDOWS-1253"},
        {"ISO-8859-9", "WINDOWS-1254"},
        {"ISO-8859-13", "WINDOWS-1257"},
    }};
    const bool high = std::ranges::any_of(data, [](const char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte <= 0x9F;
    });
    if (!high)
        return encoding;
    for (const auto& [iso, windows] : counterparts)
        if (encoding == iso)
            return windows;
    return encoding;
}

// Reads bytes of one legacy encoding: with iconv, or with the table of
// Windows-1252 for it and for ISO-8859-1, which files labelled so mostly
// are (their 0x80 to 0x9F are quotes and dashes, never control characters).
// A byte iconv can't read becomes U+FFFD.
class LegacyDecoder {
public:
    explicit LegacyDecoder(const QByteArray& encoding)
    {
        if (encoding != "WINDOWS-1252" && encoding != "ISO-8859-1")
            converter_ = iconv_open("UTF-8", encoding.constData());
    }
    ~LegacyDecoder()
    {
        if (converter_ != iconv_t(-1))
            iconv_close(converter_);
    }
    LegacyDecoder(const LegacyDecoder&) = delete;
    LegacyDecoder& operator=(const LegacyDecoder&) = delete;

    // Whether iconv knows the encoding (the table always serves).
    bool usable(const QByteArray& encoding) const
    {
        return converter_ != iconv_t(-1) || encoding == "WINDOWS-1252" || encoding == "ISO-8859-1";
    }

    QString decode(QByteArrayView data)
    {
        if (converter_ == iconv_t(-1))
            return windows1252(data);
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        out.reserve(data.size() * 2);
        char* in = const_cast<char*>(data.data());
        size_t inLeft = size_t(data.size());
        char buffer[4096];
        while (inLeft > 0) {
            char* to = buffer;
            size_t toLeft = sizeof buffer;
            const size_t done = iconv(converter_, &in, &inLeft, &to, &toLeft);
            out.append(buffer, qsizetype(to - buffer));
            if (done != size_t(-1) || errno == E2BIG)
                continue;
            // A byte that is not in the encoding, or a sequence cut off at the end.
            out.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
            iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        }
        return QString::fromUtf8(out);
    }

private:
    iconv_t converter_ = iconv_t(-1);
};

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

    // Files put together by several tools mix lines of UTF-8 with lines of a
    // legacy encoding (a header from one, the captions from another): each
    // line is read in its own, and the encoding is detected from the lines
    // that are not UTF-8.
    const QList<QByteArrayView> lines = linesOf(data);
    QList<std::optional<QString>> utf8;
    QByteArray legacy;
    for (const QByteArrayView line : lines) {
        utf8.append(utf8Text(line));
        if (!utf8.last())
            legacy.append(line);
    }
    QByteArray encoding = withWindowsLetters(detectedEncoding(legacy).value_or("WINDOWS-1252"), legacy);
    auto decoder = std::make_unique<LegacyDecoder>(encoding);
    if (!decoder->usable(encoding)) {
        encoding = "WINDOWS-1252";
        decoder = std::make_unique<LegacyDecoder>(encoding);
    }
    QString text;
    text.reserve(data.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += utf8[i] ? *utf8[i] : decoder->decode(lines[i]);
    return {std::move(text), QString::fromLatin1(encoding)};
}
