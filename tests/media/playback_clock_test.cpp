// The real clock's waits end early when woken, also when the wake comes first.

#include "media/playback_clock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// No test runs this long: a wait this long that returns was woken.
constexpr double anHour = 3600;

TEST(SteadyPlaybackClockTest, WakeBeforeTheWaitEndsItAtOnce)
{
    SteadyPlaybackClock clock;
    clock.wake();
    EXPECT_TRUE(clock.waitUntil(clock.now() + anHour));
}

TEST(SteadyPlaybackClockTest, WakeFromAnotherThreadEndsTheWait)
{
    SteadyPlaybackClock clock;
    std::promise<void> aboutToWait;
    bool woken = false;
    std::thread waiting([&] {
        aboutToWait.set_value();
        woken = clock.waitUntil(clock.now() + anHour);
    });
    aboutToWait.get_future().wait();
    clock.wake();
    waiting.join();
    EXPECT_TRUE(woken);
}

TEST(SteadyPlaybackClockTest, AWakeEndsOneWaitOnly)
{
    SteadyPlaybackClock clock;
    clock.wake();
    EXPECT_TRUE(clock.waitUntil(clock.now()));
    // Otherwise every later wait would return at once and pacing would spin.
    EXPECT_FALSE(clock.waitUntil(clock.now()));
}

}  // namespace
