#pragma once

#include <optional>

// The timeline's window of time (its start and how many seconds it shows)
// and every rule that moves it: the clamp that keeps it inside the video,
// panning and zooming, following the playhead, coming to the selected
// caption and starting afresh for a video of another length. Pure functions:
// the timeline reads the model's window, asks these and writes the answer.
namespace TimelineWindow {

struct Window {
    double viewStart = 0;
    double span = 30;

    friend bool operator==(const Window&, const Window&) = default;
};

// A start between 0 and the last start that still ends at the video's end;
// a start that is not a number becomes 0.
double clampStart(double start, double span, double duration);

// A scroll of `dx`, `dy` points over lanes `width` points wide pans along
// the larger axis (the vertical one on a tie); with a `factor` it zooms
// instead, keeping the playhead (or the window's middle when the playhead is
// outside) in place on screen.
Window scrolled(Window window, double duration, double playhead, double dx, double dy, std::optional<double> factor,
                double width);

// Where the window starts after the playhead moved; none to leave it.
std::optional<double> followed(Window window, double duration, double playhead);
// Where the window starts after a caption from `start` to `end` was
// selected; none to leave it.
std::optional<double> revealed(Window window, double duration, double start, double end);
// The window for a video of that length.
Window reset(double duration);

// The zoom factor of a pinch whose magnification is `magnification`; none
// when the pinch can't be read as one (a factor that is not a finite number
// above 0 would make the span nonsense).
std::optional<double> pinchFactor(double magnification);
// The zoom factor of a Ctrl+scroll: narrower for a positive vertical delta.
double wheelZoomFactor(double dy);

}  // namespace TimelineWindow
