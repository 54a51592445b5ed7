#include "transcribe/frame_pacing.h"

#include <gtest/gtest.h>

namespace {

// Which of the frames arriving at the given times pass.
std::vector<bool> admitted(FramePacing& pacing, const std::vector<double>& times)
{
    std::vector<bool> passed;
    for (const double time : times)
        passed.push_back(pacing.admit(time));
    return passed;
}

std::vector<double> every(double interval, int count, double start = 1000)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(start + i * interval);
    return times;
}

TEST(FramePacing, ThirtyFramesASecondPassFiveThenEverySecond)
{
    FramePacing pacing;
    EXPECT_EQ(admitted(pacing, every(1.0 / 30, 13)),
              (std::vector<bool>{true, true, true, true, true, false, true, false, true, false, true, false, true}));
}

TEST(FramePacing, FifteenFramesASecondAllPass)
{
    FramePacing pacing;
    const std::vector<bool> passed = admitted(pacing, every(1.0 / 15, 60));
    EXPECT_EQ(std::count(passed.begin(), passed.end(), true), 60);
}

TEST(FramePacing, SixtyFramesASecondAverageFifteen)
{
    FramePacing pacing;
    const std::vector<bool> passed = admitted(pacing, every(1.0 / 60, 600));
    // Ten seconds: 150 frames at the pace, and the few of the start.
    EXPECT_NEAR(std::count(passed.begin(), passed.end(), true), 152, 2);
}

// Frames arriving all at once run the mark ahead of the clock: after three
// at 1000 s the next is due at 1000 + 1/15 s.
FramePacing pacingDueAt1000AndAFifteenth()
{
    FramePacing pacing;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pacing.admit(1000));
    EXPECT_FALSE(pacing.admit(1000));
    return pacing;
}

TEST(FramePacing, AFrameAHundredthEarlyPassesTwoHundredthsDoesNot)
{
    for (const auto& [early, passes] : {std::pair(0.01, true), std::pair(0.02, false)}) {
        FramePacing pacing = pacingDueAt1000AndAFifteenth();
        EXPECT_EQ(pacing.admit(1000 + FramePacing::interval - early), passes) << early;
    }
}

TEST(FramePacing, ResetLetsTheNextFrameThrough)
{
    FramePacing pacing = pacingDueAt1000AndAFifteenth();
    pacing.reset();
    EXPECT_TRUE(pacing.admit(1000));
}

}  // namespace
