// Probes and key-frame searches on videos made for this run.

#include "fake_playback_clock.h"
#include "test_videos.h"

#include "media/track_frame_source.h"
#include "media/video_player.h"
#include "media/video_track.h"

#include <gtest/gtest.h>

namespace {

TEST(ProbeTest, GivesDurationUprightSizeAndFrameRate)
{
    const struct {
        const char* video;
        double duration;
        QSizeF size;
    } cases[] = {
        {"plain.mp4", 6, {320, 240}},
        {"rotated.mp4", 2, {240, 320}},   // a quarter turn swaps the sides
        {"mirrored.mp4", 2, {320, 240}},  // a mirror image keeps them positive
        {"truncated.mp4", 6, {320, 240}},
        {"raw.h264", 4, {160, 120}},      // its frames at its rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        const VideoPlayer::Probe probe = VideoPlayer::probe(testVideo(c.video));
        EXPECT_NEAR(probe.duration, c.duration, 0.1);
        EXPECT_EQ(probe.size, c.size);
        EXPECT_EQ(probe.frameRate, 25.0);  // every test video is made at 25 pictures a second
    }
}

TEST(ProbeTest, FilesWithoutVideoFailWithTheirSentence)
{
    const struct {
        const char* video;
        VideoFailure::Kind kind;
    } cases[] = {
        {"audio.m4a", VideoFailure::Kind::noVideoTrack},
        {"cover.m4a", VideoFailure::Kind::noVideoTrack},  // cover art is not video
        {"random.mp4", VideoFailure::Kind::cannotRead},
        {"missing.mp4", VideoFailure::Kind::cannotRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        try {
            VideoPlayer::probe(testVideo(c.video));
            ADD_FAILURE() << "the probe should fail";
        } catch (const VideoPlayer::Failure& failure) {
            EXPECT_EQ(failure.kind(), c.kind);
            if (c.kind == VideoFailure::Kind::noVideoTrack) {
                EXPECT_EQ(failure.description(), QStringLiteral("This file has no video in it."));
            } else {
                EXPECT_TRUE(failure.description().startsWith(QStringLiteral("The video can't be read (")));
            }
        }
    }
}

TEST(ProbeTest, OnlyLocalFilesAreOpened)
{
    // A path never reaches FFmpeg's other protocols, whatever it looks like.
    for (const char* path : {"concat:/dev/null|/dev/null", "pipe:0", "http://127.0.0.1:1/x.mp4"})
        EXPECT_THROW(VideoPlayer::probe(QString::fromUtf8(path)), VideoPlayer::Failure) << path;
}

TEST(DecodeTest, StartAndMiddle)
{
    const struct {
        const char* video;
        bool start;
        bool middle;
    } cases[] = {
        {"plain.mp4", true, true},
        {"corner.mp4", true, true},      // 2 s: never tested in the middle
        {"damaged.mp4", true, false},    // zeroed from about 4 s to 7 s
        {"truncated.mp4", true, false},  // cut off before its middle
        {"audio.m4a", false, true},      // no video: only a failed read in the middle says false
        {"cover.m4a", false, true},
        {"random.mp4", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        EXPECT_EQ(VideoPlayer::canDecodeStart(testVideo(c.video)), c.start);
        EXPECT_EQ(VideoPlayer::canDecodeMiddle(testVideo(c.video)), c.middle);
    }
}

// bframes.mp4 has key frames shown at whole seconds but stored with decode
// times 0.08 s earlier.
TEST(KeyframeTest, BeforeGivesTheKeyFrameShownAtOrBeforeTheTime)
{
    VideoTrack track = VideoTrack::open(testVideo("bframes.mp4"));
    const struct {
        double time;
        double keyframe;
    } cases[] = {
        {0, 0}, {-3, 0}, {0.5, 0}, {2.0, 2.0}, {2.5, 2.0},
        {1.95, 1.0},  // the key frame decoded before 1.95 s shows at 2 s: one step back
        {100, 5.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(track.keyframeBefore(c.time), c.keyframe, 1e-6) << c.time;
}

TEST(KeyframeTest, AfterGivesTheNextKeyFrameShownStrictlyLater)
{
    VideoTrack track = VideoTrack::open(testVideo("bframes.mp4"));
    const struct {
        double time;
        std::optional<double> keyframe;
    } cases[] = {
        {-1, 1.0},  // as from 0: the key frame at the start is never the answer
        {0, 1.0}, {1.95, 2.0}, {2.0, 3.0}, {4.99, 5.0}, {5.0, std::nullopt}, {5.5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const std::optional<double> found = track.keyframeAfter(c.time);
        ASSERT_EQ(found.has_value(), c.keyframe.has_value());
        if (found) {
            EXPECT_NEAR(*found, *c.keyframe, 1e-6);
        }
    }
}

// The .ts files keep no key-frame index: a seek lands anywhere in a group of
// pictures, and nothing decodes before the next key frame.
TEST(SeekTest, WithoutAnIndexStepsBackToTheKeyFrameBefore)
{
    const struct {
        const char* video;
        double time;
        double keyframe;
    } cases[] = {
        {"keyframes-2s.ts", 1, 0},   {"keyframes-2s.ts", 3, 2},    {"keyframes-2s.ts", 9.9, 8},
        {"keyframes-2s.ts", 29.9, 28}, {"keyframes-10s.ts", 5, 0},   {"keyframes-10s.ts", 10, 10},
        {"keyframes-10s.ts", 15, 10}, {"keyframes-10s.ts", 25, 20}, {"keyframes-10s.ts", 29.9, 20},
        {"keyframes-10s.ts", 40, 20},  // past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << " at " << c.time);
        VideoTrack track = VideoTrack::open(testVideo(c.video));
        EXPECT_NEAR(track.seek(c.time), c.keyframe, 1e-6);
        const VideoTrack::Read first = track.read();
        ASSERT_EQ(first.status, VideoTrack::Read::Status::picture) << first.failure.toStdString();
        EXPECT_NEAR(first.time, c.keyframe, 1e-6);
        // The entries the demuxer makes up while seeking are no index.
        EXPECT_EQ(track.keyframeBefore(c.time), c.time);
        EXPECT_FALSE(track.keyframeAfter(c.time));
    }
}

TEST(SeekTest, PlaybackFromLateInAFileWithoutAnIndexBeginsAtTheKeyFrameBefore)
{
    // What each start of reading gave: a second start would read from 0.
    class StartsSeen final : public FrameSource {
    public:
        explicit StartsSeen(VideoTrack track) : source_(std::move(track)) {}
        std::vector<double> starts;
        double start(double time) override { return starts.emplace_back(source_.start(time)); }
        VideoTrack::Read next() override { return source_.next(); }
        QImage picture() override { return source_.picture(); }

    private:
        TrackFrameSource source_;
    };
    StartsSeen source(VideoTrack::open(testVideo("keyframes-10s.ts")));
    VideoPlayer player(std::make_shared<FakePlaybackClock>());
    std::vector<double> times;
    EXPECT_TRUE(player.play(source, 25, 25.2, 1, [&](const QImage&, double t) { times.push_back(t); }));
    EXPECT_EQ(source.starts, std::vector<double>{20});
    ASSERT_FALSE(times.empty());
    EXPECT_NEAR(times.front(), 25, 1e-6);
}

}  // namespace
