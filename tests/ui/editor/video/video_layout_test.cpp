/*
 * Checks the plain arithmetic that places the video, its caption bar and the captions, with no
 * window or clip involved. VideoLayout fits video and bar together into a space and then centres
 * captions in the result, while CaptionDrag turns a mouse movement into a new height or position.
 * Every test runs a table of cases whose expected numbers can be worked out by hand.
 */
#include "ui/editor/video/video_layout.h"

#include <gtest/gtest.h>

namespace {

using Position = Captions::Position;

struct LayoutCase {
    const char* name;
    QSizeF space;
    QSizeF video;
    double bar;
    Position position;
    QRectF rect;
    QRectF picture;
    double scale;
};

TEST(VideoLayoutTest, PlacesThePictureAndItsBar)
{
    // The smaller ratio sets the scale: 960 / 1920 is 0.5 and 700 / 1280 is about 0.55, so 0.5
    // wins and 60 spare points leave 30 above. A bar on top moves the picture down by 200 × 0.5,
    // to 130. A missing width counts as 1, which gives a scale of 400 and a height of 1080 × 400,
    // so no case divides by zero.
    const LayoutCase cases[] = {
        // 1920×1080 with a 200-pixel bar: 1280 high in all, at half size.
        {"bar at the bottom", {960, 700}, {1920, 1080}, 200, Position::bottom, {0, 30, 960, 640}, {0, 30, 960, 540}, 0.5},
        {"bar at the top", {960, 700}, {1920, 1080}, 200, Position::top, {0, 30, 960, 640}, {0, 130, 960, 540}, 0.5},
        {"on the video, wide space", {1200, 540}, {1920, 1080}, 0, Position::custom, {120, 0, 960, 540}, {120, 0, 960, 540},
         0.5},
        {"no width", {400, 300}, {0, 1080}, 0, Position::bottom, {0, 0, 400, 300}, {0, 0, 400, 432000},
         400},
        {"no height", {400, 300}, {1920, 0}, 0, Position::bottom, {0, 0, 400, 300}, {0, 0, 400, 0}, 400.0 / 1920},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VideoLayout layout = VideoLayout::of(c.space, c.video, c.bar, c.position);
        EXPECT_EQ(layout.rect, c.rect);
        EXPECT_EQ(layout.picture, c.picture);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale);
    }
}

TEST(VideoLayoutTest, CentresTheCaptions)
{
    // 1920×1080 on the video at half size: R is (0, 0, 960, 540).
    const VideoLayout layout = VideoLayout::of({960, 540}, {1920, 1080}, 0, Position::custom);
    struct Case {
        const char* name;
        Position position;
        double height;
        std::optional<double> custom;
        double centre;
    };
    // The block's height is already in screen points, so 100 keeps the centre at least 50 from
    // each edge, between 50 and 490. A custom 0.8 is 0.8 × 540 = 432, while 0.95 would be 513 and
    // is held at 490.
    const Case cases[] = {
        {"bottom", Position::bottom, 100, {}, 490},
        {"middle", Position::middle, 100, {}, 270},
        {"top", Position::top, 100, {}, 50},
        {"custom 0.8", Position::custom, 100, 0.8, 432},
        {"custom without a height is the middle", Position::custom, 100, {}, 270},
        {"custom past the bottom stops at it", Position::custom, 100, 0.95, 490},
        {"custom past the top stops at it", Position::custom, 100, 0.02, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(layout.captionCentre(c.position, c.height, 1080, c.custom), c.centre);
    }
}

TEST(CaptionDragTest, DragsOnTheVideoStayInsideAndSnapToTheMiddle)
{
    struct Case {
        const char* name;
        double from;
        double translation;
        double height;
    };
    // A rectangle 600 high and a block 60 high: the centre keeps 0.05 from each edge.
    const Case cases[] = {
        {"down a little", 0.8, 30, 0.85},
        {"up a little", 0.8, -30, 0.75},
        {"near the middle snaps", 0.7, -118, 0.5},
        {"just outside the snap", 0.5, 10, 0.5 + 10.0 / 600},
        {"far past the top stops at it", 0.8, -1000, 0.05},
        {"far past the bottom stops at it", 0.2, 1000, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(CaptionDrag::heightOnVideo(c.from, c.translation, 600, 60), c.height);
    }
}

TEST(CaptionDragTest, DragsOnABarMoveOnlyBeyondThirtyPoints)
{
    // Upward movement is negative. Exactly 30 either way gives no position, which tells the caller
    // to leave the captions alone.
    const std::pair<double, std::optional<Position>> cases[] = {
        {-31, Position::top}, {31, Position::bottom}, {-30, std::nullopt}, {30, std::nullopt}, {0, std::nullopt},
    };
    for (const auto& [translation, position] : cases) {
        SCOPED_TRACE(translation);
        EXPECT_EQ(CaptionDrag::barPosition(translation), position);
    }
}

}  // namespace
