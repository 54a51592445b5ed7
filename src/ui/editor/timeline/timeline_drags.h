#pragma once

#include <optional>
#include <utility>
#include <vector>

// The times the timeline's drags and word marks show, worked out from the
// drag's movement: a caption's grips and body, a mark between word units,
// and the unit starts of the selected caption with coinciding ones spread.
namespace TimelineDrags {

// What a drag on a caption block moves: its left grip, its right grip or
// the whole caption.
enum class Part { start, end, body };

// The caption's live start and end while a drag of `part` has moved it by
// `dt` seconds from `start`–`end`: never shorter than the shortest caption,
// never before 0 and never after the video's end.
std::pair<double, double> blockTimes(Part part, double start, double end, double dt, double duration);
// Where the playhead stands while `part` is dragged: at the new start, or
// just before the new end (not before the start) for the end grip.
double dragPlayhead(Part part, double start, double end);

// A word mark's live time, moved by `dt` from `base`: not before the
// caption's start `first`, not after `latest` (the latter wins).
double markTime(double base, double dt, double first, double latest);

// One unit start as the word layer draws it.
struct UnitStart {
    double time = 0;
    bool spread = false;

    friend bool operator==(const UnitStart&, const UnitStart&) = default;
};

// A mark being dragged: unit `unit` starts at `time`.
struct MarkDrag {
    int unit = 0;
    double time = 0;
};

// The unit starts of a caption ending at `end` as drawn: pushed along by a
// mark drag, and runs of starts within 0.01 s of a run's first spread
// evenly towards the next start (or `end`).
std::vector<UnitStart> unitStarts(std::vector<double> starts, double end, std::optional<MarkDrag> drag);

}  // namespace TimelineDrags
