/*
 * Strips the # signs at both ends, turns the leading hex digits into one 64-bit number and cuts
 * its low three bytes into red, green and blue.
 */
#include "captions/color_from_hex.h"

#include "platform/white_space.h"

#include <limits>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The hex number at the start of the text after white space, with an optional
// 0x prefix; values beyond 64 bits saturate, no digits give 0.
quint64 leadingHexNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isWhitespace(text[i].unicode()))
        ++i;
    if (i + 2 < text.size() && text.mid(i, 2).compare(u"0x", Qt::CaseInsensitive) == 0
        && hexDigit(text[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        // Tested before the shift, which would push the top four bits out: a seventeenth
        // significant digit gives all ones, and so white, while leading zeros use up no room.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = value << 4 | quint64(digit);
    }
    return value;
}

}  // namespace

QColor colorFromHex(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u'#')
        ++from;
    while (to > from && text[to - 1] == u'#')
        --to;
    const quint64 value = leadingHexNumber(text.mid(from, to - from));
    // The shifts bind tighter than the masks: FF8000 gives 255, 128 and 0.
    return QColor(int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF));
}
