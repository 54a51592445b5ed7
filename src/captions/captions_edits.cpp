/*
 * Edits caption texts and attributes in the flat list `words`. Captions are not stored:
 * captionSpans() derives them from the words when asked, so indexes taken before an insertion or
 * removal can be stale afterwards. replaceAll() passes captions with matches to replaceText(),
 * which carries old word times over to the new words, then has sortSegments() and normalizeFlags()
 * restore caption order and flags. Speaker and colour are looked up at a caption's first word, so
 * replacing a text keeps that word's attributes.
 */
#include "captions/caption_spans.h"

#include "platform/code_points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double appendedWordGap = 0.3;  // seconds between words added at a caption's end

// Occurrences of `pattern` in `text`, counted left to right without overlaps.
int occurrences(QStringView text, QStringView pattern)
{
    // Needs a non-empty pattern, since the search moves on by its length; both callers return
    // early on an empty one. "aa" in "aaa" counts once.
    int count = 0;
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + pattern.size()))
        ++count;
    return count;
}

// `text` with every occurrence of `loweredFind` in its lower-cased form
// replaced, left to right without overlaps. Lower-casing can lengthen a
// character ("İ" becomes "i̇"), so every code unit of the lower-cased text
// remembers the character it came from.
QString replacedIgnoringCase(const QString& text, const QString& loweredFind, const QString& replacement)
{
    QString lowered;
    // For "İx" the lowered text has three units, with `from` {0, 0, 1} and `to` {1, 1, 2}, so a
    // match on "x" at 2 maps back to the range 1 to 2 of `text`.
    std::vector<qsizetype> from;
    std::vector<qsizetype> to;
    forEachCodePoint(text, [&](char32_t, qsizetype begin, qsizetype end) {
        const QString piece = text.sliced(begin, end - begin).toLower();
        lowered += piece;
        from.insert(from.end(), std::size_t(piece.size()), begin);
        to.insert(to.end(), std::size_t(piece.size()), end);
    });
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = lowered.indexOf(loweredFind); at >= 0;
         at = lowered.indexOf(loweredFind, at + loweredFind.size())) {
        const qsizetype begin = from[std::size_t(at)];
        if (begin < copied)
            continue;  // inside a character an earlier match already took
        result += QStringView(text).sliced(copied, begin - copied);
        result += replacement;
        // A match that covers part of a lengthened character takes the whole character, so copying
        // never resumes in its middle.
        copied = to[std::size_t(at + loweredFind.size() - 1)];
    }
    result += QStringView(text).sliced(copied);
    return result;
}

// Changes the attributes of word `index`, which go when nothing is left in them.
template <typename Change>
void changeInfo(Captions& captions, int index, Change change)
{
    if (index < 0 || index >= captions.wordCount())
        return;
    SharedLineInfo& info = captions.words[std::size_t(index)].a;
    // A word without attributes starts from an empty set, and a set left empty is stored as none,
    // so clearing the last attribute removes the entry.
    LineInfo changed = info.value_or(LineInfo());
    change(changed);
    info = changed.isEmpty() ? std::nullopt : std::optional(std::move(changed));
}

}  // namespace

void makeTimesNonDecreasing(std::vector<Word>& words, std::size_t from, std::size_t to)
{
    // The running maximum is carried forward: 1.0, 3.0, 2.0, 2.5 becomes 1.0, 3.0, 3.0, 3.0. The
    // word at `from` keeps its time.
    for (std::size_t i = from + 1; i < to; ++i)
        words[i].t = std::max(words[i].t, words[i - 1].t);
}

void Captions::replaceText(const Segment& segment, const QString& text)
{
    const std::vector<LineWord> pieces = splitLines(text);
    // A text without words, or a segment whose words no longer fit in the list, leaves everything
    // unchanged.
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (pieces.empty() || !span)
        return;
    const std::vector<Word> old(words.begin() + span->first, words.begin() + span->end);
    QStringList oldTexts;
    for (const Word& word : old)
        oldTexts.append(word.w);
    QStringList newTexts;
    for (const LineWord& piece : pieces)
        newTexts.append(piece.word);

    const std::size_t count = pieces.size();
    std::vector<Word> fresh(count);
    std::vector<bool> timed(count, false);
    // Words found in both texts keep their time and the flags `j` and `b`; the remaining fields
    // are filled in further down.
    for (const AlignedWords& pair : alignWords(oldTexts, newTexts)) {
        Word& word = fresh[std::size_t(pair.newIndex)];
        const Word& match = old[std::size_t(pair.oldIndex)];
        word.t = match.t;
        word.j = match.j;
        word.b = match.b;
        timed[std::size_t(pair.newIndex)] = true;
    }
    // With an equal word count the unmatched words take the time at their own position, so
    // correcting one spelling moves nothing and the spreading below has no work.
    if (old.size() == count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!timed[i]) {
                fresh[i].t = old[i].t;
                timed[i] = true;
            }
        }
    }

    // Words without a match are spread between their timed neighbours; words
    // added at the end follow the last one at a speaking pace. Captions
    // without word times show all their words for their whole time, so words
    // added at their end take the time of the word before them.
    const double following =
        span->end < wordCount() ? words[std::size_t(span->end)].t : std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count;) {
        if (timed[i]) {
            ++i;
            continue;
        }
        std::size_t runEnd = i;
        while (runEnd < count && !timed[runEnd])
            ++runEnd;
        const double run = double(runEnd - i);
        const double before = i > 0 ? fresh[i - 1].t : segment.start;
        // Two words added after one at 10.0 aim at 10.9 and land on 10.3 and 10.6. If the next
        // caption starts at 10.6, that is the limit instead, and they land on 10.2 and 10.4.
        const double after = runEnd < count ? fresh[runEnd].t
                             : wordTimed    ? std::min(before + (run + 1) * appendedWordGap, following)
                                            : before;
        const double spread = std::max(after - before, 0.0);
        for (std::size_t r = 0; r < runEnd - i; ++r) {
            // A run at the caption's start puts its first word on the segment's start: two words
            // before one at 4.0, with the start at 3.0, get 3.0 and 3.5. Later runs leave `before`
            // to the word that already has it.
            const double share = i > 0 ? double(r + 1) / (run + 1) : double(r) / run;
            fresh[i + r].t = before + share * spread;
        }
        i = runEnd;
    }

    for (std::size_t i = 0; i < count; ++i) {
        fresh[i].w = pieces[i].word;
        if (pieces[i].beginsLine)
            fresh[i].n = true;
    }
    // The alignment may have brought these flags from a word inside the caption, but the first
    // word has nothing before it in its caption to join.
    fresh[0].j.reset();
    fresh[0].b.reset();
    fresh[0].a = old[0].a;
    // Must come before the end is set, which is compared with the last word's final time.
    makeTimesNonDecreasing(fresh, 0, fresh.size());
    if (const std::optional<double> end = old.back().e)
        fresh.back().e = std::max(fresh.back().t, *end);

    words.erase(words.begin() + span->first, words.begin() + span->end);
    words.insert(words.begin() + span->first, fresh.begin(), fresh.end());
    // The first word's time may have changed, and with it the caption's place. sortSegments()
    // returns early when the order already holds, so the flags are normalised here in any case.
    sortSegments();
    normalizeFlags();
}

