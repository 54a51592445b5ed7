// The player's pacing, pausing, cancelling and recovery, against a scripted
// frame source and a clock whose waits pass at once.

#include "fake_frame_source.h"
#include "fake_playback_clock.h"

#include "media/video_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One picture as the player handed it out. Tests on order and range read time, tests on pacing
// read at. The latter counts from the fixture's begin, so a second play in one test doesn't start
// at 0 unless its own start is subtracted.
struct Delivery {
    double time;  // media time
    double at;    // clock time after the play began
};

class PacingTest : public testing::Test {
protected:
    // Shared by the player and the test, so both read the same time. It must be declared before
    // player and begin, which are initialised from it in declaration order.
    std::shared_ptr<FakePlaybackClock> clock = std::make_shared<FakePlaybackClock>();
    VideoPlayer player{clock};
    const double begin = clock->now();
    std::vector<Delivery> deliveries;

    // Appends to deliveries without clearing them, so a test that plays more than once has to
    // clear them itself.
    bool play(FrameSource& source, double start, std::optional<double> end = std::nullopt, double rate = 1)
    {
        return player.play(source, start, end, rate,
                           [&](const QImage&, double t) { deliveries.push_back({t, clock->now() - begin}); });
    }

    std::vector<double> deliveredTimes() const
    {
        std::vector<double> times;
        for (const Delivery& d : deliveries)
            times.push_back(d.time);
        return times;
    }
};

TEST_F(PacingTest, RatesOfFiveHundredthsOrLessOrNotANumberPlayInRealTime)
{
    // The limit itself, 0.05, still counts as too slow, while 0.06 is obeyed and stretches each
    // 0.04 s gap to about 0.67 s. NaN makes a comparison such as rate <= 0.05 false, so it would
    // slip past a check written that way round.
    const struct {
        double rate;
        double gap;  // between pictures 0.04 s apart in the video
    } cases[] = {
        {0, 0.04}, {-1, 0.04}, {0.05, 0.04}, {std::numeric_limits<double>::quiet_NaN(), 0.04},
        {0.06, 0.04 / 0.06}, {1, 0.04}, {2, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        deliveries.clear();
        FakeFrameSource source = evenFrames(25, 1);
        // The clock runs on from one case to the next, so each case notes where its own play
        // begins.
        const double playBegin = clock->now() - begin;
        EXPECT_TRUE(play(source, 0, std::nullopt, c.rate));
        // Both ends count: 25 pictures a second over one second, plus the one at 1 s. A fatal
        // check, because front() below needs a picture.
        ASSERT_EQ(deliveries.size(), 26u);
        EXPECT_NEAR(deliveries.front().at, playBegin, 1e-9);  // the first picture is due at once
        for (std::size_t i = 1; i < deliveries.size(); ++i)
            EXPECT_NEAR(deliveries[i].at - deliveries[i - 1].at, c.gap, 1e-6);
    }
}

TEST_F(PacingTest, StartKeepsPicturesAMillisecondEarly)
{
    // With a start of 2.0, the picture at 1.998 is 2 ms early and is dropped, while 1.9995 is only
    // half a millisecond early and is kept.
    FakeFrameSource source({0, 1.0, 1.9, 1.998, 1.9995, 2.04, 2.08}, {0, 1.0});
    EXPECT_TRUE(play(source, 2.0));
    EXPECT_EQ(deliveredTimes(), (std::vector<double>{1.9995, 2.04, 2.08}));
    // The tolerance applies to the pictures alone; the source is still asked for exactly 2.0.
    EXPECT_EQ(source.starts, std::vector<double>{2.0});
}

TEST_F(PacingTest, NegativeStartPlaysFromTheBeginning)
{
    FakeFrameSource source = evenFrames(10, 1);
    EXPECT_TRUE(play(source, -3));
    EXPECT_EQ(deliveries.size(), 11u);
    EXPECT_EQ(deliveries.front().time, 0);
}

TEST_F(PacingTest, EndStopsReadingBeforeItsTime)
{
    FakeFrameSource source = evenFrames(10, 2);
    int startedCalls = 0;
    player.onStarted = [&] { ++startedCalls; };
    EXPECT_TRUE(play(source, 0.5, 1.0));
    // The range is half open: the picture at 0.5 belongs to it, the one at 1.0 doesn't. The times
    // are compared exactly, so the source's times must be the very doubles written here; adding up
    // 0.1 repeatedly would miss 0.8.
    EXPECT_EQ(deliveredTimes(), (std::vector<double>{0.5, 0.6, 0.7, 0.8, 0.9}));
    EXPECT_EQ(startedCalls, 1);
}

TEST_F(PacingTest, CancelWhilePausedEndsWithinAPoll)
{
    FakeFrameSource source = evenFrames(10, 2);
    player.setPaused(true);
    double cancelledAt = 0;
    // The hook runs inside the player's own waits, so it can cancel at a known clock time without
    // a second thread. The check on cancelledAt keeps the first such time if the hook is called
    // again.
    clock->onWait = [&](double now) {
        if (now - begin >= 3 && cancelledAt == 0) {
            cancelledAt = now;
            player.setCancelled(true);
        }
    };
    EXPECT_FALSE(play(source, 0));
    EXPECT_TRUE(deliveries.empty());
    EXPECT_LE(clock->now() - cancelledAt, VideoPlayer::pausePoll + 1e-9);
}

TEST_F(PacingTest, PauseHoldsTheNextPictureAndKeepsItsGapAfterwards)
{
    FakeFrameSource source({0, 1, 2}, {0});
    double resumedAt = 0;
    clock->onWait = [&](double now) {
        const double elapsed = now - begin;
        // The pause falls after the first picture and before the second has been handed out. The
        // hook sees only the times at which waits call it, hence a window up to 1.5 s instead of
        // an exact moment.
        if (elapsed >= 1 && elapsed < 1.5 && !player.paused() && resumedAt == 0)
            player.setPaused(true);  // while the picture at 1 s waits for its time
        else if (elapsed >= 3 && player.paused()) {
            player.setPaused(false);
            resumedAt = elapsed;
        }
    };
    EXPECT_TRUE(play(source, 0));
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_NEAR(deliveries[1].at, 1, 1e-9);  // already waiting: handed out on time
    EXPECT_GE(resumedAt, 3);
    // With a resume at 3 s the last picture is due at 4 s. Going by the original schedule it would
    // have been due at 2 s and so would come out at once.
    EXPECT_NEAR(deliveries[2].at, resumedAt + 1, 1e-9);  // its gap after the pause, not at once
}

TEST_F(PacingTest, CancelAfterTheLastPictureGivesFalse)
{
    FakeFrameSource source = evenFrames(10, 1);
    // Calls the player directly because the callback itself has to cancel. All pictures have been
    // handed out by then, yet a cancel still decides the result.
    const bool played = player.play(source, 0, std::nullopt, 1, [&](const QImage&, double t) {
        if (t == 1.0)
            player.setCancelled(true);
    });
    EXPECT_FALSE(played);
}

TEST_F(PacingTest, RecoveryResumesAfterTheLastPictureOnce)
{
    FakeFrameSource source = evenFrames(10, 20);
    // The first reading gives pictures up to 12.4 and fails on the one at 12.5; the second reading
    // has no failures.
    source.failsAt = [](int attempt, double t) { return attempt == 1 && t > 12.4; };
    std::vector<std::pair<double, QString>> resumes;
    double failedAt = 0;
    player.onResume = [&](double t, const QString& text) {
        resumes.emplace_back(t, text);
        // Taken inside the callback, so the delay checked at the end is counted from the report of
        // the failure, which comes before the wait.
        failedAt = clock->now() - begin;
    };

    EXPECT_TRUE(play(source, 0));
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0].first, 12.4);
    EXPECT_EQ(resumes[0].second, QStringLiteral("decoder hiccup"));
    EXPECT_EQ(source.starts, (std::vector<double>{0, 12.4}));
    // Every picture once, in order, the one after 12.4 s handed out at once
    // after the half-second wait.
    ASSERT_EQ(deliveries.size(), 201u);
    // The second reading starts at 12.4, a picture already shown. Strictly rising times prove that
    // it isn't handed out twice.
    for (std::size_t i = 1; i < deliveries.size(); ++i)
        EXPECT_GT(deliveries[i].time, deliveries[i - 1].time);
    const auto next = std::find_if(deliveries.begin(), deliveries.end(), [](const Delivery& d) { return d.time > 12.4; });
    EXPECT_EQ(next->time, 12.5);
    EXPECT_NEAR(next->at, failedAt + VideoPlayer::resumeDelay, 1e-9);
}

