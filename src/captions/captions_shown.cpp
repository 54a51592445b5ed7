#include "captions/caption_spans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

constexpr double startTolerance = 0.0001;  // only for finding the current caption
constexpr double rollMotion = 0.28;        // seconds a new roll-up word moves in
constexpr int maxRollEntries = 12;

using ShownText = Captions::ShownText;
using RollUp = Captions::RollUp;

std::optional<QString> captionColor(const Captions& captions, int first)
{
    const SharedLineInfo& info = captions.words[std::size_t(first)].a;
    return info ? info->color : std::nullopt;
}

std::optional<QString> speakerOf(const Captions& captions, int first)
{
    const SharedLineInfo& info = captions.words[std::size_t(first)].a;
    return info ? info->speaker : std::nullopt;
}

}  // namespace

QString labelFor(const Captions& captions, int index, int previousFirst)
{
    if (!captions.showNames || index < 0 || index >= captions.wordCount())
        return {};
    const std::optional<QString> speaker = speakerOf(captions, index);
    if (!speaker || speaker->isEmpty())
        return {};
    if (previousFirst >= 0 && previousFirst < captions.wordCount() && speakerOf(captions, previousFirst) == speaker)
        return {};
    return *speaker + QStringLiteral(": ");
}

namespace {

// Answers what is shown at one time. The grouping of words into captions is
// needed only around that time: it is worked out part by part, between the
// words after which a caption always ends, and only for the parts asked about,
// so that a frame of a long document does not measure every word.
class Resolver {
public:
    explicit Resolver(const Captions& captions) : c_(captions) {}

    // The caption of the current time, if any has started.
    std::optional<CaptionSpan> current(double time) const
    {
        const double now = time + c_.offset;
        return lastStartedBy(now + startTolerance);
    }

    QString label(CaptionSpan caption) const
    {
        const std::optional<CaptionSpan> previous = previousSpan(caption);
        return labelFor(c_, caption.first, previous ? previous->first : -1);
    }

    QString labelAtWord(int index) const
    {
        if (index < 0 || index >= c_.wordCount())
            return {};
        const CaptionSpan caption = spanHolding(index);
        return caption.first == index ? label(caption) : labelFor(c_, index, -1);
    }

    QString segmentTextAt(double time, double hold) const
    {
        const double now = time + c_.offset;
        const int k = lastRevealedBefore(c_.wordCount(), now);
        if (k < 0)
            return {};
        const CaptionSpan caption = spanHolding(k);
        if (const std::optional<double> end = word(caption.last()).e)
            return now >= *end ? QString() : joinedWords(c_, caption.first, k + 1);
        int from = k;
        if (hold > 0) {
            if (now - word(k).t > hold)
                return {};
            while (from > 0 && !word(from - 1).e && word(from).t - word(from - 1).t <= hold)
                --from;
        } else {
            while (from > 0 && !word(from - 1).e)
                --from;
        }
        return joinedWords(c_, from, k + 1);
    }

    struct LineAt {
        QString text;
        int firstWord = -1;
    };

    LineAt lineAt(double time, double hold) const
    {
        const double now = time + c_.offset;
        // Lines never start before their caption, so the last line started by
        // now belongs to the last caption started by now.
        const std::optional<CaptionSpan> caption = lastStartedBy(now);
        if (!caption)
            return {};
        const std::vector<Captions::DisplayLine> lines = displayLinesOf(c_, *caption, hold);
        auto line = std::find_if(lines.rbegin(), lines.rend(), [&](const Captions::DisplayLine& l) { return l.start <= now; });
        if (line == lines.rend() || now >= line->end)
            return {};
        QStringList revealed;
        for (int i = line->words.from; i < line->words.to; ++i) {
            if (word(i).t <= now)
                revealed.append(word(i).w);
        }
        if (revealed.isEmpty())
            revealed.append(word(line->words.from).w);
        return {revealed.join(u' '), line->words.from};
    }

