/*
 * Cuts a text into runs of letters, digits and joiners, then trims each run and turns it into at
 * most one word. Positions stay in UTF-16 units of the caller's text throughout, so a word can be
 * marked there although its own spelling may carry a different apostrophe.
 */
#include "editor/spelling_words.h"

#include "platform/code_points.h"

#include <optional>

namespace {

constexpr char32_t rightSingleQuote = U'\u2019';

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == rightSingleQuote;
}

bool isHyphen(char32_t c)
{
    return c == U'-' || c == U'\u2010';
}

bool isJoiner(char32_t c)
{
    return isApostrophe(c) || isHyphen(c);
}

// Marks count as letters so that an accent stored as its own code point doesn't split its word.
bool isLetter(char32_t c)
{
    return QChar::isLetter(c) || QChar::isMark(c);
}

// A piece is a run of letters, digits and joiners.
bool inPiece(char32_t c)
{
    return isLetter(c) || QChar::isDigit(c) || isJoiner(c);
}

struct Piece {
    qsizetype start = 0;
    qsizetype end = 0;
};

std::vector<Piece> pieces(QStringView text)
{
    std::vector<Piece> found;
    qsizetype open = -1;  // where the piece being read began
    forEachCodePoint(text, [&](const char32_t c, const qsizetype begin, qsizetype) {
        if (inPiece(c)) {
            if (open < 0)
                open = begin;
            return;
        }
        if (open >= 0)
            found.push_back({open, begin});
        open = -1;
    });
    // A piece that reaches the end of the text has no later code point to close it.
    if (open >= 0)
        found.push_back({open, text.size()});
    return found;
}

// The piece without the joiners at its ends; none when it holds a digit or
// nothing is left.
std::optional<SpellingWord> wordOf(QStringView text, Piece piece)
{
    QStringView part = text.sliced(piece.start, piece.end - piece.start);
    qsizetype start = piece.start;
    // Looking at single UTF-16 units is enough, since no joiner needs a surrogate pair. For
    // "'tis-" at 4 the word starts at 5 with length 3.
    while (!part.isEmpty() && isJoiner(part.front().unicode())) {
        part = part.sliced(1);
        ++start;
    }
    while (!part.isEmpty() && isJoiner(part.back().unicode()))
        part.chop(1);
    if (part.isEmpty())
        return std::nullopt;
    bool letters = true;
    forEachCodePoint(part, [&](const char32_t c, qsizetype, qsizetype) { letters = letters && !QChar::isDigit(c); });
    if (!letters)
        return std::nullopt;
    QString spelt = part.toString();
    // One unit replaces one, so the length still fits the text.
    spelt.replace(QChar(rightSingleQuote), QLatin1Char('\''));
    return SpellingWord{start, part.size(), spelt};
}

}  // namespace

std::vector<SpellingWord> spellingWords(QStringView text)
{
    std::vector<SpellingWord> words;
    for (const Piece& piece : pieces(text)) {
        if (std::optional<SpellingWord> word = wordOf(text, piece))
            words.push_back(std::move(*word));
    }
    return words;
}
