/*
 * Fills lines greedily: within each paragraph between line feeds, words are added while the joined
 * text still fits the width and, when `lines` is 1, the character limit. The value of `lines` does
 * not cap how many lines come back. Empty paragraphs give no line.
 */
#include "captions/caption_style.h"

#include "platform/graphemes.h"

#include <QFontMetricsF>

namespace {

// One line at a time is read at a glance: longer lines would not be.
constexpr qsizetype oneLineMaxCharacters = 32;

}  // namespace

std::vector<QStringList> CaptionStyle::wrap(const QString& text, const QFont& font, int lines,
                                            double maxWidth)
{
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& candidate) {
        return metrics.horizontalAdvance(candidate) <= maxWidth
               && (lines != 1 || graphemeCount(candidate) <= oneLineMaxCharacters);
    };
    std::vector<QStringList> wrapped;
    for (const QStringView paragraph : QStringView(text).split(u'\n')) {
        QString current;
        QStringList currentWords;
        for (const QStringView word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = currentWords.isEmpty() ? word.toString() : current + u' ' + word.toString();
            if (fits(candidate)) {
                current = candidate;
                currentWords.append(word.toString());
                continue;
            }
            if (!currentWords.isEmpty())
                wrapped.push_back(currentWords);
            // A word too wide on its own still gets a line, so none is dropped; the next word then
            // fails the fit and starts another.
            current = word.toString();
            currentWords = QStringList{current};
        }
        if (!currentWords.isEmpty())
            wrapped.push_back(currentWords);
    }
    return wrapped;
}
