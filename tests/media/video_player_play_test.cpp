// Playing videos made for this run through FFmpeg, paced by a clock whose
// waits pass at once.

#include "fake_playback_clock.h"
#include "test_videos.h"

#include "media/video_player.h"
#include "media/video_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

namespace {

class PlayTest : public testing::Test {
protected:
    std::shared_ptr<FakePlaybackClock> clock = std::make_shared<FakePlaybackClock>();
    VideoPlayer player{clock};
    std::vector<double> times;
    QSize size;

    bool play(const char* video, double start = 0, std::optional<double> end = std::nullopt)
    {
        return player.play(testVideo(video), start, end, 1, [&](const QImage& picture, double t) {
            EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
            size = picture.size();
            times.push_back(t);
        });
    }

    void expectEvenPicturesFrom(double first)
    {
        ASSERT_FALSE(times.empty());
        EXPECT_NEAR(times.front(), first, 1e-6);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], 0.04, 1e-6);
    }
};

TEST_F(PlayTest, PlaysEveryPictureInOrder)
{
    EXPECT_TRUE(play("plain.mp4"));
    EXPECT_EQ(times.size(), 150u);
    expectEvenPicturesFrom(0);
    EXPECT_EQ(size, QSize(320, 240));
}

TEST_F(PlayTest, PlaysARangeFromInsideAGroupOfPictures)
{
    // 1.95 s lies before the key frame shown at 2 s but decoded earlier.
    EXPECT_TRUE(play("bframes.mp4", 1.95, 3.0));
    expectEvenPicturesFrom(1.96);
    EXPECT_NEAR(times.back(), 2.96, 1e-6);
}

TEST_F(PlayTest, RotatedPicturesComeUpright)
{
    EXPECT_TRUE(play("rotated.mp4", 0, 0.2));
    EXPECT_EQ(size, QSize(240, 320));
}

TEST_F(PlayTest, FilesWithoutVideoFail)
{
    for (const char* video : {"audio.m4a", "cover.m4a", "random.mp4"}) {
        try {
            play(video);
            ADD_FAILURE() << video << " should not play";
        } catch (const VideoPlayer::Failure& failure) {
            EXPECT_EQ(failure.description(), QStringLiteral("This file has no video in it.")) << video;
        }
    }
    EXPECT_TRUE(times.empty());
}

// A video deleted after it was opened: the player says it can't be read,
// and why, in the system's words.
TEST_F(PlayTest, AFileThatIsGoneCantBeRead)
{
    try {
        play("no such video.mp4");
        ADD_FAILURE() << "a missing file should not play";
    } catch (const VideoPlayer::Failure& failure) {
        EXPECT_EQ(failure.kind(), VideoFailure::Kind::cannotRead);
        EXPECT_EQ(failure.description(), QStringLiteral("The video can't be read (No such file or directory)."));
    }
    EXPECT_TRUE(times.empty());
}

TEST_F(PlayTest, TruncatedFilePlaysWhatItHas)
{
    EXPECT_TRUE(play("truncated.mp4"));
    EXPECT_GT(times.size(), 10u);
    expectEvenPicturesFrom(0);
}

TEST_F(PlayTest, PlaysOnPastADamagedStretchAfterOneRecovery)
{
    std::vector<std::pair<double, QString>> resumes;
    player.onResume = [&](double t, const QString& text) { resumes.emplace_back(t, text); };
    EXPECT_TRUE(play("damaged.mp4"));
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0].second, QStringLiteral("no picture could be decoded for 2 seconds"));
    // Every picture at most once and in order: up to the damage, then on
    // from the next key frame after it to the end.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i], times[i - 1]);
    const auto after = std::upper_bound(times.begin(), times.end(), resumes[0].first);
    ASSERT_NE(after, times.end());
    EXPECT_GT(*after - resumes[0].first, VideoTrack::stallLimit);
    EXPECT_NEAR(times.back(), 9.96, 1e-6);
}

TEST_F(PlayTest, TooLongADamagedStretchEndsPlayback)
{
    int resumes = 0;
    player.onResume = [&](double, const QString&) { ++resumes; };
    try {
        play("dead.mp4");
        ADD_FAILURE() << "the damaged stretch should end playback";
    } catch (const VideoPlayer::Failure& failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("The video can't be read (no picture could be decoded for 2 seconds)."));
    }
    // Each retry reads two dead seconds further: not enough for eighteen.
    EXPECT_EQ(resumes, 3);
    expectEvenPicturesFrom(0);
    EXPECT_LT(times.back(), 3);
}

TEST(PlayThreadTest, CancelFromAnotherThreadEndsPlaybackWhileItWaits)
{
    VideoPlayer player;  // paced by the real clock
    std::promise<void> firstPicture;
    int pictures = 0;
    std::future<bool> played = std::async(std::launch::async, [&] {
        // At this rate the second picture is due two thirds of a second later.
        return player.play(testVideo("plain.mp4"), 0, std::nullopt, 0.06, [&](const QImage&, double) {
            if (++pictures == 1)
                firstPicture.set_value();
        });
    });
    firstPicture.get_future().wait();
    player.setCancelled(true);
    EXPECT_FALSE(played.get());
    EXPECT_GE(pictures, 1);
}

}  // namespace
