/*
 * Maps seconds to points on one linear scale, which chosenPart(), progress() and knobLeft() use
 * through x() and scrubTime() inverts.
 */
#include "ui/transcribe/timeline_track.h"

#include <algorithm>

// trimEnd falls back to the member duration, so duration must stay declared before it.
TimelineTrack::TimelineTrack(std::optional<double> videoDuration, double width, double trimStart,
                             std::optional<double> trimEnd)
    : duration(std::max(0.001, videoDuration.value_or(1)))
    , width(width)
    , trimStart(trimStart)
    , trimEnd(trimEnd.value_or(duration))
{
}

double TimelineTrack::x(double time) const
{
    return time / duration * width;
}

std::pair<double, double> TimelineTrack::chosenPart() const
{
    // Over 100 seconds and 300 points, a part from 50 to 51 is 3 points wide and is drawn as 4.
    return {x(trimStart), std::max(4.0, x(trimEnd) - x(trimStart))};
}

std::pair<double, double> TimelineTrack::progress(double playhead) const
{
    return {x(trimStart), std::max(0.0, x(std::min(trimEnd, playhead)) - x(trimStart))};
}

double TimelineTrack::knobLeft(double playhead) const
{
    return x(playhead) - 8;
}

double TimelineTrack::scrubTime(double pointer) const
{
    return pointer / std::max(1.0, width) * duration;
}
