/*
 * Counts and locates character boundaries through one walk, which steps by code unit for plain
 * ASCII and asks Qt's grapheme finder otherwise. Either way the visits begin at 0 and end at the
 * text's length.
 */
#include "platform/graphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

template <typename Visit>
void forEachBoundary(QStringView text, Visit visit)
{
    if (isPlainAscii(text)) {
        // Includes size() itself, as the end is a boundary: "abc" gives 0, 1, 2 and 3.
        for (qsizetype i = 0; i <= text.size(); ++i)
            visit(i);
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype at = 0; at != -1; at = finder.toNextBoundary())
        visit(at);
}

}  // namespace

// Caption words are nearly always such text, so they skip the Unicode
// segmentation.
bool isPlainAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; });
}

qsizetype graphemeCount(QStringView text)
{
    if (isPlainAscii(text))
        return text.size();
    qsizetype boundaries = 0;
    forEachBoundary(text, [&](qsizetype) { ++boundaries; });
    // Boundaries outnumber characters by one: e + U+0301 has 0 and 2, so one character.
    return boundaries - 1;
}

std::vector<qsizetype> graphemeBoundaries(QStringView text)
{
    std::vector<qsizetype> boundaries;
    forEachBoundary(text, [&](qsizetype at) { boundaries.push_back(at); });
    return boundaries;
}
