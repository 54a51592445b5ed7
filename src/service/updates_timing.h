#pragma once

#include <algorithm>
#include <chrono>

// How often the update checker asks and how long its requests may stall;
// tests scale them all down.
struct UpdatesTiming {
    using Duration = std::chrono::milliseconds;

    Duration checkInterval{std::chrono::hours(6)};
    Duration checkTimeout{15'000};
    Duration downloadTimeout{60'000};

    // Every wait multiplied by the factor; none reaches zero, which would
    // mean no time-out and a timer that never waits.
    UpdatesTiming scaled(double factor) const
    {
        const auto scale = [factor](Duration d) {
            return std::max(Duration(1), std::chrono::duration_cast<Duration>(d * factor));
        };
        return {scale(checkInterval), scale(checkTimeout), scale(downloadTimeout)};
    }
};
