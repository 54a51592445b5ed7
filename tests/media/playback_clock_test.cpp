// The real clock's waits end early when woken, also when the wake comes first.

#include "media/playback_clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr double anHour = 3600;

TEST(SteadyPlaybackClockTest, WakeBeforeTheWaitEndsItAtOnce)
{
    SteadyPlaybackClock clock;
    clock.wake();
    clock.waitUntil(clock.now() + anHour);
    SUCCEED();
}

TEST(SteadyPlaybackClockTest, WakeFromAnotherThreadEndsTheWait)
{
    SteadyPlaybackClock clock;
    std::thread waiting([&] { clock.waitUntil(clock.now() + anHour); });
    clock.wake();
    waiting.join();
    SUCCEED();
}

}  // namespace
