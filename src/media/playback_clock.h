#pragma once

#include <condition_variable>
#include <mutex>

// The time a player paces pictures by, and its way of waiting. Tests give the
// player a clock of their own so that pacing, pauses and recovery run without
// real waiting.
class PlaybackClock {
public:
    virtual ~PlaybackClock() = default;
    // Seconds on a clock that never goes back.
    virtual double now() const = 0;
    // Returns at `deadline`, or earlier once wake() is called: true when a
    // wake ended the wait. A wake() that comes while nobody waits makes the
    // next wait return at once, so a cancel can't slip in between a check
    // and the wait.
    virtual bool waitUntil(double deadline) = 0;
    virtual void wake() = 0;
};

class SteadyPlaybackClock final : public PlaybackClock {
public:
    double now() const override;
    bool waitUntil(double deadline) override;
    void wake() override;

private:
    std::mutex lock_;
    std::condition_variable woken_;
    bool wakePending_ = false;
};
