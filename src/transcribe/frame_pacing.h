#pragma once

// Lets at most 15 frames a second through to the sign engine, on average,
// whatever the video's frame rate. The mark for the next frame never lags
// the clock by more than one interval, so after a pause frames pass at
// their arrival rate until the mark has caught up: at 30 frames a second the
// first five pass, then every second one.
class FramePacing {
public:
    static constexpr double framesPerSecond = 15.0;
    static constexpr double interval = 1.0 / framesPerSecond;
    // A frame this early still passes, so that jitter in the arrival times
    // of a 15-frame video doesn't drop every other frame.
    static constexpr double earliness = 0.015;

    // Whether a frame arriving at `now` (seconds) passes; a passing frame
    // moves the mark on.
    bool admit(double now);
    // The next frame passes whenever it comes.
    void reset() { nextDue_ = 0; }

private:
    double nextDue_ = 0;
};
