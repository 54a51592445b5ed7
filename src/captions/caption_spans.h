#pragma once

// Captions as word ranges. The public operations hand out segments with their
// joined texts; the work behind them runs on these ranges, which cost no text
// building and stay safe on documents whose words break the invariants.

#include "captions/captions.h"

#include <vector>

struct CaptionSpan {
    int first = 0;
    int end = 0;  // one past the caption's last word; always > first

    int last() const { return end - 1; }
    int size() const { return end - first; }
};

std::vector<CaptionSpan> captionSpans(const Captions& captions);

// Whether a caption always ends at word `index`, whatever came before it: at
// an explicit end, the document's last word, or (unless the breaks are fixed)
// a long pause. Grouping can start afresh after such a word, so a part of a
// document between two of them can be grouped on its own.
bool isHardBreak(const Captions& captions, int index);

// The captions of words [from, to), where `from` follows a hard break (or is
// 0) and `to` − 1 is one.
std::vector<CaptionSpan> captionSpans(const Captions& captions, int from, int to);

// The range of a segment handed in from outside: its first word and as many
// words as its text holds, at least one and never past the document's end.
// Nothing for a segment that starts outside the words.
std::optional<CaptionSpan> spanOf(const Captions& captions, const Segment& segment);

// The range of a segment that an edit is asked to change: nothing when its
// text holds no word or its words would run past the document's end, so that
// a stale segment changes nothing.
std::optional<CaptionSpan> exactSpanOf(const Captions& captions, const Segment& segment);

// The caption that begins at word `first`, as an index into `spans`.
std::optional<std::size_t> spanStartingAt(const std::vector<CaptionSpan>& spans, int first);

Segment segmentOf(const Captions& captions, CaptionSpan span);
double spanEnd(const Captions& captions, CaptionSpan span, double hold);
QString spanText(const Captions& captions, CaptionSpan span);  // with line feeds
std::vector<Captions::DisplayLine> displayLinesOf(const Captions& captions, CaptionSpan span, double hold);

// "Name: " before the caption that begins at word `index` when names are
// shown and its speaker differs from the one of the caption before it, whose
// first word is `previousFirst` (−1 for none); else empty.
QString labelFor(const Captions& captions, int index, int previousFirst);

// The words [from, to) joined by single spaces.
QString joinedWords(const Captions& captions, int from, int to);

// A word with only its text and start.
inline Word timedWord(const QString& text, double t)
{
    Word word;
    word.w = text;
    word.t = t;
    return word;
}

// Raises every word of [from, to) that starts before the word ahead of it to
// that word's time.
void makeTimesNonDecreasing(std::vector<Word>& words, std::size_t from, std::size_t to);

// The hold when it is positive, else 3 s (also for NaN).
double effectiveHold(double hold);
