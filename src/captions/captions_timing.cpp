/*
 * Changes the times of captions and their words, and splits, joins and inserts captions.
 * Everything works on one flat list of words, where a caption is a run of indices, t is a word's
 * start and e on a caption's last word is its explicit end. Methods given a segment first find its
 * exact span and change nothing when there is none or a given time is not finite. Old ends are
 * read before words are rewritten, since they are worked out from the captions as they stand.
 * Stored word times include offset; the times given to insertText, splitIndexAt and
 * splitAtWordAndTime do not.
 */
#include "captions/caption_spans.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double minCaptionGap = 0.3;   // between captions, and the shortest caption
constexpr double maxShare = 0.98;       // proportional times stay clear of the caption end
constexpr double wordBeforeEnd = 0.05;  // a moved word starts at least this long before its caption ends
constexpr double minShiftGap = 0.1;     // between shifted captions and their neighbours
// A shift of half a millisecond or less counts as no shift.
constexpr double noShift = 0.0005;
constexpr double splitMargin = 0.1;     // splits need this much of the caption on either side
constexpr double minInsertedLength = 2.0;
constexpr double insertedPerWord = 0.45;
constexpr double minInsertedEnd = 0.3;

// A NaN or infinity let through here would be stored in words and spread through the proportional
// formulas.
bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Where a time lies between a start and an end, as a share from 0 to at most
// 0.98; 0 before the start, and for an empty or reversed span.
double shareOf(double t, double start, double end)
{
    // The negated test also catches NaN bounds, and it keeps a zero length out of the division
    // below.
    if (!(end > start))
        return 0;
    const double share = (t - start) / (end - start);
    return share > 0 ? std::min(share, maxShare) : 0;
}

// Words placed towards a caption's end start no later than the next
// caption. An explicit end can run past the next caption's start (a new
// caption lasts at least 0.3 s), and words placed up to it would run
// backwards.
void keepBeforeNextCaption(Captions& captions, CaptionSpan span)
{
    if (span.end >= captions.wordCount())
        return;
    const double latest = captions.words[std::size_t(span.end)].t;
    for (int i = span.first; i < span.end; ++i)
        captions.words[std::size_t(i)].t = std::min(captions.words[std::size_t(i)].t, latest);
}

// Stretches a caption to a new start and end with its words in proportion. Words at 1 and 2 in a
// caption ending at 3, moved to 10 to 14, have shares 0 and 0.5 and land on 10 and 12. Inner ends
// are cleared, so only the last word carries one.
void retimeSpan(Captions& captions, CaptionSpan span, double start, double end, double hold)
{
    std::vector<Word>& words = captions.words;
    // Both old bounds are fixed before the loop, which overwrites the first word's time at once.
    const double oldStart = words[std::size_t(span.first)].t;
    const double oldEnd = spanEnd(captions, span, hold);
    for (int i = span.first; i < span.end; ++i) {
        Word& word = words[std::size_t(i)];
        word.t = start + shareOf(word.t, oldStart, oldEnd) * (end - start);
        word.e.reset();
    }
    words[std::size_t(span.last())].e = end;
    keepBeforeNextCaption(captions, span);
    captions.normalizeFlags();
}

