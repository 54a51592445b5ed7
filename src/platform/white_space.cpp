#include "platform/white_space.h"

#include <QChar>

namespace {

// Every white-space character lies in the Basic Multilingual Plane, and a
// surrogate code unit is never one, so code units can be judged one by one.
template <typename Predicate>
QStringView trimmed(QStringView text, Predicate isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin].unicode()))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

}  // namespace

bool isSpaceOrTab(char32_t c)
{
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool isWhitespace(char32_t c)
{
    switch (c) {
    case U'\t': case U'\n': case 0x0B: case 0x0C: case U'\r': case 0x85:
    case 0x2028: case 0x2029:
        return true;
    default:
        return QChar::category(c) == QChar::Separator_Space;
    }
}

QStringView trimmedSpacesAndTabs(QStringView text)
{
    return trimmed(text, isSpaceOrTab);
}

QStringView trimmedWhitespace(QStringView text)
{
    return trimmed(text, isWhitespace);
}

QString joinedNonEmpty(std::initializer_list<QStringView> parts)
{
    QString joined;
    for (const QStringView part : parts) {
        if (part.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += u' ';
        joined += part;
    }
    return joined;
}
