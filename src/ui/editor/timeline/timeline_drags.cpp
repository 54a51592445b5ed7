/*
 * Works purely in seconds and keeps no state: a caller passes the times a drag began with and the
 * movement since, and gets the times to show. As each drag result comes from those first times and
 * not from the previous result, a drag stopped at a limit picks up correctly when the pointer
 * comes back.
 */
#include "ui/editor/timeline/timeline_drags.h"

#include "captions/captions.h"

#include <algorithm>
#include <cmath>

namespace TimelineDrags {

namespace {

// The end grip shows the frame this far before the caption's end.
constexpr double beforeEnd = 0.04;
// Starts closer than this to a run's first are one run.
constexpr double sameTime = 0.01;

}  // namespace

std::pair<double, double> blockTimes(const Part part, const double start, const double end, const double dt,
                                     const double duration)
{
    switch (part) {
    case Part::start:
        return {std::max(0.0, std::min(start + dt, end - Captions::shortestCaption)), end};
    case Part::end:
        return {start, std::min(std::max(end + dt, start + Captions::shortestCaption), duration)};
    case Part::body: {
        // One shift for both ends keeps the length. With 2–5 s in a 6 s video, dt = 3 is cut to 1
        // and gives 3–6, and dt = -4 is cut to -2 and gives 0–3.
        const double d = std::min(std::max(duration - end, 0.0), std::max(dt, -start));
        return {start + d, end + d};
    }
    }
    return {start, end};
}

double dragPlayhead(const Part part, const double start, const double end)
{
    return part == Part::end ? std::max(start, end - beforeEnd) : start;
}

double markTime(const double base, const double dt, const double first, const double latest)
{
    return std::min(std::max(base + dt, first), latest);
}

std::vector<UnitStart> unitStarts(std::vector<double> starts, const double end, const std::optional<MarkDrag> drag)
{
    const int count = int(starts.size());
    const bool dragged = drag && drag->unit >= 0 && drag->unit < count;
    if (dragged) {
        for (int i = 0; i < count; ++i) {
            double& start = starts[std::size_t(i)];
            // Dragging unit 1 of {1, 2, 3, 4} to 3.5 gives {1, 3.5, 3.5, 4}: the order of the
            // starts survives.
            start = i < drag->unit ? std::min(start, drag->time) : i > drag->unit ? std::max(start, drag->time)
                                                                                   : drag->time;
        }
    }
    std::vector<UnitStart> drawn(starts.size());
    for (int c = 0; c < count;) {
        const double first = starts[std::size_t(c)];
        int after = c + 1;
        while (after < count && std::abs(starts[std::size_t(after)] - first) < sameTime)
            ++after;
        const int run = after - c;
        const double next = after < count ? starts[std::size_t(after)] : end;
        // The run of two at 3.5 with the next start at 4 is drawn at 3.5 and 3.75.
        for (int m = 0; m < run; ++m)
            drawn[std::size_t(c + m)] = run >= 2 ? UnitStart{first + m * (next - first) / run, true}
                                                 : UnitStart{first, false};
        c = after;
    }
    // The spreading may have moved the dragged mark within its run, so it is put back under the
    // pointer.
    if (dragged)
        drawn[std::size_t(drag->unit)].time = drag->time;
    return drawn;
}

}  // namespace TimelineDrags
