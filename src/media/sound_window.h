#pragma once

// The part of a sound track that goes into an export: the file times
// [from, to) of the track, moved back by `shift` (the video's start), so
// that sound stays in step with the picture.
struct SoundWindow {
    double from = 0;
    double to = 0;
    double shift = 0;
};
