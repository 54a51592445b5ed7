#pragma once

#include <chrono>

// The editor's playback delays; tests scale them down.
struct EditorPlaybackTiming {
    // The least time, on the playback clock, between two pictures a play
    // hands to the screen.
    double frameInterval = 0.03;
    // After a seek: the wait before the quick picture, and the further wait
    // before the exact frame when the quick one was not close enough.
    std::chrono::milliseconds quickPictureDelay{15};
    std::chrono::milliseconds exactFrameDelay{250};
};
