/*
 * Changes when captions start and end. Callers give display times, while the document's own times
 * are later by its offset, so the offset is added just before setTimes. Nudges and setLength only
 * work out a new display time and leave the limits to setStart and setEnd, which run through
 * editSelected, as the colour and signer edits do. commitDrag and shiftTimes address captions
 * themselves and apply their own step.
 */
#include "editor/editor_edits.h"

#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

namespace {

// A nudge moves a caption's start or end this far.
constexpr double nudgeStep = 0.2;

// Not a number counts as 0.
double atLeastZero(const double time)
{
    // The test is needed because std::max(time, 0.0) would return a NaN unchanged.
    return std::isnan(time) ? 0 : std::max(time, 0.0);
}

}  // namespace

void EditorEdits::editSelected(const QString& action, const ChangeRule& rule)
{
    // The line is a copy, so its segment still names the caption while the rule changes the
    // document.
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    if (!selected)
        return;
    editor_.document().apply(action, [&](Captions& document) { rule(document, selected->seg); });
}

void EditorEdits::setStart(const double start)
{
    const double hold = editor_.document().hold();
    editSelected(QStringLiteral("Change Start"), [&](Captions& document, const Segment& caption) {
        const double end = document.segmentEnd(caption, hold);
        // A caption that begins before the video is shown from 0 already: a
        // start at or before 0 keeps its time rather than moving it later.
        if (atLeastZero(start) == 0 && caption.start <= document.offset)
            return;
        // With an offset of 5, a start of 2 becomes 7 in the document. If the caption ends at 6,
        // the start stops the shortest length before 6 instead, so the end never has to move.
        const double from = std::min(atLeastZero(start) + document.offset, end - Captions::shortestCaption);
        document.setTimes(caption, from, end, hold);
    });
}

void EditorEdits::setEnd(const double end)
{
    const double duration = editor_.duration();
    const double hold = editor_.document().hold();
    editSelected(QStringLiteral("Change End"), [&](Captions& document, const Segment& caption) {
        // A duration of 0, as before a video is open, counts as the shortest caption.
        const double latest = duration <= Captions::shortestCaption ? Captions::shortestCaption : duration;
        // With a duration of 60 and an offset of 5, an end of 70 is cut to 60 and stored as 65.
        // The minimum length is applied last, so it wins over the end of the video.
        const double to = std::max(std::min(end, latest) + document.offset, caption.start + Captions::shortestCaption);
        document.setTimes(caption, caption.start, to, hold);
    });
}

void EditorEdits::setLength(const double length)
{
    // Counts from the start as shown, which setEnd then turns into a document time.
    if (const std::optional<Captions::Line> selected = editor_.selectedLine())
        setEnd(selected->start + std::max(length, Captions::shortestCaption));
}

void EditorEdits::nudgeStart(const int direction)
{
    // From 3.0, a direction of -1 asks for 2.8.
    if (const std::optional<Captions::Line> selected = editor_.selectedLine())
        setStart(selected->start + direction * nudgeStep);
}

void EditorEdits::nudgeEnd(const int direction)
{
    if (const std::optional<Captions::Line> selected = editor_.selectedLine())
        setEnd(selected->end + direction * nudgeStep);
}

void EditorEdits::commitDrag(const int index, const QString& action, const double start, const double end)
{
    if (index < 0 || std::size_t(index) >= editor_.document().lines().size())
        return;
    const double shortest = Captions::shortestCaption;
    // Leaves room for the shortest caption before the end of the video. With a duration of 10, a
    // drag to 12 and 14 starts the shortest length before 10 and ends at 10.
    const double from = std::min(atLeastZero(start), std::max(0.0, editor_.duration() - shortest));
    const double to = std::min(std::max(end, from + shortest), std::max(editor_.duration(), from + shortest));
    const Captions::Line& line = editor_.document().lines()[std::size_t(index)];
    const Segment caption = line.seg;
    // The edge the drag left where it was keeps its time, also the start of a
    // caption that begins before the video and is shown from 0.
    const bool startKept = start == line.start;
    const double hold = editor_.document().hold();
    editor_.document().apply(action, [&](Captions& document) {
        document.setTimes(caption, startKept ? caption.start : from + document.offset, to + document.offset, hold);
    });
    // Selects by time rather than by index, so it doesn't rely on the caption keeping its place
    // among the lines.
    editor_.selectAt(from);
}

void EditorEdits::shiftTimes(const ShiftScope scope, const double amount)
{
    const double hold = editor_.document().hold();
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    if (scope == ShiftScope::selected && selected) {
        const Segment caption = selected->seg;
        const double end = selected->end;
        editor_.document().apply(QStringLiteral("Shift Times"), [&](Captions& document) {
            // The segment's start is already a document time, but the line's end is a display
            // time, so only the end gets the offset. With an offset of 5 and an amount of 1, a
            // shown end of 8 becomes 14.
            document.setTimes(caption, caption.start + amount, end + document.offset + amount, hold);
        });
        return;
    }
    const int first = scope == ShiftScope::all ? 0 : editor_.selection().value_or(0);
    editor_.document().apply(QStringLiteral("Shift Times"),
          [&](Captions& document) { document.shiftTimes(first, 0, true, amount, hold); });
}