// Gives a caption new times within the room its neighbours leave, and shortens a neighbour only
// where the new times overlap it. The previous caption keeps its start and the next one keeps its
// end.
void setSpanTimes(Captions& captions, CaptionSpan span, double requestedStart, double requestedEnd, double hold)
{
    const std::vector<CaptionSpan> spans = captionSpans(captions);
    const std::optional<std::size_t> index = spanStartingAt(spans, span.first);
    if (!index)
        return;
    const std::optional<CaptionSpan> previous = *index > 0 ? std::optional(spans[*index - 1]) : std::nullopt;
    const std::optional<CaptionSpan> next =
        *index + 1 < spans.size() ? std::optional(spans[*index + 1]) : std::nullopt;
    const std::vector<Word>& words = captions.words;

    // The previous caption must keep 0.3 s after its start, and the next one 0.3 s before its end.
    // Without a neighbour the limits are 0 and infinity.
    const double low = previous ? words[std::size_t(previous->first)].t + minCaptionGap : 0;
    const double nextEnd = next ? spanEnd(captions, *next, hold) : infinity;
    const double high = next ? nextEnd - minCaptionGap : infinity;
    // Less than 0.3 s between the limits cannot hold a caption, so nothing changes.
    if (!(high - low >= minCaptionGap))
        return;
    double start = std::min(high - minCaptionGap, std::max(requestedStart, low));
    double end = std::min(high, requestedEnd);
    // Too short a request grows at its end first, then backwards if high stops it. With high at 5,
    // a request for 4.9 to 4.95 has its start held to 4.7 and then becomes 4.7 to 5.
    if (end - start < minCaptionGap) {
        end = std::min(start + minCaptionGap, high);
        start = std::max(low, end - minCaptionGap);
    }

    if (previous && spanEnd(captions, *previous, hold) > start)
        retimeSpan(captions, *previous, words[std::size_t(previous->first)].t, start, hold);
    // The next caption moves before this one is retimed, because retimeSpan holds words to the
    // next caption's current start and would otherwise use the old one.
    if (next && end > words[std::size_t(next->first)].t)
        retimeSpan(captions, *next, end, nextEnd, hold);
    retimeSpan(captions, span, start, end, hold);
}

// Makes word k the first of a new caption, so k must lie from 1 to size - 1. The split time
// follows the word count: 5 words from 0 to 10 with k = 2 split at 4. Words on either side are
// then scaled into their own part.
void splitSpanAtWord(Captions& captions, CaptionSpan span, double segmentStart, int k, double hold)
{
    std::vector<Word>& words = captions.words;
    const int split = span.first + k;
    const double end = spanEnd(captions, span, hold);
    const double splitTime = segmentStart + k * (end - segmentStart) / span.size();
    // Copied by value, since the loop moves this word while later words still need its old time.
    const double middle = words[std::size_t(split)].t;
    for (int i = span.first; i < span.end; ++i) {
        Word& word = words[std::size_t(i)];
        word.t = i < split ? segmentStart + shareOf(word.t, segmentStart, middle) * (splitTime - segmentStart)
                           : splitTime + shareOf(word.t, middle, end) * (end - splitTime);
        word.e.reset();
    }
    words[std::size_t(split) - 1].e = splitTime;
    words[std::size_t(span.last())].e = end;
    Word& second = words[std::size_t(split)];
    second.j.reset();
    second.n.reset();
    // The second caption takes over the first one's shared attributes, but not j and n, which are
    // cleared above.
    second.a = words[std::size_t(span.first)].a;
    keepBeforeNextCaption(captions, span);
    captions.normalizeFlags();
}

}  // namespace

void Captions::retime(const Segment& segment, double start, double end, double hold)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (span && finite({start, end, hold}))
        retimeSpan(*this, *span, start, end, hold);
}

void Captions::setTimes(const Segment& segment, double start, double end, double hold)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (span && finite({start, end, hold}))
        setSpanTimes(*this, *span, start, end, hold);
}

void Captions::splitAtWord(const Segment& segment, int k, double hold)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (span && k > 0 && k < span->size() && finite({segment.start, hold}))
        splitSpanAtWord(*this, *span, segment.start, k, hold);
}

// Moves one word and drags along those it would pass. With starts 1, 2, 3 and an end of 4, moving
// the middle word to 3.5 gives 1, 3.5, 3.5.
void Captions::moveWord(const Segment& segment, int k, double time, double hold)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (!span || k < 0 || k >= span->size() || !finite({time, hold}))
        return;
    const double end = spanEnd(*this, *span, hold);
    double low = 0;
    if (span->first > 0) {
        const Word& before = words[std::size_t(span->first) - 1];
        low = before.e.value_or(before.t);
    }
    // The word stays between the end of the word before the caption and 0.05 s before this
    // caption's end. If that range is reversed, low wins.
    const double moved = std::min(std::max(low, end - wordBeforeEnd), std::max(time, low));
    const int index = span->first + k;
    for (int i = span->first; i < span->end; ++i) {
        Word& word = words[std::size_t(i)];
        word.t = i < index ? std::min(word.t, moved) : i == index ? moved : std::max(word.t, moved);
    }
    keepBeforeNextCaption(*this, *span);
    // A previous caption that ends after this one (a new caption lasts at
    // least 0.3 s) holds the word back past the end, which then follows it.
    Word& last = words[std::size_t(span->last())];
    last.e = std::max(end, last.t);
    normalizeFlags();
}

