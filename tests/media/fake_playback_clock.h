#pragma once

#include "media/playback_clock.h"

#include <algorithm>
#include <functional>

// A clock whose waits pass at once: time moves only when the player waits.
// `onWait` runs after each wait with the new time, so a test can pause or
// cancel the player at a chosen moment; `lateBy` makes a wait for a deadline
// end that much after it, as a busy machine's waits do.
class FakePlaybackClock final : public PlaybackClock {
public:
    double now() const override { return now_; }
    bool waitUntil(double deadline) override
    {
        now_ = std::max(now_, deadline + (lateBy ? lateBy(deadline) : 0));
        if (onWait)
            onWait(now_);
        return false;
    }
    void wake() override {}

    std::function<void(double now)> onWait;
    std::function<double(double deadline)> lateBy;

private:
    double now_ = 1000;
};