    ShownText shownText(bool oneLine, bool rollUp, double time, double hold) const
    {
        if (rollUp && !oneLine) {
            const RollUp roll = this->rollUp(time, hold);
            return {roll.text, roll.color};
        }
        return oneLine ? oneLineText(time, hold) : wordByWordText(time, hold);
    }

    RollUp rollUp(double time, double hold) const
    {
        const double now = time + c_.offset;
        const double linger = effectiveHold(hold);
        const std::optional<CaptionSpan> caption = current(time);
        if (!caption)
            return {};
        const double end = spanEnd(c_, *caption, hold);
        if (!(end + linger > now))
            return {};

        struct Entry {
            QString text;
            std::optional<QString> speaker;
            std::optional<QString> color;
        };
        std::vector<Entry> entries;  // latest first
        const QString text = end > now ? wordByWordText(time, hold).text : label(*caption) + spanText(c_, *caption);
        if (!text.isEmpty())
            entries.push_back({text, speakerOf(c_, caption->first), captionColor(c_, caption->first)});

        CaptionSpan following = *caption;
        while (int(entries.size()) < maxRollEntries) {
            const std::optional<CaptionSpan> previous = previousSpan(following);
            if (!previous || !(spanEnd(c_, *previous, hold) + linger > startOf(following)))
                break;
            entries.push_back({label(*previous) + spanText(c_, *previous), speakerOf(c_, previous->first),
                               captionColor(c_, previous->first)});
            following = *previous;
        }
        std::reverse(entries.begin(), entries.end());

        RollUp result;
        result.color = captionColor(c_, caption->first);
        std::vector<std::optional<QString>> colors;
        std::set<QString> distinct;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0)
                result.text += entries[i - 1].speaker == entries[i].speaker ? u' ' : u'\n';
            result.text += entries[i].text;
            const auto wordsInEntry = splitWords(entries[i].text).size();
            colors.insert(colors.end(), std::size_t(wordsInEntry), entries[i].color);
            distinct.insert(entries[i].color.value_or(QString()));
        }
        if (distinct.size() >= 2)
            result.colors = std::move(colors);
        return result;
    }

    RollState rollState(double time, double hold) const
    {
        const double now = time + c_.offset;
        RollState state;
        state.colors = rollUp(time, hold).colors;
        const std::optional<CaptionSpan> caption = current(time);
        if (!caption || !(spanEnd(c_, *caption, hold) > now))
            return state;
        int revealed = 0;
        int lastRevealed = -1;
        for (int i = caption->first; i < caption->end; ++i) {
            if (word(i).t <= now) {
                ++revealed;
                lastRevealed = i;
            }
        }
        if (revealed < caption->size())
            state.pending = int(splitWords(wordByWordText(time, hold).text).size());
        if (lastRevealed < 0)
            return state;
        const double appeared = word(lastRevealed).t;
        if (now - appeared < rollMotion) {
            state.since = now - appeared;
            state.previous = rollUp(appeared - c_.offset - 0.001, hold).text;
        }
        return state;
    }