void Captions::spreadWords(const Segment& segment, bool oneByOne, double hold)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (!span || !finite({segment.start, hold}))
        return;
    const double start = segment.start;
    const double end = spanEnd(*this, *span, hold);
    const std::vector<WordRange> groups = wordGroups(span->first, span->end);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // With oneByOne, groups start at even steps and the last one still has a full step before
        // the end: 4 groups from 2 to 6 start at 2, 3, 4 and 5. Otherwise all words start
        // together.
        const double t = oneByOne ? start + double(g) * (end - start) / double(groups.size()) : start;
        for (int i = groups[g].from; i < groups[g].to; ++i)
            words[std::size_t(i)].t = t;
    }
    words[std::size_t(span->last())].e = end;
    keepBeforeNextCaption(*this, *span);
}

void Captions::insertText(const QString& text, double time, double hold)
{
    const QStringList pieces = splitWords(text);
    if (pieces.isEmpty() || !finite({time, hold}))
        return;
    fixLines(hold);
    const double at = time + offset;
    // A word that starts exactly at this time stays before the inserted caption.
    const int index = int(std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.t > at; })
                          - words.begin());

    if (index > 0) {
        Word& before = words[std::size_t(index) - 1];
        if (!before.e) {
            // The time falls inside a caption: its head ends here and its
            // tail becomes a caption of its own, with the same attributes.
            const std::vector<CaptionSpan> spans = captionSpans(*this);
            // Span ends are exclusive, so the first span that reaches index holds the word before
            // it.
            const auto holding = std::find_if(spans.begin(), spans.end(),
                                              [&](const CaptionSpan& s) { return s.end >= index; });
            const SharedLineInfo info = words[std::size_t(holding->first)].a;
            before.e = std::max(at, before.t);
            Word& tail = words[std::size_t(index)];
            tail.j.reset();
            tail.b.reset();
            tail.n.reset();
            tail.a = info;
        } else if (*before.e > at) {
            before.e = std::max(at, before.t);
        }
    }

    const double next = index < wordCount() ? words[std::size_t(index)].t : infinity;
    // Three words get the minimum of 2 s and ten words get 4.5 s, cut short where the next word
    // starts.
    const double end = std::min(at + std::max(minInsertedLength, insertedPerWord * double(pieces.size())), next);
    std::vector<Word> inserted;
    for (const QString& piece : pieces)
        inserted.push_back(timedWord(piece, at));
    // The 0.3 s minimum outranks the next caption: if that starts 0.1 s later, this end runs past
    // it.
    inserted[inserted.size() - 1].e = std::max(end, at + minInsertedEnd);
    words.insert(words.begin() + index, inserted.begin(), inserted.end());
}

