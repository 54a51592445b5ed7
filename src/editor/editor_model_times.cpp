#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

namespace {

// A caption in the editor lasts at least this long.
constexpr double shortestCaption = 0.3;

// Not a number counts as 0.
double atLeastZero(const double time)
{
    return std::isnan(time) ? 0 : std::max(time, 0.0);
}

}  // namespace

void EditorModel::editSelected(const QString& action, const ChangeRule& rule, const Captions::Line& line)
{
    document_.apply(action, [&](Captions& document) { rule(document, line.seg); });
}

void EditorModel::changeStartEdit(Captions& document, const Segment& caption, const double start, const double hold)
{
    const double end = document.segmentEnd(caption, hold);
    // A caption that begins before the video is shown from 0 already: a start
    // at or before 0 keeps its time rather than moving it later.
    if (atLeastZero(start) == 0 && caption.start <= document.offset)
        return;
    const double from = std::min(atLeastZero(start) + document.offset, end - shortestCaption);
    document.setTimes(caption, from, end, hold);
}

void EditorModel::changeEndEdit(Captions& document, const Segment& caption, const double end, const double duration,
                                const double hold)
{
    const double latest = duration <= shortestCaption ? shortestCaption : duration;
    const double to = std::max(std::min(end, latest) + document.offset, caption.start + shortestCaption);
    document.setTimes(caption, caption.start, to, hold);
}

void EditorModel::setEnd(const double end)
{
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected)
        return;
    const double duration = duration_;
    const double hold = document_.hold();
    editSelected(
        QStringLiteral("Change End"),
        [&](Captions& document, const Segment& caption) { changeEndEdit(document, caption, end, duration, hold); },
        *selected);
}

void EditorModel::commitDrag(const int index, const QString& action, const double start, const double end)
{
    if (index < 0 || std::size_t(index) >= document_.lines().size())
        return;
    const double from = std::min(atLeastZero(start), std::max(0.0, duration_ - shortestCaption));
    const double to = std::min(std::max(end, from + shortestCaption), std::max(duration_, from + shortestCaption));
    const Captions::Line& line = document_.lines()[std::size_t(index)];
    const Segment caption = line.seg;
    // The edge the drag left where it was keeps its time, also the start of a
    // caption that begins before the video and is shown from 0.
    const bool startKept = start == line.start;
    const double hold = document_.hold();
    document_.apply(action, [&](Captions& document) {
        document.setTimes(caption, startKept ? caption.start : from + document.offset, to + document.offset, hold);
    });
    selectAt(from);
}

void EditorModel::shiftTimes(const ShiftScope scope, const double amount)
{
    const double hold = document_.hold();
    const std::optional<Captions::Line> selected = selectedLine();
    if (scope == ShiftScope::selected && selected) {
        const Segment caption = selected->seg;
        const double end = selected->end;
        document_.apply(QStringLiteral("Shift Times"), [&](Captions& document) {
            document.setTimes(caption, caption.start + amount, end + document.offset + amount, hold);
        });
        return;
    }
    const int first = scope == ShiftScope::all ? 0 : selection_.value_or(0);
    document_.apply(QStringLiteral("Shift Times"),
          [&](Captions& document) { document.shiftTimes(first, 0, true, amount, hold); });
}
