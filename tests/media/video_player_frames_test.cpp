// Exact frames, thumbnails and picture scaling on videos made for this run.

#include "decoded_pictures.h"
#include "test_videos.h"

#include "media/bgra_converter.h"
#include "media/video_player.h"
#include "media/video_track.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

namespace {

bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qBlue(pixel) < 60; }

TEST(FrameImageTest, GivesThePictureAtTheTimeAsDecodedFromTheStart)
{
    const QString video = testVideo("bframes.mp4");
    const std::map<double, QImage> all = decodeAll(video);
    ASSERT_EQ(all.size(), 150u);
    // Pictures are 0.04 s apart with key frames at whole seconds; the picture
    // at a time is the one on screen then, the last one shown at or before
    // it (a picture stored up to a millisecond later counts as at the time).
    const struct {
        double time;
        double shown;
    } cases[] = {
        {0, 0},       {-2, 0},      {0.5, 0.48},  {1.0, 1.0},     {1.0385, 1.0}, {1.0395, 1.04},
        {1.96, 1.96}, {1.99, 1.96}, {4.969, 4.96}, {4.971, 4.96}, {5.96, 5.96},  {5.999, 5.96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const QImage picture = VideoPlayer::frameImage(video, c.time);
        const auto expected = all.lower_bound(c.shown - 1e-6);
        ASSERT_NE(expected, all.end());
        ASSERT_NEAR(expected->first, c.shown, 1e-6);
        EXPECT_EQ(picture, expected->second);
    }
}

// A raw stream states no times: its pictures are timed by their count,
// and a seek by time would land on a picture of another time.
TEST(FrameImageTest, ARawStreamGivesThePictureDecodedFromTheStart)
{
    const QString video = testVideo("raw.h264");
    const std::map<double, QImage> all = decodeAll(video);
    for (const double time : {0.0, 1.02, 2.0, 3.5}) {
        SCOPED_TRACE(time);
        const auto after = all.upper_bound(time + 1e-6);
        ASSERT_NE(after, all.begin());
        EXPECT_EQ(VideoPlayer::frameImage(video, time), std::prev(after)->second);
    }
}

TEST(FrameImageTest, GivesNothingPastTheEndForFilesWithoutVideoOrWhenStopped)
{
    EXPECT_TRUE(VideoPlayer::frameImage(testVideo("plain.mp4"), 60).isNull());
    EXPECT_TRUE(VideoPlayer::frameImage(testVideo("audio.m4a"), 1).isNull());
    EXPECT_TRUE(VideoPlayer::frameImage(testVideo("random.mp4"), 1).isNull());
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(VideoPlayer::frameImage(testVideo("plain.mp4"), 3, stop.get_token()).isNull());
}

TEST(OrientationTest, PicturesComeUpright)
{
    // corner.mp4 stores red in its top-left quarter; rotated.mp4 asks for a
    // quarter turn counter-clockwise, mirrored.mp4 for a mirror image.
    const struct {
        const char* video;
        QSize size;
        QPoint red;  // the quarter that shows red: 0 or 1 in each direction
    } cases[] = {
        {"corner.mp4", {320, 240}, {0, 0}},
        {"rotated.mp4", {240, 320}, {0, 1}},
        {"mirrored.mp4", {320, 240}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        const QImage exact = VideoPlayer::frameImage(testVideo(c.video), 0.5);
        const std::optional<VideoPlayer::Thumbnail> thumbnail = VideoPlayer::thumbnail(testVideo(c.video), 0.5, 160);
        ASSERT_TRUE(thumbnail);
        for (const QImage& picture : {exact, thumbnail->picture}) {
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), c.size.scaled(picture.size(), Qt::KeepAspectRatio));
            for (int qx = 0; qx < 2; ++qx) {
                for (int qy = 0; qy < 2; ++qy) {
                    const QRgb pixel = picture.pixel((2 * qx + 1) * picture.width() / 4, (2 * qy + 1) * picture.height() / 4);
                    EXPECT_EQ(isRed(pixel), QPoint(qx, qy) == c.red) << qx << "," << qy;
                }
            }
        }
        EXPECT_EQ(exact.size(), c.size);
    }
}

TEST(ThumbnailTest, PrefersAPictureWithinATenthOfASecond)
{
    const QString video = testVideo("plain.mp4");
    const struct {
        double time;
        bool exact;
        bool atTime;  // the picture shown at the time
    } cases[] = {{-1, true, true},   {0, true, true},    {2.5, true, false}, {3, true, true},
                 {5.9, true, false}, {8, false, false}, {500, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const std::optional<VideoPlayer::Thumbnail> thumbnail = VideoPlayer::thumbnail(video, c.time, 100);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->exact, c.exact);
        EXPECT_EQ(thumbnail->atTime, c.atTime);
        EXPECT_EQ(thumbnail->picture.size(), QSize(100, 75));
    }
    EXPECT_FALSE(VideoPlayer::thumbnail(video, 700, 100));  // nothing within 600 s
    EXPECT_FALSE(VideoPlayer::thumbnail(testVideo("random.mp4"), 0, 100));
    EXPECT_FALSE(VideoPlayer::thumbnail(testVideo("cover.m4a"), 0, 100));
}

TEST(ThumbnailTest, FilesWithoutAnIndexGiveThePictureAtEveryTime)
{
    // Key frames every 2 s and every 10 s, and a raw stream that states no
    // times at all; at 160 pixels the pictures are not scaled, so each is
    // the one decoded from the start.
    const struct {
        const char* video;
        std::vector<double> times;
    } cases[] = {
        {"keyframes-2s.ts", {0.0, 1.0, 7.31, 15.0, 29.91}},
        {"keyframes-10s.ts", {0.0, 1.0, 7.31, 15.0, 29.91}},
        {"raw.h264", {0.0, 1.0, 2.0, 3.5}},
    };
    for (const auto& [video, times] : cases) {
        const std::map<double, QImage> all = decodeAll(testVideo(video));
        for (const double time : times) {
            SCOPED_TRACE(testing::Message() << video << " at " << time);
            const std::optional<VideoPlayer::Thumbnail> thumbnail = VideoPlayer::thumbnail(testVideo(video), time, 160);
            ASSERT_TRUE(thumbnail);
            EXPECT_TRUE(thumbnail->exact);
            // The first picture read within a tenth of a second.
            const auto expected = all.lower_bound(time - 0.1 - 1e-6);
            ASSERT_NE(expected, all.end());
            EXPECT_EQ(thumbnail->picture, expected->second);
        }
    }
}

TEST(MakeImageTest, ScalesDownToTheWidthNeverUp)
{
    const struct {
        QSize size;
        int largestWidth;
        QSize result;
    } cases[] = {
        {{3840, 2160}, 1280, {1280, 720}},
        {{640, 480}, 1280, {640, 480}},
        {{1, 50}, 1280, {1, 50}},
        {{1, 50}, 0, {1, 1}},
    };
    for (const auto& c : cases) {
        QImage picture(c.size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(10, 200, 30));
        const QImage made = VideoPlayer::makeImage(picture, c.largestWidth);
        EXPECT_EQ(made.size(), c.result) << c.size.width() << "→" << c.largestWidth;
        EXPECT_EQ(made.pixel(0, 0), picture.pixel(0, 0));
    }
    EXPECT_TRUE(VideoPlayer::makeImage(QImage(), 1280).isNull());
}

}  // namespace
