/*
 * Turns the document's words into timed cues, one per caption or one per display line. Both
 * branches shift times by the document's offset and keep starts at zero or later; a last pass
 * trims each end against the following start. Line cues find their caption in the segment list,
 * while caption cues work straight from word ranges.
 */
#include "captions/caption_file_writer.h"
#include "captions/caption_spans.h"

#include <algorithm>

namespace {

constexpr double shortestCue = 0.3;  // seconds a written caption lasts unless the next one starts earlier

}  // namespace

std::vector<Captions::Cue> Captions::exportCues(bool perLine, double hold) const
{
    std::vector<Cue> cues;
    if (perLine) {
        const std::vector<Segment> segments = this->segments();
        for (const DisplayLine& line : displayLines(hold))
            cues.push_back(lineCue(line, segments));
    } else {
        // What captionLines gives, without the segment texts a file never
        // needs: saving files of many thousand captions stays quick.
        const std::vector<CaptionSpan> spans = captionSpans(*this);
        cues.reserve(spans.size());
        int previousFirst = -1;
        for (const CaptionSpan span : spans) {
            const double start = words[std::size_t(span.first)].t - offset;
            Cue cue;
            cue.start = std::max(0.0, start);
            cue.end = std::max(spanEnd(*this, span, hold) - offset, start + shortestCue);
            cue.text = labelFor(*this, span.first, previousFirst) + spanText(*this, span);
            cue.info = words[std::size_t(span.first)].a;
            cues.push_back(std::move(cue));
            previousFirst = span.first;
        }
    }
    // Runs last because it needs the next start, and it overrides the minimum length: a cue from
    // 5.0 to 5.3 s ends at 5.1 if the next starts there. The final cue keeps its end.
    for (std::size_t i = 0; i + 1 < cues.size(); ++i)
        cues[i].end = std::min(cues[i].end, cues[i + 1].start);
    return cues;
}

Captions::Cue Captions::lineCue(const DisplayLine& line, const std::vector<Segment>& segments) const
{
    const int from = std::clamp(line.words.from, 0, wordCount());
    const int to = std::clamp(line.words.to, from, wordCount());
    // Needs segments sorted by id. With ids 0, 7, 15 and `from` 9 the search stops at 15, so the
    // caption holding the line is 7.
    const auto after = std::upper_bound(segments.begin(), segments.end(), from,
                                        [](int index, const Segment& segment) { return index < segment.id; });
    const Segment* caption = after == segments.begin() ? nullptr : &*(after - 1);
    if (caption && caption->id >= wordCount())
        caption = nullptr;

    Cue cue;
    const double start = line.start - offset;
    cue.start = std::max(0.0, start);
    cue.end = std::max(line.end - offset, start + shortestCue);
    // A line that continues a caption gets no name, so the label appears once per caption at most.
    cue.text = caption && caption->id == from ? speakerLabel(caption->id, segments) : QString();
    cue.text += joinedWords(*this, from, to);
    if (caption)
        cue.info = words[std::size_t(caption->id)].a;
    return cue;
}
