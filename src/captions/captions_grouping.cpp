/*
 * Divides the flat word list into captions and derives their texts, times and display lines.
 * captionSpans() cuts after hard breaks and, unless the lines are fixed, also at sentence ends and
 * before a caption grows too long. Its spans are index ranges into `words`, valid until words are
 * added, removed or regrouped; a Segment is led back to its words by its id and the word count of
 * its text. fixLines() turns the current grouping into a permanent one by giving each caption an
 * end of its own.
 */
#include "captions/caption_spans.h"

#include "captions/caption_style.h"
#include "platform/graphemes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double maxWordGap = 1.5;     // seconds between words inside one caption
constexpr int sentenceMinLength = 12;  // a full stop ends no caption shorter than this
constexpr int maxCaptionLength = 74;

bool endsSentence(QStringView word)
{
    // A cheap look at the last code unit spares most words the search for character boundaries. A
    // mark followed by a closing quote does not count.
    if (word.isEmpty() || !(word.back() == u'.' || word.back() == u'?' || word.back() == u'!'))
        return false;
    // The mark may still be part of a larger character (after a prepended sign).
    const std::vector<qsizetype> boundaries = graphemeBoundaries(word);
    const QStringView last = word.sliced(boundaries[boundaries.size() - 2]);
    return last == u"." || last == u"?" || last == u"!";
}

}  // namespace

double effectiveHold(double hold)
{
    // Zero, negative and NaN holds all fall back to three seconds.
    return hold > 0 ? hold : 3.0;
}

bool isHardBreak(const Captions& captions, int index)
{
    // The index must be valid. The answer depends on this word and the next one alone, so a
    // stretch between two hard breaks can be grouped without the rest of the document. A pause of
    // exactly 1.5 seconds does not break.
    const Word& word = captions.words[std::size_t(index)];
    if (word.e || index + 1 >= captions.wordCount())
        return true;
    return !captions.fixedLines && captions.words[std::size_t(index) + 1].t - word.t > maxWordGap;
}

std::vector<CaptionSpan> captionSpans(const Captions& captions, int from, int to)
{
    // The spans cover the range without gaps. `from` has to be where a caption starts, or the
    // lengths are counted from the wrong word and the cuts differ from those of the whole
    // document.
    const std::vector<Word>& words = captions.words;
    std::vector<CaptionSpan> spans;
    int first = from;
    qsizetype length = 0;
    std::optional<qsizetype> nextLength;
    for (int a = from; a < to; ++a) {
        // Lengths count characters as seen plus one space between words. The next word's length is
        // kept for the following round, so it is not measured twice.
        length += (a == first ? 0 : 1) + (nextLength ? *nextLength : graphemeCount(words[std::size_t(a)].w));
        nextLength.reset();
        bool ends = a + 1 == to || isHardBreak(captions, a);
        if (!ends && !captions.fixedLines) {
            nextLength = graphemeCount(words[std::size_t(a) + 1].w);
            ends = (length >= sentenceMinLength && endsSentence(words[std::size_t(a)].w))
                   || length + 1 + *nextLength > maxCaptionLength;
        }
        if (ends) {
            spans.push_back({first, a + 1});
            first = a + 1;
            length = 0;
        }
    }
    return spans;
}

std::vector<CaptionSpan> captionSpans(const Captions& captions)
{
    return captionSpans(captions, 0, captions.wordCount());
}

std::optional<CaptionSpan> spanOf(const Captions& captions, const Segment& segment)
{
    if (segment.id < 0 || segment.id >= captions.wordCount())
        return std::nullopt;
    // Forgiving lookup for display: it takes at least one word and stops at the end of the list.
    // Edits use exactSpanOf(), which refuses a segment that does not fit.
    const int counted = std::max<int>(1, int(splitWords(segment.text).size()));
    return CaptionSpan{segment.id, std::min(segment.id + counted, captions.wordCount())};
}

std::optional<CaptionSpan> exactSpanOf(const Captions& captions, const Segment& segment)
{
    const int counted = int(splitWords(segment.text).size());
    // An id past the end fails the last test, as `counted` is then at least 1 and the difference 0
    // or less.
    if (segment.id < 0 || counted == 0 || counted > captions.wordCount() - segment.id)
        return std::nullopt;
    return CaptionSpan{segment.id, segment.id + counted};
}

std::optional<std::size_t> spanStartingAt(const std::vector<CaptionSpan>& spans, int first)
{
    // The spans must be in ascending order, as captionSpans() returns them; an index inside a
    // caption finds nothing.
    const auto found = std::lower_bound(spans.begin(), spans.end(), first,
                                        [](const CaptionSpan& span, int index) { return span.first < index; });
    if (found == spans.end() || found->first != first)
        return std::nullopt;
    return std::size_t(found - spans.begin());
}

