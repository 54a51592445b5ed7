// Still pictures read one after the other through one reader, which keeps
// its video open and reads on from where the last picture left it.

#include "decoded_pictures.h"
#include "test_videos.h"

#include "media/bgra_converter.h"
#include "media/still_frame_reader.h"
#include "media/video_track.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The picture on screen at a time: the last one at or before it (a
// millisecond later counts), else the first.
const QImage& shownAt(const std::map<double, QImage>& all, const double time)
{
    auto after = all.upper_bound(time + 0.001);
    return after == all.begin() ? after->second : std::prev(after)->second;
}

TEST(StillFrameReaderTest, EveryPictureInASeriesIsTheOneDecodedFromTheStart)
{
    // Key frames at whole seconds, pictures 0.04 s apart, reordered: a
    // series that reads on inside a group of pictures, across a key frame,
    // goes back, asks twice for the same time, passes the end and comes back.
    // Thumbnails that read on to the time are that time's picture.
    using Reach = StillFrameReader::ThumbnailReach;
    const QString video = testVideo("bframes.mp4");
    const std::map<double, QImage> all = decodeAll(video);
    const struct {
        bool quick;  // a thumbnail first, as a seek asks for one
        double time;
    } series[] = {
        {true, 2.3},  {false, 2.3},  {false, 2.3},  {false, 2.61}, {true, 2.75}, {false, 2.75}, {false, 3.52},
        {false, 1.1}, {true, 1.02},  {false, 1.02}, {false, 0},    {false, 5.99}, {false, 60},  {false, 5.5},
        {true, 0.5},  {false, 0.55}, {true, 4.04},  {false, 4.04}, {false, -1},
    };
    for (const Reach reach : {Reach::near, Reach::atTime}) {
        StillFrameReader reader(video, reach);
        for (const auto& step : series) {
            SCOPED_TRACE(testing::Message() << (reach == Reach::atTime ? "reading on, " : "")
                                            << (step.quick ? "thumbnail " : "frame ") << step.time);
            if (step.quick) {
                const std::optional<VideoPlayer::Thumbnail> thumbnail = reader.thumbnail(step.time, 320);
                ASSERT_TRUE(thumbnail);
                ASSERT_TRUE(thumbnail->exact);
                // A picture decoded within a tenth of a second of the time.
                const auto near =
                    std::find_if(all.lower_bound(step.time - 0.1 - 1e-6), all.upper_bound(step.time + 0.1 + 1e-6),
                                 [&](const auto& entry) { return entry.second == thumbnail->picture; });
                EXPECT_NE(near, all.upper_bound(step.time + 0.1 + 1e-6));
                EXPECT_TRUE(thumbnail->atTime || reach == Reach::near);
                if (thumbnail->atTime) {
                    EXPECT_EQ(thumbnail->picture, shownAt(all, step.time));
                }
                continue;
            }
            const QImage picture = reader.frameImage(step.time);
            if (step.time > 6) {
                EXPECT_TRUE(picture.isNull());
                continue;
            }
            EXPECT_EQ(picture, shownAt(all, step.time));
        }
    }
}

TEST(StillFrameReaderTest, KeepsReadingItsVideoOnceOpened)
{
    // The file gone after the first picture: what was opened stays readable.
    QTemporaryDir folder;
    const QString video = folder.filePath(QStringLiteral("talk.mp4"));
    ASSERT_TRUE(QFile::copy(testVideo("bframes.mp4"), video));
    const std::map<double, QImage> all = decodeAll(video);
    StillFrameReader reader(video);
    ASSERT_EQ(reader.frameImage(1.5), shownAt(all, 1.5));
    ASSERT_TRUE(QFile::remove(video));
    EXPECT_EQ(reader.frameImage(4.2), shownAt(all, 4.2));
    EXPECT_EQ(reader.frameImage(0.3), shownAt(all, 0.3));
    EXPECT_TRUE(StillFrameReader(video).frameImage(0.3).isNull());
}

TEST(StillFrameReaderTest, GivesNothingForAFileItCannotReadOrWhenStopped)
{
    EXPECT_TRUE(StillFrameReader(testVideo("random.mp4")).frameImage(1).isNull());
    EXPECT_FALSE(StillFrameReader(testVideo("random.mp4")).thumbnail(1, 100));
    StillFrameReader reader(testVideo("bframes.mp4"));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(reader.frameImage(2.5, {}, stop.get_token()).isNull());
    // A stopped read leaves the reader usable.
    EXPECT_EQ(reader.frameImage(2.5), shownAt(decodeAll(testVideo("bframes.mp4")), 2.5));
}

}  // namespace
