/*
 * Splits text into words for captions and measures how long a run of caption words is. Both
 * splitters take a quick path for plain ASCII and otherwise work on graphemes, so a space that
 * carries a combining mark does not count as a separator. For other text, splitLines hands each
 * line to splitWords and adds which words begin a new line.
 */
#include "captions/captions.h"

#include "platform/graphemes.h"

namespace {

bool isWordBreak(QStringView character)
{
    return character.size() == 1
           && (character[0] == u' ' || character[0] == u'\n' || character[0] == u'\t');
}

}  // namespace

QStringList splitWords(QStringView text)
{
    QStringList words;
    if (isPlainAscii(text)) {
        qsizetype wordStart = 0;
        // Runs one step past the text so that the last word is flushed by the same branch as the
        // others.
        for (qsizetype at = 0; at <= text.size(); ++at) {
            if (at < text.size() && !isWordBreak(text.sliced(at, 1)))
                continue;
            if (at > wordStart)
                words.append(text.sliced(wordStart, at - wordStart).toString());
            wordStart = at + 1;
        }
        return words;
    }
    const std::vector<qsizetype> boundaries = graphemeBoundaries(text);
    qsizetype wordStart = 0;
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const qsizetype at = boundaries[i];
        if (!isWordBreak(text.sliced(at, boundaries[i + 1] - at)))
            continue;
        if (at > wordStart)
            words.append(text.sliced(wordStart, at - wordStart).toString());
        wordStart = boundaries[i + 1];
    }
    if (text.size() > wordStart)
        words.append(text.sliced(wordStart).toString());
    return words;
}

std::vector<LineWord> splitLines(QStringView text)
{
    std::vector<LineWord> result;
    if (isPlainAscii(text)) {
        result.reserve(std::size_t(text.size() / 4 + 1));
        // Holds a newline until the next word arrives, so blank lines collapse into one break and
        // newlines before the first word mark nothing.
        bool lineBreak = false;
        qsizetype wordStart = 0;
        for (qsizetype at = 0; at <= text.size(); ++at) {
            const bool end = at == text.size();
            if (!end && !isWordBreak(text.sliced(at, 1)))
                continue;
            if (at > wordStart) {
                result.push_back({text.sliced(wordStart, at - wordStart).toString(), lineBreak && !result.empty()});
                lineBreak = false;
            }
            if (!end && text[at] == u'\n')
                lineBreak = true;
            wordStart = at + 1;
        }
        return result;
    }
    bool firstPiece = true;
    for (QStringView piece : text.split(u'\n')) {
        bool beginsLine = !firstPiece && !result.empty();
        for (const QString& word : splitWords(piece)) {
            result.push_back({word, beginsLine});
            beginsLine = false;
        }
        firstPiece = false;
    }
    return result;
}

int Captions::textLength(int first, int end) const
{
    if (first < 0 || end > wordCount() || first >= end)
        return -1;
    // Counts one space between neighbouring words: words of 2 and 3 graphemes give 1 + 2 + 3 = 6.
    qsizetype length = end - first - 1;
    for (int i = first; i < end; ++i)
        length += graphemeCount(words[std::size_t(i)].w);
    return int(length);
}
