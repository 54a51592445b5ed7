#pragma once

#include <chrono>
#include <functional>

// Every wait of the recognition link. Tests scale them down.
struct RecognitionLinkTiming {
    using Duration = std::chrono::milliseconds;

    Duration handshakeTimeout{15'000};
    Duration keepAliveTick{15'000};
    Duration activePingAge{14'000};   // a link that is transcribing pings at every tick
    Duration idlePingAge{59'000};     // an idle one at every fourth
    Duration pongTimeout{10'000};
    Duration firstRetry{1'000};       // reconnection back-off: doubles up to the longest
    Duration longestRetry{15'000};
    Duration closingGrace{3'000};     // a cancelled connection's closing handshake, at most
    Duration finishSettle{300};       // after finishing, for the close to go out

    // Told every reconnection wait as it is set, on the link's queue, so that
    // the back-off can be checked without measuring time.
    std::function<void(Duration)> onRetryWait;

    // Every wait multiplied by the factor.
    RecognitionLinkTiming scaled(double factor) const
    {
        const auto scale = [factor](Duration d) {
            return std::chrono::duration_cast<Duration>(d * factor);
        };
        return {scale(handshakeTimeout), scale(keepAliveTick), scale(activePingAge),
                scale(idlePingAge),      scale(pongTimeout),   scale(firstRetry),
                scale(longestRetry),     scale(closingGrace),  scale(finishSettle),
                onRetryWait};
    }
};