private:
    const Word& word(int index) const { return c_.words[std::size_t(index)]; }
    double startOf(CaptionSpan span) const { return word(span.first).t; }

    // The last caption, in document order, whose first word starts at or
    // before `limit` (a document time). Times may run backwards in documents
    // that were never repaired, so a caption holding an early word can still
    // start late; the search then goes on before it.
    std::optional<CaptionSpan> lastStartedBy(double limit) const
    {
        int k = c_.wordCount();
        while (true) {
            k = lastRevealedBefore(k, limit);
            if (k < 0)
                return std::nullopt;
            const CaptionSpan caption = spanHolding(k);
            if (startOf(caption) <= limit)
                return caption;
            k = caption.first;
        }
    }

    // The highest word index below `end` whose time is at most `limit`, or −1.
    int lastRevealedBefore(int end, double limit) const
    {
        if (inTimeOrder()) {
            const auto begin = c_.words.begin();
            const auto found = std::partition_point(begin, begin + end, [&](const Word& w) { return w.t <= limit; });
            return int(found - begin) - 1;
        }
        int k = end - 1;
        while (k >= 0 && !(word(k).t <= limit))
            --k;
        return k;
    }

    // Repaired documents never run backwards in time (nor hold NaN), which
    // lets searches by time halve instead of walk.
    bool inTimeOrder() const
    {
        if (!inTimeOrder_) {
            const std::vector<Word>& words = c_.words;
            bool ordered = words.empty() || !std::isnan(words.front().t);
            for (std::size_t i = 1; ordered && i < words.size(); ++i)
                ordered = words[i - 1].t <= words[i].t;
            inTimeOrder_ = ordered;
        }
        return *inTimeOrder_;
    }

    std::optional<CaptionSpan> previousSpan(CaptionSpan caption) const
    {
        return caption.first > 0 ? std::optional(spanHolding(caption.first - 1)) : std::nullopt;
    }

    CaptionSpan spanHolding(int index) const
    {
        const std::vector<CaptionSpan>& spans = partHolding(index);
        const auto it = std::upper_bound(spans.begin(), spans.end(), index,
                                         [](int i, CaptionSpan s) { return i < s.first; });
        return *(it - 1);
    }

    // The captions of the part of the document that holds word `index`.
    const std::vector<CaptionSpan>& partHolding(int index) const
    {
        auto known = parts_.upper_bound(index);
        if (known != parts_.begin() && index < std::prev(known)->second.back().end)
            return std::prev(known)->second;
        int first = index;
        while (first > 0 && !isHardBreak(c_, first - 1))
            --first;
        int last = index;
        while (!isHardBreak(c_, last))
            ++last;
        return parts_.emplace(first, captionSpans(c_, first, last + 1)).first->second;
    }

    ShownText oneLineText(double time, double hold) const
    {
        const LineAt line = lineAt(time, hold);
        if (line.text.isEmpty())
            return {};
        const std::optional<CaptionSpan> caption = current(time);
        if (!caption)
            return {line.text, std::nullopt};
        // Only a caption's first line carries the speaker's name.
        const QString prefix = line.firstWord == caption->first ? label(*caption) : QString();
        return {prefix + line.text, captionColor(c_, caption->first)};
    }

    ShownText wordByWordText(double time, double hold) const
    {
        const QString running = segmentTextAt(time, hold);
        if (running.isEmpty())
            return {};
        const std::optional<CaptionSpan> caption = current(time);
        if (!caption)
            return {running, std::nullopt};
        const double now = time + c_.offset;
        QString text;
        int revealed = 0;
        for (int i = caption->first; i < caption->end; ++i) {
            if (!(word(i).t <= now))
                continue;
            if (revealed++ > 0)
                text += word(i).beginsLine() ? u'\n' : u' ';
            text += word(i).w;
        }
        // The running text may reach back into earlier captions, which the
        // current caption's own words do not show.
        if (revealed != int(splitWords(running).size()))
            text = running;
        return {label(*caption) + text, captionColor(c_, caption->first)};
    }

    const Captions& c_;
    mutable std::map<int, std::vector<CaptionSpan>> parts_;  // by first word
    mutable std::optional<bool> inTimeOrder_;
};

}  // namespace

std::optional<Captions::WordRange> Captions::wordsAround(const double time, const double hold) const
{
    const int count = wordCount();
    const bool ordered =
        (count == 0 || !std::isnan(words.front().t))
        && std::adjacent_find(words.begin(), words.end(), [](const Word& a, const Word& b) { return !(a.t <= b.t); })
               == words.end();
    if (!ordered)
        return std::nullopt;
    const double now = time + offset + startTolerance;
    const auto found = std::partition_point(words.begin(), words.end(), [&](const Word& w) { return w.t <= now; });
    const int at = std::max(int(found - words.begin()) - 1, 0);
    // Every run holds a caption at least: a roll-up's entries and the name
    // check of the earliest one lie within this many runs.
    constexpr int runsBefore = maxRollEntries + 2;
    int from = at;
    for (int breaks = 0; from > 0; --from) {
        if (isHardBreak(*this, from - 1) && ++breaks > runsBefore)
            break;
    }
    // A word-by-word text runs back over words without an end of their own
    // whatever the runs, as long as no pause between them outlasts the hold;
    // then on to where its run starts.
    const auto runsOn = [&](int k) {
        return !words[std::size_t(k) - 1].e && (!(hold > 0) || words[std::size_t(k)].t - words[std::size_t(k) - 1].t <= hold);
    };
    while (from > 0 && runsOn(from))
        --from;
    while (from > 0 && !isHardBreak(*this, from - 1))
        --from;
    // The run after the current one holds the word where its last caption stops.
    int to = at;
    for (int breaks = 0; to < count && breaks < 2; ++to) {
        if (isHardBreak(*this, to))
            ++breaks;
    }
    return WordRange{from, to};
}