// Shifts a run of captions, counted in captions rather than words, and returns the shift applied,
// which can differ from amount because of the neighbours. It returns 0 when nothing moved.
double Captions::shiftTimes(int first, int count, bool toEnd, double amount, double hold)
{
    const std::vector<CaptionSpan> spans = captionSpans(*this);
    if (first < 0 || first >= int(spans.size()) || !finite({amount, hold}))
        return 0;
    // Summed in 64 bits so that a very large count cannot overflow.
    const int last = toEnd ? int(spans.size()) : int(std::min<qint64>(qint64(first) + count, qint64(spans.size())));
    if (last <= first)
        return 0;
    const int from = spans[std::size_t(first)].first;
    const int to = spans[std::size_t(last) - 1].end;

    // The first caption can go back as far as offset; one already before it is not pushed forward.
    // Later captions must start 0.1 s after the previous word's start.
    const double lowest = first > 0 ? words[std::size_t(from) - 1].t + minShiftGap - words[std::size_t(from)].t
                                    : std::min(0.0, offset - words[std::size_t(from)].t);
    const double highest = last < int(spans.size())
                               ? words[std::size_t(to)].t - minShiftGap - spanEnd(*this, spans[std::size_t(last) - 1], hold)
                               : infinity;
    // Captions already closer to both neighbours than the gap have no room:
    // either limit alone would move them past the other neighbour.
    if (lowest > highest)
        return 0;
    const double shift = std::min(std::max(amount, lowest), highest);
    if (std::abs(shift) <= noShift)
        return 0;

    for (int i = from; i < to; ++i) {
        Word& word = words[std::size_t(i)];
        word.t += shift;
        if (word.e)
            *word.e += shift;
    }
    // The limit above looks at the previous word's start, not its end, so an explicit end may now
    // overlap and is cut back.
    if (first > 0) {
        Word& before = words[std::size_t(from) - 1];
        const double start = words[std::size_t(from)].t;
        if (before.e && *before.e > start)
            before.e = std::max(before.t + wordBeforeEnd, start);
    }
    return shift;
}

// Removes the end and the attributes that divide two captions. The next caption's own end stays
// and closes the joined one.
void Captions::joinNext(const Segment& segment)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (!span || span->end >= wordCount())
        return;
    words[std::size_t(span->last())].e.reset();
    Word& next = words[std::size_t(span->end)];
    next.a.reset();
    next.j.reset();
    next.n.reset();
}

// Picks the word that would begin the second caption, or none when the time is within 0.1 s of
// either end or there are fewer than two words.
std::optional<int> Captions::splitIndexAt(const Segment& segment, double time, double hold) const
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (!span || span->size() < 2 || !finite({time, hold}))
        return std::nullopt;
    const double start = segment.start - offset;
    const double end = spanEnd(*this, *span, hold) - offset;
    if (!(start + splitMargin < time && time < end - splitMargin))
        return std::nullopt;
    const int n = span->size();
    if (wordTimed) {
        for (int i = span->first; i < span->end; ++i) {
            // The first word starting at or after the time begins the second part. If that is the
            // caption's first word, or no word qualifies, the estimate below decides.
            if (words[std::size_t(i)].t - offset >= time) {
                if (i > span->first)
                    return std::min(i - span->first, n - 1);
                break;
            }
        }
    }
    // Assumes evenly spaced words: 6 words over 0 to 3 with a time of 1.1 give 2.2, so k is 2. The
    // clamp leaves at least one word on each side.
    const qint64 k = roundedToInteger((time - start) * n / std::max(0.01, end - start));
    return int(std::clamp<qint64>(k, 1, n - 1));
}

void Captions::splitAtTime(const Segment& segment, double time, double hold)
{
    if (const std::optional<int> k = splitIndexAt(segment, time, hold))
        splitAtWordAndTime(segment, *k, time, hold);
}

void Captions::splitAtWordAndTime(const Segment& segment, int k, double time, double hold)
{
    const std::optional<CaptionSpan> span = exactSpanOf(*this, segment);
    if (!span || k <= 0 || k >= span->size() || !finite({segment.start, time, hold}))
        return;
    // This splits at a time based on word count; the steps below move the meeting point. For 5
    // words over 0 to 10 with k = 2, the split at 4 becomes 3 when time is 3 and offset is 0.
    splitSpanAtWord(*this, *span, segment.start, k, hold);
    std::vector<CaptionSpan> spans = captionSpans(*this);
    const std::optional<std::size_t> index = spanStartingAt(spans, span->first);
    if (!index || *index + 1 >= spans.size())
        return;
    const CaptionSpan second = spans[*index + 1];
    const double meet = time + offset;
    // Read before the first part is retimed, which can also change the second.
    const double secondEnd = spanEnd(*this, second, hold);
    setSpanTimes(*this, spans[*index], words[std::size_t(spans[*index].first)].t, meet, hold);
    spans = captionSpans(*this);
    if (const std::optional<std::size_t> again = spanStartingAt(spans, second.first))
        setSpanTimes(*this, spans[*again], meet, secondEnd, hold);
}
