#include "playback_fixture.h"

namespace {

class EditorThumbnailsTest : public PlaybackTest {
protected:
    EditorThumbnailsTest() { openVideo({}, 100); }

    // Makes the pictures one after the other until the worker ends.
    void makeAll() { tasks->settle(); }
};

TEST_F(EditorThumbnailsTest, AsksForEachSlotOnceAndMakesTheNewestFirst)
{
    EXPECT_TRUE(model.thumbnails().thumbnail(QStringLiteral("a"), 10).isNull());
    EXPECT_TRUE(model.thumbnails().thumbnail(QStringLiteral("b"), 20).isNull());
    EXPECT_TRUE(model.thumbnails().thumbnail(QStringLiteral("c"), 30).isNull());
    EXPECT_TRUE(model.thumbnails().thumbnail(QStringLiteral("a"), 10).isNull());
    makeAll();
    // The worker took "a" at once; "c" came after "b".
    EXPECT_EQ(video->thumbnailsMade,
              QStringList({"/videos/talk.mp4 10", "/videos/talk.mp4 30", "/videos/talk.mp4 20"}));
    EXPECT_EQ(model.thumbnails().thumbnail(QStringLiteral("c"), 30).width(), 31);
    EXPECT_EQ(model.thumbnails().thumbs().size(), 3);
    EXPECT_EQ(video->thumbnailsMade.size(), 3);
}

TEST_F(EditorThumbnailsTest, WaitsForAVideoBeforeMakingAnything)
{
    model.setVideoURL(std::nullopt);
    model.thumbnails().thumbnail(QStringLiteral("a"), 10);
    makeAll();
    EXPECT_TRUE(video->thumbnailsMade.isEmpty());
    model.thumbnails().resetThumbs();
    model.setVideoURL(QStringLiteral("/videos/other.mp4"));
    model.thumbnails().thumbnail(QStringLiteral("a"), 10);
    makeAll();
    EXPECT_EQ(video->thumbnailsMade, QStringList({"/videos/other.mp4 10"}));
}

TEST_F(EditorThumbnailsTest, APictureOfTheVideoBeforeAResetIsDropped)
{
    model.thumbnails().thumbnail(QStringLiteral("a"), 10);
    ASSERT_EQ(tasks->work.size(), 1u);  // the old video's picture is under way
    model.thumbnails().resetThumbs();
    model.setVideoURL(QStringLiteral("/videos/other.mp4"));
    model.thumbnails().thumbnail(QStringLiteral("b"), 20);
    tasks->runWork(0);  // the old picture arrives late
    EXPECT_TRUE(model.thumbnails().thumbs().isEmpty());
    makeAll();
    EXPECT_EQ(model.thumbnails().thumbs().keys(), QStringList({"b"}));
    // The late worker left the newer one alone: the next request is made.
    model.thumbnails().thumbnail(QStringLiteral("c"), 30);
    makeAll();
    EXPECT_EQ(model.thumbnails().thumbs().size(), 2);
}

TEST_F(EditorThumbnailsTest, ARequestCaughtByAVideoChangeIsMadeFromTheNewVideo)
{
    model.thumbnails().thumbnail(QStringLiteral("a"), 10);
    model.thumbnails().thumbnail(QStringLiteral("b"), 20);
    model.setVideoURL(QStringLiteral("/videos/other.mp4"));
    makeAll();
    EXPECT_FALSE(model.thumbnails().thumbs().contains(QStringLiteral("a")));
    EXPECT_EQ(model.thumbnails().thumbs().value(QStringLiteral("b")).width(), 21);
    EXPECT_EQ(video->thumbnailsMade.last(), "/videos/other.mp4 20");
    // The slot whose picture was of the old video is asked for again.
    model.thumbnails().thumbnail(QStringLiteral("a"), 10);
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.last(), "/videos/other.mp4 10");
}

TEST_F(EditorThumbnailsTest, AfterAResetEverySlotIsAskedAgain)
{
    model.thumbnails().thumbnail(QStringLiteral("a"), 10);
    makeAll();
    model.thumbnails().resetThumbs();
    EXPECT_TRUE(model.thumbnails().thumbs().isEmpty());
    EXPECT_TRUE(model.thumbnails().thumbnail(QStringLiteral("a"), 10).isNull());
    makeAll();
    EXPECT_EQ(video->thumbnailsMade.size(), 2);
    EXPECT_FALSE(model.thumbnails().thumbnail(QStringLiteral("a"), 10).isNull());
}

}  // namespace
