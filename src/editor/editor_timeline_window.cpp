/*
 * Holds the start and width, in seconds, of the stretch of video on the timeline. The two setters
 * store what they are given; pageView and zoomToSelection do the clamping, so that the window
 * neither starts before 0 nor runs past the end of a video longer than it.
 */
#include "editor/editor_timeline_window.h"

#include "editor/editor_model.h"
#include "platform/published.h"

#include <algorithm>

namespace {

// Zooming onto a caption shows it this many times over plus a second, in a
// window never narrower than the smallest span.
constexpr double zoomFactor = 1.6;
constexpr double zoomMargin = 1;
constexpr double smallestZoomSpan = 3;

}  // namespace

EditorTimelineWindow::EditorTimelineWindow(const EditorModel& editor) : editor_(editor) {}

void EditorTimelineWindow::setViewStart(const double start)
{
    assignPublished(*this, viewStart_, start, &EditorTimelineWindow::viewStartChanged);
}

void EditorTimelineWindow::setSpan(const double span)
{
    assignPublished(*this, span_, span, &EditorTimelineWindow::spanChanged);
}

void EditorTimelineWindow::pageView(const int direction)
{
    const double duration = editor_.duration();
    // With 100 s of video and a 30 s span, a page forward from 65 stops at 70, not 75.
    setViewStart(std::min(std::max(0.0, duration - span_), std::max(0.0, viewStart_ + direction * span_ / 3)));
}

void EditorTimelineWindow::zoomToSelection()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line)
        return;
    const double duration = editor_.duration();
    const double length = line->end - line->start;
    // A caption from 10 to 12 s gets a span of 4.2 s starting at 8.9.
    const double span =
        std::min(std::max(zoomFactor * length + zoomMargin, smallestZoomSpan), std::max(duration, smallestZoomSpan));
    setSpan(span);
    setViewStart(std::min(std::max(0.0, line->start - (span - length) / 2), std::max(0.0, duration - span)));
}
