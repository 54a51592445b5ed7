#pragma once

#include "transcribe/recognition_link_timing.h"

#include <chrono>

// Every wait of the sign engine host and of the links it makes. Tests scale
// them down.
struct SignEngineTiming {
    using Duration = std::chrono::milliseconds;

    Duration linkCloseDelay{3'000};  // after a stop: time for the end command to reach the service
    Duration terminateDelay{6'000};  // after a stop: an engine still running then is ended
    Duration finishWait{800};        // a stop that waits, as at quitting: for the link's end
    Duration answerWait{1'000};      // "end" waits this long at most for the answers to frames written
    RecognitionLinkTiming link;

    SignEngineTiming scaled(double factor) const
    {
        const auto scale = [factor](Duration d) { return std::chrono::duration_cast<Duration>(d * factor); };
        return {scale(linkCloseDelay), scale(terminateDelay), scale(finishWait), scale(answerWait),
                link.scaled(factor)};
    }
};
