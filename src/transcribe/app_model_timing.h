#pragma once

#include <chrono>

// The transcription model's delays; tests scale them down. Seconds are
// counted on the run's playback clock.
struct AppModelTiming {
    // After the video ends, the last text is awaited until it has not changed
    // for `finalTextQuiet`, looking every `finalTextPoll`, for at most
    // `finalTextLimit`.
    double finalTextPoll = 0.25;
    double finalTextQuiet = 2.0;
    double finalTextLimit = 12.0;
    // The shortest time between two preview pictures of a run.
    double previewInterval = 0.05;
    // How often a run checks the account and its minutes.
    std::chrono::milliseconds usageInterval{300'000};
    // The wait before an engine that ended unexpectedly is started again.
    std::chrono::milliseconds restartDelay{1'000};
};
