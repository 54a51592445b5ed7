#include "ui/editor/timeline/timeline_window.h"

#include <algorithm>
#include <cmath>

namespace TimelineWindow {

namespace {

// A zoom never shows less than this, nor more than the video or this.
constexpr double narrowestSpan = 2;
constexpr double widestShortSpan = 10;
// The playhead pages the window once it passes this share of it, and comes
// back this far from the left edge.
constexpr double followLimit = 0.92;
constexpr double followLead = 0.1;
// A selected caption is shown this share of the window from the left edge.
constexpr double revealLead = 0.2;
// A new video shows this many seconds, or all of it when shorter.
constexpr double resetLeast = 5;
constexpr double resetMost = 30;
constexpr double wheelStep = 1.1;

}  // namespace

double clampStart(const double start, const double span, const double duration)
{
    if (std::isnan(start))
        return 0;
    return std::min(std::max(0.0, start), std::max(0.0, duration - span));
}

Window scrolled(const Window window, const double duration, const double playhead, const double dx, const double dy,
                const std::optional<double> factor, const double width)
{
    if (!factor) {
        const double d = std::abs(dy) < std::abs(dx) ? dx : dy;
        return {clampStart(window.viewStart - d * window.span / width, window.span, duration), window.span};
    }
    const bool playheadShown = window.viewStart <= playhead && playhead <= window.viewStart + window.span;
    const double anchor = playheadShown ? playhead : window.viewStart + window.span * 0.5;
    const double fraction = (anchor - window.viewStart) / window.span;
    const double span = std::min(std::max(window.span * *factor, narrowestSpan), std::max(duration, widestShortSpan));
    return {clampStart(anchor - fraction * span, span, duration), span};
}

std::optional<double> followed(const Window window, const double duration, const double playhead)
{
    if (window.viewStart > playhead || playhead > window.viewStart + followLimit * window.span)
        return clampStart(playhead - followLead * window.span, window.span, duration);
    return std::nullopt;
}

std::optional<double> revealed(const Window window, const double duration, const double start, const double end)
{
    if (window.viewStart > start || end > window.viewStart + window.span)
        return clampStart(start - revealLead * window.span, window.span, duration);
    return std::nullopt;
}

Window reset(const double duration)
{
    return {0, std::clamp(duration, resetLeast, resetMost)};
}

std::optional<double> pinchFactor(const double magnification)
{
    const double factor = 1 / (magnification + 1);
    if (!std::isfinite(factor) || factor <= 0)
        return std::nullopt;
    return factor;
}

double wheelZoomFactor(const double dy)
{
    return dy > 0 ? 1 / wheelStep : wheelStep;
}

}  // namespace TimelineWindow