std::optional<Captions::WordRange> Captions::wordsAroundLines(const std::vector<Line>& lines, const double time) const
{
    if (lines.empty()
        || std::adjacent_find(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return !(a.start <= b.start); })
               != lines.end())
        return std::nullopt;
    const auto found =
        std::partition_point(lines.begin(), lines.end(), [&](const Line& line) { return line.start <= time + startTolerance; });
    const int at = std::max(int(found - lines.begin()) - 1, 0);
    // A roll-up's entries and the name check of the earliest one, and the
    // caption whose start ends the one after the current one.
    constexpr int captionsBefore = maxRollEntries + 2;
    constexpr int captionsAfter = 2;
    const int first = std::max(at - captionsBefore, 0);
    const int end = at + captionsAfter + 1;
    const int count = wordCount();
    const int from = std::clamp(lines[std::size_t(first)].seg.id, 0, count);
    const int to = end < int(lines.size()) ? std::clamp(lines[std::size_t(end)].seg.id, from, count) : count;
    return WordRange{from, to};
}

Captions Captions::excerpt(const WordRange range) const
{
    Captions part{Unplaced{}};
    part.words.assign(words.begin() + range.from, words.begin() + range.to);
    part.offset = offset;
    part.sound = sound;
    part.fixedLines = fixedLines;
    part.position = position;
    part.height = height;
    part.wordTimed = wordTimed;
    part.showNames = showNames;
    return part;
}

void Captions::showAtOnce(const WordRange range, const double hold)
{
    for (const CaptionSpan span : captionSpans(*this)) {
        if (span.end <= range.from || span.first >= range.to)
            continue;
        Word& last = words[std::size_t(span.last())];
        if (!last.e)
            last.e = spanEnd(*this, span, hold);
        const double start = words[std::size_t(span.first)].t;
        for (int i = span.first; i < span.end; ++i)
            words[std::size_t(i)].t = start;
    }
}

Captions::ShownText Captions::shownText(bool oneLine, bool rollUp, double time, double hold) const
{
    return Resolver(*this).shownText(oneLine, rollUp, time, hold);
}

RollState Captions::rollState(double time, double hold) const
{
    return Resolver(*this).rollState(time, hold);
}

Captions::RollUp Captions::rollUp(double time, double hold) const
{
    return Resolver(*this).rollUp(time, hold);
}

std::optional<Segment> Captions::segmentStartedBy(double time) const
{
    const std::optional<CaptionSpan> span = Resolver(*this).current(time);
    return span ? std::optional(segmentOf(*this, *span)) : std::nullopt;
}

QString Captions::segmentTextAt(double time, double hold) const
{
    return Resolver(*this).segmentTextAt(time, hold);
}

QString Captions::lineTextAt(double time, double hold) const
{
    return Resolver(*this).lineAt(time, hold).text;
}

QString Captions::speakerLabel(int index) const
{
    return Resolver(*this).labelAtWord(index);
}

QString Captions::speakerLabel(int index, const std::vector<Segment>& segments) const
{
    // Segments come in word order: writers ask this once per caption of long
    // documents.
    const auto it = std::lower_bound(segments.begin(), segments.end(), index,
                                     [](const Segment& s, int id) { return s.id < id; });
    const bool hasPrevious = it != segments.end() && it->id == index && it != segments.begin();
    return labelFor(*this, index, hasPrevious ? (it - 1)->id : -1);
}