TEST_F(PacingTest, ThreeFailuresWithoutProgressEndPlayback)
{
    FakeFrameSource source = evenFrames(10, 20);
    // The first reading gets as far as 12.4 and later ones fail on their first picture, so no
    // recovery makes progress.
    source.failsAt = [](int attempt, double t) { return attempt > 1 || t > 12.4; };
    int resumes = 0;
    player.onResume = [&](double, const QString&) { ++resumes; };
    try {
        play(source, 0);
        FAIL() << "playback should fail";
    } catch (const VideoPlayer::Failure& failure) {
        EXPECT_EQ(failure.kind(), VideoFailure::Kind::cannotRead);
        EXPECT_EQ(failure.description(), QStringLiteral("The video can't be read (decoder hiccup)."));
    }
    // Three recoveries mean four readings in all; the failure of the fourth is the one thrown.
    EXPECT_EQ(resumes, 3);
    // Recoveries never read from the file's start again.
    EXPECT_EQ(source.starts, (std::vector<double>{0, 12.4, 12.4, 12.4}));
}

TEST_F(PacingTest, FailureBeforeAnyPictureFromTheStartEndsAtOnce)
{
    FakeFrameSource source = evenFrames(10, 2);
    source.failsAt = [](int, double) { return true; };
    EXPECT_THROW(play(source, 0), VideoPlayer::Failure);
    // A retry would repeat the same reading from 0, so there is none.
    EXPECT_EQ(source.attempts(), 1);
}

TEST_F(PacingTest, FailedReadingThatBeganLaterIsReadAgainFromTheStart)
{
    FakeFrameSource source = evenFrames(10, 10);
    source.failsAt = [](int attempt, double) { return attempt == 1; };
    int resumes = 0;
    player.onResume = [&](double, const QString&) { ++resumes; };
    EXPECT_TRUE(play(source, 5.05));
    // The failed reading gave no picture to resume after, so the second begins at 0. The requested
    // start still filters what is shown: pictures up to 5.0 are skipped and 5.1 is the first. This
    // fallback isn't reported through onResume.
    EXPECT_EQ(source.starts, (std::vector<double>{5.05, 0}));
    EXPECT_EQ(resumes, 0);
    ASSERT_FALSE(deliveries.empty());
    EXPECT_EQ(deliveries.front().time, 5.1);
}

}  // namespace
