/*
 * Measures time and waits on the steady clock, so a change to the system's date or time doesn't
 * move a deadline.
 */
#include "media/playback_clock.h"

#include <chrono>

namespace {

using Seconds = std::chrono::duration<double>;

}  // namespace

double SteadyPlaybackClock::now() const
{
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SteadyPlaybackClock::waitUntil(double deadline)
{
    const auto until = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(deadline)));
    std::unique_lock lock(lock_);
    const bool woken = woken_.wait_until(lock, until, [this] { return wakePending_; });
    // Uses up the wake while the lock is held: several wakes before a wait end just that one wait.
    wakePending_ = false;
    return woken;
}

void SteadyPlaybackClock::wake()
{
    {
        const std::lock_guard lock(lock_);
        wakePending_ = true;
    }
    woken_.notify_all();
}