Segment segmentOf(const Captions& captions, CaptionSpan span)
{
    // The segment's end is the time its last word starts; how long the caption stays on comes from
    // spanEnd().
    return {span.first, captions.words[std::size_t(span.first)].t,
            captions.words[std::size_t(span.last())].t, joinedWords(captions, span.first, span.end)};
}

double spanEnd(const Captions& captions, CaptionSpan span, double hold)
{
    const Word& last = captions.words[std::size_t(span.last())];
    if (last.e)
        return *last.e;
    // With the last word at 10 and a hold of 3, the caption ends at 13, or at 12 if the next one
    // starts then. A next start of 9, before the last word, gives 10.
    double until = last.t + effectiveHold(hold);
    if (span.end < captions.wordCount())
        until = std::min(until, captions.words[std::size_t(span.end)].t);
    return std::max(last.t, until);
}

QString spanText(const Captions& captions, CaptionSpan span)
{
    qsizetype length = span.size() - 1;
    for (int i = span.first; i < span.end; ++i)
        length += captions.words[std::size_t(i)].w.size();
    QString text;
    text.reserve(length);
    text += captions.words[std::size_t(span.first)].w;
    for (int i = span.first + 1; i < span.end; ++i) {
        const Word& word = captions.words[std::size_t(i)];
        text += word.beginsLine() ? u'\n' : u' ';
        text += word.w;
    }
    return text;
}

QString joinedWords(const Captions& captions, int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i) {
        if (i > from)
            text += u' ';
        text += captions.words[std::size_t(i)].w;
    }
    return text;
}

std::vector<Segment> Captions::segments() const
{
    std::vector<Segment> result;
    for (const CaptionSpan span : captionSpans(*this))
        result.push_back(segmentOf(*this, span));
    return result;
}

double Captions::segmentEnd(const Segment& segment, double hold) const
{
    const std::optional<CaptionSpan> span = spanOf(*this, segment);
    return span ? spanEnd(*this, *span, hold) : segment.end;
}

void Captions::fixLines(double hold)
{
    // The ends are worked out while the old grouping still applies. With the flag set first,
    // captions divided by pauses, sentences or length would merge.
    for (const CaptionSpan span : captionSpans(*this)) {
        Word& last = words[std::size_t(span.last())];
        if (!last.e)
            last.e = spanEnd(*this, span, hold);
    }
    fixedLines = true;
}

Captions Captions::atOnce(bool linesAtOnce, double hold) const
{
    if (!linesAtOnce || !wordTimed)
        return *this;
    Captions copy = *this;
    // The ends must be fixed before the times move: words at 1.0 and 2.0 with a hold of 3 end at
    // 5.0, but would end at 4.0 once both start at 1.0.
    copy.fixLines(hold);
    for (const CaptionSpan span : captionSpans(copy)) {
        const double start = copy.words[std::size_t(span.first)].t;
        for (int i = span.first; i < span.end; ++i)
            copy.words[std::size_t(i)].t = start;
    }
    return copy;
}

std::vector<Captions::WordRange> Captions::wordGroups(int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, wordCount());
    std::vector<WordRange> groups;
    for (int i = from; i < to; ++i) {
        // A joined word at the very start of the range opens its own group, because the word it
        // joins lies outside.
        if (i > from && words[std::size_t(i)].joined())
            groups.back().to = i + 1;
        else
            groups.push_back({i, i + 1});
    }
    return groups;
}

std::vector<Captions::Line> Captions::captionLines(double hold) const
{
    std::vector<Line> lines;
    for (const CaptionSpan span : captionSpans(*this)) {
        Line line;
        line.number = int(lines.size());
        line.seg = segmentOf(*this, span);
        // Subtracting the offset turns document time into playback time; `seg` keeps document
        // time.
        line.start = line.seg.start - offset;
        line.end = spanEnd(*this, span, hold) - offset;
        line.text = spanText(*this, span);
        line.info = words[std::size_t(span.first)].a;
        lines.push_back(std::move(line));
    }
    return lines;
}

QString Captions::captionText(const Segment& segment) const
{
    const std::optional<CaptionSpan> span = spanOf(*this, segment);
    return span ? spanText(*this, *span) : QString();
}

Captions::Position Captions::effectivePosition(const CaptionStyle& style) const
{
    const bool onVideo = style.placement == CaptionStyle::Placement::onVideo;
    switch (position) {
    // A custom position needs a height and a place on the video. Elsewhere a height of 0.3 becomes
    // top and 0.5 becomes bottom, while middle falls back to bottom.
    case Position::custom:
        if (!height)
            return Position::bottom;
        if (onVideo)
            return Position::custom;
        return *height < 0.5 ? Position::top : Position::bottom;
    case Position::middle:
        return onVideo ? Position::middle : Position::bottom;
    case Position::bottom:
    case Position::top:
        break;
    }
    return position;
}
