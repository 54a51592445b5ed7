/*
 * Walks the text once by grapheme, cutting after the marks that qualify and passing each piece
 * through one trimming step.
 */
#include "transcribe/sentences.h"

#include "platform/graphemes.h"
#include "platform/white_space.h"

namespace {

// Compares the whole grapheme, so a mark carrying a combining accent ends nothing.
bool endsSentence(const QStringView character)
{
    return character == u"." || character == u"?" || character == u"!";
}

}  // namespace

QStringList splitSentences(const QString& text)
{
    QStringList sentences;
    const auto add = [&](const QStringView sentence) {
        const QStringView trimmed = trimmedSpacesAndTabs(sentence);
        if (!trimmed.isEmpty())
            sentences.append(trimmed.toString());
    };
    const std::vector<qsizetype> bounds = graphemeBoundaries(text);
    qsizetype start = 0;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const QStringView character = QStringView(text).sliced(bounds[i], bounds[i + 1] - bounds[i]);
        if (!endsSentence(character))
            continue;
        const bool last = i + 2 == bounds.size();
        // Testing `last` first keeps `at` inside the text. In "Hi?! Yes" the "?" is followed by
        // "!", so only the "!" cuts.
        if (last || isWhitespace(text.at(bounds[i + 1]).unicode())) {
            add(QStringView(text).sliced(start, bounds[i + 1] - start));
            start = bounds[i + 1];
        }
    }
    // The rest counts as a sentence without an end mark; after a final cut it is empty and `add`
    // drops it.
    add(QStringView(text).sliced(start));
    return sentences;
}
