#pragma once

#include <QChar>
#include <QStringView>

// Calls visit(codePoint, begin, end) for every code point of the text, with
// the code-unit range it takes. A lone surrogate is passed on as it stands.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype end = i + (pair ? 2 : 1);
        visit(c, i, end);
        i = end;
    }
}
