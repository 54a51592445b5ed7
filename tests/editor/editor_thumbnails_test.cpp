#include "playback_fixture.h"

namespace {

// Slots of the level whose slots lie 10 s apart: slot 1 stands for 10 s.
constexpr double tenSeconds = 10;

class EditorThumbnailsTest : public PlaybackTest {
protected:
    EditorThumbnailsTest() { openVideo({}, 100); }

    EditorThumbnails& thumbs() { return model.thumbnails(); }
    // Makes the pictures one after the other until the worker ends.
    void makeAll() { tasks->settle(); }
    // Asks for each slot in turn and makes it before asking for the next.
    void makeEach(const double step, const long long first, const long long last)
    {
        for (long long slot = first; slot <= last; ++slot) {
            thumbs().thumbnail(step, slot);
            makeAll();
        }
    }
};

TEST_F(EditorThumbnailsTest, AsksForEachSlotOnceAndMakesTheNewestFirst)
{
    EXPECT_TRUE(thumbs().thumbnail(tenSeconds, 1).isNull());
    EXPECT_TRUE(thumbs().thumbnail(tenSeconds, 2).isNull());
    EXPECT_TRUE(thumbs().thumbnail(tenSeconds, 3).isNull());
    EXPECT_TRUE(thumbs().thumbnail(tenSeconds, 1).isNull());
    makeAll();
    // The worker took slot 1 at once; slot 3 came after slot 2.
    EXPECT_EQ(video->thumbnailsMade,
              QStringList({"/videos/talk.mp4 10", "/videos/talk.mp4 30", "/videos/talk.mp4 20"}));
    EXPECT_EQ(thumbs().thumbnail(tenSeconds, 3).width(), 31);
    EXPECT_EQ(thumbs().thumbCount(), 3);
    EXPECT_EQ(video->thumbnailsMade.size(), 3);
}

TEST_F(EditorThumbnailsTest, WaitsForAVideoBeforeMakingAnything)
{
    model.setVideoURL(std::nullopt);
    thumbs().thumbnail(tenSeconds, 1);
    makeAll();
    EXPECT_TRUE(video->thumbnailsMade.isEmpty());
    thumbs().resetThumbs();
    model.setVideoURL(QStringLiteral("/videos/other.mp4"));
    thumbs().thumbnail(tenSeconds, 1);
    makeAll();
    EXPECT_EQ(video->thumbnailsMade, QStringList({"/videos/other.mp4 10"}));
}

TEST_F(EditorThumbnailsTest, APictureOfTheVideoBeforeAResetIsDropped)
{
    thumbs().thumbnail(tenSeconds, 1);
    ASSERT_EQ(tasks->work.size(), 1u);  // the old video's picture is under way
    thumbs().resetThumbs();
    model.setVideoURL(QStringLiteral("/videos/other.mp4"));
    thumbs().thumbnail(tenSeconds, 2);
    tasks->runWork(0);  // the old picture arrives late
    EXPECT_EQ(thumbs().thumbCount(), 0);
    makeAll();
    EXPECT_EQ(thumbs().thumbCount(), 1);
    EXPECT_TRUE(thumbs().hasThumb(tenSeconds, 2));
    // The late worker left the newer one alone: the next request is made.
    thumbs().thumbnail(tenSeconds, 3);
    makeAll();
    EXPECT_EQ(thumbs().thumbCount(), 2);
}

TEST_F(EditorThumbnailsTest, ARequestCaughtByAVideoChangeIsMadeFromTheNewVideo)
{
    thumbs().thumbnail(tenSeconds, 1);
    thumbs().thumbnail(tenSeconds, 2);
    model.setVideoURL(QStringLiteral("/videos/other.mp4"));
    makeAll();
    EXPECT_FALSE(thumbs().hasThumb(tenSeconds, 1));
    EXPECT_EQ(thumbs().thumbnail(tenSeconds, 2).width(), 21);
    EXPECT_EQ(video->thumbnailsMade.last(), "/videos/other.mp4 20");
    // The slot whose picture was of the old video is asked for again.
    thumbs().thumbnail(tenSeconds, 1);
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.last(), "/videos/other.mp4 10");
}

