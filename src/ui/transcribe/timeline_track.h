#pragma once

#include <QRectF>

#include <optional>

// The part chooser's track: the video's length across the row's width, with
// the chosen part, the run's progress and the playhead on it. Pure, so that
// painting and scrubbing share it.
struct TimelineTrack {
    double duration;  // D: never below 0.001, so nothing divides by 0
    double width;     // W, in points
    double trimStart;
    double trimEnd;  // E: the part's end, the duration when it runs to the end

    TimelineTrack(std::optional<double> videoDuration, double width, double trimStart,
                  std::optional<double> trimEnd);

    double x(double time) const;
    // The chosen part's left edge and width: never narrower than 4 points.
    std::pair<double, double> chosenPart() const;
    // The progress's left edge and width: never negative.
    std::pair<double, double> progress(double playhead) const;
    double knobLeft(double playhead) const;
    // The time under a pointer at x; the row divides by at least 1 point.
    double scrubTime(double x) const;
};
