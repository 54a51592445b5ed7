#include "captions/caption_spans.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double backwardTolerance = 0.001;  // smaller steps back are rounding, not a new caption
constexpr double minBackwardHold = 1.0;
constexpr double maxBackwardHold = 3.0;
constexpr double minShownCaption = 0.02;  // shorter captions are never seen
constexpr double minLastWord = 0.3;       // a caption's last word stays on at least this long
constexpr double squeezeShare = 0.98;     // squeezed words stay clear of the new end

// A word followed by an earlier one ends its caption: the recogniser started
// over, and the words before the jump should not wait for the words after it.
void endBeforeBackwardJumps(Captions& captions, double hold)
{
    const double stay = std::clamp(hold, minBackwardHold, maxBackwardHold);
    std::vector<Word>& words = captions.words;
    for (std::size_t i = 1; i < words.size(); ++i) {
        Word& before = words[i - 1];
        if (words[i].t < before.t - backwardTolerance && !before.e)
            before.e = before.t + stay;
    }
}

int removeShortCaptions(Captions& captions, double hold)
{
    const std::vector<CaptionSpan> spans = captionSpans(captions);
    std::size_t remaining = spans.size();
    int removed = 0;
    for (auto span = spans.rbegin(); span != spans.rend() && remaining >= 2; ++span) {
        const double start = captions.words[std::size_t(span->first)].t;
        if (!(spanEnd(captions, *span, hold) < start + minShownCaption))
            continue;
        captions.words.erase(captions.words.begin() + span->first, captions.words.begin() + span->end);
        --remaining;
        ++removed;
    }
    return removed;
}

void tidyCaptionTimes(Captions& captions)
{
    for (const CaptionSpan span : captionSpans(captions)) {
        makeTimesNonDecreasing(captions.words, std::size_t(span.first), std::size_t(span.end));
        Word& last = captions.words[std::size_t(span.last())];
        if (last.e && *last.e < last.t + minLastWord)
            last.e = last.t + minLastWord;
    }
}

// A caption that runs into the next one is squeezed into the time before it.
void squeezeOverlaps(Captions& captions)
{
    const std::vector<CaptionSpan> spans = captionSpans(captions);
    std::vector<Word>& words = captions.words;
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
        Word& last = words[std::size_t(spans[k].last())];
        const double next = words[std::size_t(spans[k + 1].first)].t;
        if (!last.e || !(*last.e > next))
            continue;
        const double start = words[std::size_t(spans[k].first)].t;
        const double length = std::max(0.001, *last.e - start);
        const double room = std::max(0.0, next - start);
        for (int i = spans[k].first; i < spans[k].end; ++i) {
            Word& word = words[std::size_t(i)];
            if (word.t > start)
                word.t = start + (word.t - start) / length * room * squeezeShare;
        }
        last.e = next;
    }
}

}  // namespace

int Captions::repair(double hold)
{
    if (wordCount() < 2 || !std::isfinite(hold))
        return 0;
    endBeforeBackwardJumps(*this, hold);
    fixLines(hold);
    const int removed = removeShortCaptions(*this, hold);
    sortSegments();
    tidyCaptionTimes(*this);
    squeezeOverlaps(*this);
    normalizeFlags();
    return removed;
}

int Captions::repairUntil(std::optional<double> end, double hold)
{
    const int removed = repair(hold);
    if (!end || !std::isfinite(*end))
        return removed;
    const double until = *end + offset;
    for (const CaptionSpan span : captionSpans(*this)) {
        Word& last = words[std::size_t(span.last())];
        if (last.e && *last.e > until)
            last.e = std::max(until, last.t + minLastWord);
    }
    return removed;
}
