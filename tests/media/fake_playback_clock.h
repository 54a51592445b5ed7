#pragma once

#include "media/playback_clock.h"

#include <algorithm>
#include <functional>

// A clock whose waits pass at once: time moves only when the player waits.
// `onWait` runs after each wait with the new time, so a test can pause or
// cancel the player at a chosen moment.
class FakePlaybackClock final : public PlaybackClock {
public:
    double now() const override { return now_; }
    bool waitUntil(double deadline) override
    {
        now_ = std::max(now_, deadline);
        if (onWait)
            onWait(now_);
        return false;
    }
    void wake() override {}

    std::function<void(double now)> onWait;

private:
    double now_ = 1000;
};