void Captions::sortSegments()
{
    const std::vector<CaptionSpan> spans = captionSpans(*this);
    if (spans.size() < 2)
        return;
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Captions with equal starts keep their document order, which also lets the check below
    // recognise a list that needs no move.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return words[std::size_t(spans[a].first)].t < words[std::size_t(spans[b].first)].t;
    });
    if (std::is_sorted(order.begin(), order.end()))
        return;
    std::vector<Word> sorted;
    sorted.reserve(words.size());
    for (const std::size_t index : order)
        sorted.insert(sorted.end(), words.begin() + spans[index].first, words.begin() + spans[index].end);
    words = std::move(sorted);
    normalizeFlags();
}

void Captions::normalizeFlags()
{
    const std::vector<CaptionSpan> spans = captionSpans(*this);
    std::vector<bool> startsCaption(words.size(), false);
    for (const CaptionSpan span : spans)
        startsCaption[std::size_t(span.first)] = true;
    // Runs forward so that a chain of joined words ends up on one time: 2.0, then joined words at
    // 2.3 and 2.5, all become 2.0.
    for (std::size_t i = 0; i < words.size(); ++i) {
        Word& word = words[i];
        if (!word.joined())
            continue;
        if (i == 0 || startsCaption[i]) {
            word.j.reset();
        } else {
            word.t = words[i - 1].t;
            word.b.reset();
        }
    }
    for (const CaptionSpan span : spans)
        words[std::size_t(span.first)].b.reset();
}

int Captions::replaceAll(const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return 0;
    const QString loweredFind = find.toLower();
    const std::vector<Segment> captions = segments();
    int total = 0;
    // Goes from the last caption back, because a changed word count shifts the indexes behind the
    // edit and would spoil the ids of segments still to come.
    for (auto segment = captions.rbegin(); segment != captions.rend(); ++segment) {
        const std::optional<CaptionSpan> span = exactSpanOf(*this, *segment);
        if (!span)
            continue;
        // Words are separated by a space or a line break here, so a phrase can match across words,
        // but a space in `find` does not match where a new line begins.
        const QString text = spanText(*this, *span);
        const int found = occurrences(text.toLower(), loweredFind);
        if (found == 0)
            continue;
        total += found;
        const QString replaced = replacedIgnoringCase(text, loweredFind, replacement);
        // replaceText() ignores a text without words and would leave the old caption standing, so
        // such a caption is removed here.
        if (splitWords(replaced).isEmpty())
            words.erase(words.begin() + span->first, words.begin() + span->end);
        else
            replaceText(*segment, replaced);
    }
    return total;
}

int Captions::countMatches(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    // Compares the same lower-cased caption text as replaceAll(), so the count shown beforehand
    // follows the same matching rules.
    const QString lowered = text.toLower();
    int total = 0;
    for (const CaptionSpan span : captionSpans(*this))
        total += occurrences(spanText(*this, span).toLower(), lowered);
    return total;
}

void Captions::setSpeaker(int index, const std::optional<QString>& name, const std::optional<QString>& color)
{
    // Both values are overwritten: passing no colour clears an existing one. setColor() leaves the
    // speaker alone.
    changeInfo(*this, index, [&](LineInfo& info) {
        info.speaker = name;
        info.color = color;
    });
}

void Captions::setColor(int index, const std::optional<QString>& color)
{
    changeInfo(*this, index, [&](LineInfo& info) { info.color = color; });
}

std::vector<Captions::Speaker> Captions::speakers() const
{
    std::vector<Speaker> result;
    for (const CaptionSpan span : captionSpans(*this)) {
        const SharedLineInfo& info = words[std::size_t(span.first)].a;
        if (!info || !info->speaker)
            continue;
        const QString& name = *info->speaker;
        // Names are listed in order of first appearance, with the colour of the first caption that
        // carries them; later colours for the same name are ignored.
        if (std::none_of(result.begin(), result.end(), [&](const Speaker& s) { return s.name == name; }))
            result.push_back({name, info->color});
    }
    return result;
}
