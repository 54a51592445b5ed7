#include "captions/legacy_encodings.h"

#include "captions/common_characters.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <type_traits>
#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

namespace {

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

bool readByTable(const QByteArray& encoding)
{
    return encoding == "WINDOWS-1252" || encoding == "ISO-8859-1";
}

// The encodings caption files come in, in families that share the letters of
// one script, byte for byte but a few. Detectors also name encodings no one
// writes captions in for a few accented letters (ISO-8859-10 for a Western
// text with "´" for its apostrophes): those are left out.
const std::array<QList<QByteArray>, 16> families{{
    {"ISO-8859-1", "WINDOWS-1252", "ISO-8859-15"},
    {"ISO-8859-2", "WINDOWS-1250"},
    {"WINDOWS-1251", "KOI8-R", "KOI8-U", "ISO-8859-5"},
    {"ISO-8859-7", "WINDOWS-1253"},
    {"ISO-8859-9", "WINDOWS-1254"},
    {"ISO-8859-8", "WINDOWS-1255"},
    {"ISO-8859-6", "WINDOWS-1256"},
    {"ISO-8859-13", "WINDOWS-1257", "ISO-8859-4"},
    {"TIS-620", "WINDOWS-874"},
    {"EUC-KR", "UHC"},
    {"WINDOWS-1258"},
    {"GB18030"},
    {"BIG5", "BIG5-HKSCS"},
    {"SHIFT_JIS"},
    {"EUC-JP"},
    {"EUC-TW"},
}};

// The name iconv knows the encoding by, or nothing for one that is left out.
QByteArray usableName(QByteArray name)
{
    name = name.toUpper();
    // ICU tells logical from visual Hebrew, which read alike.
    if (name.startsWith("ISO-8859-8"))
        name = "ISO-8859-8";
    // The larger sets read everything the smaller ones do.
    if (name == "GB2312" || name == "GBK")
        name = "GB18030";
    const bool known = std::ranges::any_of(families, [&name](const QList<QByteArray>& family) { return family.contains(name); });
    return known && LegacyDecoder(name).usable() ? name : QByteArray();
}

QByteArray uchardetName(const QByteArray& data)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                                  uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), data.constData(), size_t(data.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

// Every answer of ICU's detector, surest first.
QList<QByteArray> icuNames(const QByteArray& data)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), ucsdet_close);
    if (U_FAILURE(status))
        return {};
    ucsdet_setText(detector.get(), data.constData(), int32_t(std::min<qsizetype>(data.size(), INT32_MAX)), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    QList<QByteArray> names;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i)
        names.append(ucsdet_getName(matches[i], &status));
    return names;
}

}  // namespace

namespace {

enum class CharacterSet { chinese, traditional, shiftJis, eucJp, korean, other };

CharacterSet characterSet(const QByteArray& encoding)
{
    using enum CharacterSet;
    return encoding == "GB18030"                         ? chinese
           : encoding.startsWith("BIG5")                 ? traditional
           : encoding == "SHIFT_JIS"                     ? shiftJis
           : encoding == "EUC-JP"                        ? eucJp
           : encoding == "EUC-KR" || encoding == "UHC"   ? korean
                                                         : other;
}

}  // namespace

bool isChineseJapaneseOrKorean(const QByteArray& encoding)
{
    return characterSet(encoding) != CharacterSet::other;
}

int uncommonCharacters(QByteArrayView bytes, const QByteArray& encoding)
{
    using enum CharacterSet;
    const CharacterSet set = characterSet(encoding);
    if (set == other)
        return 0;
    constexpr int rarer = 1;
    constexpr int rarest = 2;
    int count = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const auto in = [](unsigned char byte, int low, int high) { return byte >= low && byte <= high; };
        qsizetype length = 2;
        int rareness = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (set == chinese) {
            if (in(trail, 0x30, 0x39))
                length = 4, rareness = rarest;
            else if (trail < 0xA1 || !in(lead, 0xA1, 0xF7) || in(lead, 0xAA, 0xAF))
                rareness = rarest;
            else if (lead >= 0xD8)
                rareness = rarer;
        } else if (set == traditional) {
            rareness = in(lead, 0xA1, 0xC6) ? 0 : in(lead, 0xC9, 0xF9) ? rarer : rarest;
        } else if (set == shiftJis) {
            if (in(lead, 0xA1, 0xDF))
                length = 1, rareness = rarest;
            else
                rareness = in(lead, 0x81, 0x84) || in(lead, 0x88, 0x98) ? 0 : in(lead, 0x99, 0xEA) ? rarer : rarest;
        } else if (set == eucJp) {
            if (lead == 0x8F)
                length = 3, rareness = rarest;
            else
                rareness = in(lead, 0xA1, 0xA8) || in(lead, 0xB0, 0xCF) ? 0 : in(lead, 0xD0, 0xF4) ? rarer : rarest;
        } else {
            rareness = trail < 0xA1 ? rarer
                       : in(lead, 0xA1, 0xAC) || in(lead, 0xB0, 0xC8) ? 0
                       : in(lead, 0xCA, 0xFD)                         ? rarer
                                                                      : rarest;
        }
        count += rareness;
        i += length;
    }
    return count;
}

int commonCharacters(QStringView text, const QByteArray& encoding)
{
    switch (characterSet(encoding)) {
    case CharacterSet::chinese:
        return commonCharacterCount(text, EastAsianLanguage::simplifiedChinese);
    case CharacterSet::traditional:
        return commonCharacterCount(text, EastAsianLanguage::traditionalChinese);
    case CharacterSet::shiftJis:
    case CharacterSet::eucJp:
        return commonCharacterCount(text, EastAsianLanguage::japanese);
    case CharacterSet::korean:
        return commonCharacterCount(text, EastAsianLanguage::korean);
    case CharacterSet::other:
        break;
    }
    return 0;
}

QList<QByteArray> candidateEncodings(const QByteArray& data)
{
    QList<QByteArray> named{uchardetName(data)};
    named.append(icuNames(data));
    QList<QByteArray> candidates;
    const auto add = [&candidates](const QByteArray& name) {
        if (!name.isEmpty() && !candidates.contains(name))
            candidates.append(name);
    };
    for (const QByteArray& name : named) {
        const QByteArray usable = usableName(name);
        add(usable);
        for (const QList<QByteArray>& family : families)
            if (family.contains(usable))
                for (const QByteArray& sibling : family)
                    add(usableName(sibling));
    }
    // Detectors may name nothing, or something else, for a line or two of
    // Chinese, Japanese or Korean, which the reading alone tells well.
    for (const char* fallback : {"WINDOWS-1252", "GB18030", "BIG5", "SHIFT_JIS", "EUC-JP", "UHC"})
        add(fallback);
    return candidates;
}

LegacyDecoder::LegacyDecoder(const QByteArray& encoding)
    : table_(readByTable(encoding))
{
    if (!table_)
        converter_ = iconv_open("UTF-8", encoding.constData());
}

LegacyDecoder::~LegacyDecoder()
{
    if (converter_ != iconv_t(-1))
        iconv_close(converter_);
}

QString LegacyDecoder::decode(QByteArrayView data)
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
    // A converter that holds a character back to combine it with the next
    // (Windows-1258) gives it up only when told the input ended.
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    iconv(converter_, nullptr, nullptr, &to, &toLeft);
    out.append(buffer, qsizetype(to - buffer));
    return QString::fromUtf8(out);
}