TEST_F(EditorThumbnailsTest, AfterAResetEverySlotIsAskedAgain)
{
    thumbs().thumbnail(tenSeconds, 1);
    makeAll();
    thumbs().resetThumbs();
    EXPECT_EQ(thumbs().thumbCount(), 0);
    EXPECT_EQ(thumbs().thumbBytes(), 0);
    EXPECT_TRUE(thumbs().thumbnail(tenSeconds, 1).isNull());
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.size(), 2);
    EXPECT_FALSE(thumbs().thumbnail(tenSeconds, 1).isNull());
}

TEST_F(EditorThumbnailsTest, AnotherZoomLevelForgetsThePicturesAndRequestsOfTheLast)
{
    makeEach(tenSeconds, 0, 5);
    ASSERT_EQ(thumbs().thumbCount(), 6);
    thumbs().thumbnail(tenSeconds, 6);
    thumbs().thumbnail(tenSeconds, 7);  // waits behind slot 6, under way
    // The strip now shows slots 2 s apart.
    EXPECT_TRUE(thumbs().thumbnail(2, 5).isNull());
    EXPECT_EQ(thumbs().thumbCount(), 0);
    EXPECT_EQ(thumbs().thumbBytes(), 0);
    makeAll();
    // Slot 6 of the old level was under way and is dropped when it comes;
    // slot 7 is never made.
    EXPECT_EQ(video->thumbnailsMade.mid(6), QStringList({"/videos/talk.mp4 60", "/videos/talk.mp4 10"}));
    EXPECT_EQ(thumbs().thumbCount(), 1);
    EXPECT_TRUE(thumbs().hasThumb(2, 5));
    EXPECT_FALSE(thumbs().hasThumb(tenSeconds, 0));
    // Back at the old level, its slots are made again.
    EXPECT_TRUE(thumbs().thumbnail(tenSeconds, 0).isNull());
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.last(), "/videos/talk.mp4 0");
}

TEST_F(EditorThumbnailsTest, KeepsPicturesWithinTheirBytesDroppingTheLeastRecentlyAskedFor)
{
    video->thumbnailSize = QSize(192, 108);
    const qsizetype pictureBytes = QImage(video->thumbnailSize, QImage::Format_ARGB32_Premultiplied).sizeInBytes();
    const long long fitting = EditorThumbnails::mostBytes / pictureBytes;
    makeEach(1, 0, fitting - 1);
    ASSERT_EQ(thumbs().thumbCount(), fitting);
    // Slot 0 is asked for again, which makes slot 1 the least recently used.
    EXPECT_FALSE(thumbs().thumbnail(1, 0).isNull());
    makeEach(1, fitting, fitting + 9);
    EXPECT_EQ(thumbs().thumbCount(), fitting);
    EXPECT_LE(thumbs().thumbBytes(), EditorThumbnails::mostBytes);
    EXPECT_TRUE(thumbs().hasThumb(1, 0));
    for (long long slot = 1; slot <= 10; ++slot)
        EXPECT_FALSE(thumbs().hasThumb(1, slot)) << slot;
    EXPECT_TRUE(thumbs().hasThumb(1, 11));
    EXPECT_TRUE(thumbs().hasThumb(1, fitting + 9));
    // A slot pushed out is made again when it is shown again.
    const qsizetype made = video->thumbnailsMade.size();
    EXPECT_TRUE(thumbs().thumbnail(1, 1).isNull());
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.size(), made + 1);
    EXPECT_FALSE(thumbs().thumbnail(1, 1).isNull());
}

TEST_F(EditorThumbnailsTest, DropsTheOldestRequestsPastTheMostWaiting)
{
    const auto waiting = static_cast<long long>(EditorThumbnails::mostWaiting);
    // Slot 0 is under way at once; the others wait.
    for (long long slot = 0; slot <= waiting + 50; ++slot)
        thumbs().thumbnail(1, slot);
    EXPECT_EQ(thumbs().waitingCount(), waiting);
    // Slot 1 was dropped: asked for again, it waits again.
    thumbs().thumbnail(1, 1);
    EXPECT_EQ(thumbs().waitingCount(), waiting);
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.size(), waiting + 1);
    EXPECT_TRUE(thumbs().hasThumb(1, 1));
    EXPECT_FALSE(thumbs().hasThumb(1, 2));
}

}  // namespace
