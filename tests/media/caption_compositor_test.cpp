/*
 * Checks where CaptionCompositor puts the picture and the caption in a frame, and what fills the
 * rest. A table covers the arithmetic of pictureTop() and captionTop(); the tests after it compose
 * small frames from a flat blue picture and, where a caption is drawn, look for its red box or
 * strip by colour. The last two count the caption pictures drawn over a series of times, because a
 * compositor draws a new one only when what it shows has changed.
 */
#include "media/caption_compositor.h"

#include "captions/caption_fixtures.h"
#include "captions/caption_picture_probes.h"

#include <gtest/gtest.h>

namespace {

using Position = Captions::Position;

// The placements, as rows from the frame's top. The comments give the same
// places measured upwards from the frame's bottom edge.
struct PlacementCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Position position;
    // The middle of a custom caption as a share of the height, from the top: 0.9 of 1000 is row
    // 900, so a caption of 100 rows starts at 850. A custom position without it lands where bottom
    // does.
    std::optional<double> height;
    // Rows beyond the video's are room for a strip or padding: 810 - 720 leaves 90.
    int frameHeight;
    int videoHeight;
    int captionHeight;
    int pictureTop;
    int captionTop;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class CaptionCompositorPlacement : public testing::TestWithParam<PlacementCase> {};

// Both functions are static, so the table needs no compositor, style or picture.
TEST_P(CaptionCompositorPlacement, putsPictureAndCaption)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(CaptionCompositor::pictureTop(c.position, c.frameHeight, c.videoHeight), c.pictureTop);
    EXPECT_EQ(CaptionCompositor::captionTop(c.position, c.height, c.frameHeight, c.videoHeight, c.captionHeight),
              c.captionTop);
}

// Rounding is done on the distance from the bottom edge: 489.5 becomes 490, and 1080 - 490 - 101
// gives 489 from the top, where rounding from the top would give 490. A custom height beyond the
// frame is held at its edge: 1.2 would put the caption 250 rows below the bottom, so it starts at
// 1000 - 100 = 900.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptionCompositorPlacement,
    testing::Values(
        // Picture at 90, captions at 0.
        PlacementCase{"stripBelow", Position::bottom, {}, 810, 720, 90, 0, 720},
        // Picture at 0, captions at 720.
        PlacementCase{"stripAbove", Position::top, {}, 810, 720, 90, 90, 0},
        PlacementCase{"onPictureBottom", Position::bottom, {}, 720, 720, 90, 0, 630},
        PlacementCase{"onPictureTop", Position::top, {}, 720, 720, 90, 0, 0},
        // round(489.5) = 490.
        PlacementCase{"middleRoundsHalfAway", Position::middle, {}, 1080, 1080, 101, 0, 489},
        // round(1000 − 900 − 50) = 50.
        PlacementCase{"customNearBottom", Position::custom, 0.9, 1000, 1000, 100, 0, 850},
        // min(900, 950) = 900.
        PlacementCase{"customAtTopStaysInside", Position::custom, 0.0, 1000, 1000, 100, 0, 0},
        // max(0, −250) = 0.
        PlacementCase{"customBelowStaysInside", Position::custom, 1.2, 1000, 1000, 100, 0, 900},
        PlacementCase{"customWithoutHeight", Position::custom, {}, 1000, 1000, 100, 0, 900},
        // A padded row below the picture belongs to the captions' room.
        PlacementCase{"paddedRow", Position::bottom, {}, 242, 241, 50, 0, 192}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// Fully opaque, so premultiplied pixels read back unchanged and can be compared exactly.
constexpr QRgb blue = 0xff0000ff;
constexpr QRgb red = 0xffff0000;
constexpr QRgb black = 0xff000000;

QImage filled(QSize size, QRgb color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A red strip, which can't be mistaken for the blue picture or the black padding.
CaptionStyle barStyle()
{
    CaptionStyle style;
    style.placement = CaptionStyle::Placement::bar;
    style.boxColor = QStringLiteral("FF0000");
    return style;
}

// The words start at 0 and 0.2 s, so a frame composed at 1 s shows both.
Captions hello(Position position = Position::bottom)
{
    Captions captions = document(timedWords("Hello there", {0, 0.2}));
    captions.position = position;
    return captions;
}

TEST(CaptionCompositor, isBlackBeforeTheFirstPicture)
{
    CaptionStyle style;
    CaptionCompositor compositor(document({}), style, {320, 240}, {320, 240});
    // A null picture stands for a video that has not delivered one yet; the frame must still have
    // its full size.
    const QImage frame = compositor.compose(QImage(), 0);
    ASSERT_EQ(frame.size(), QSize(320, 240));
    EXPECT_EQ(colorBounds(frame, black), frame.rect());
}

TEST(CaptionCompositor, putsTheStripBelowThePictureOrAboveItForTopCaptions)
{
    const CaptionStyle style = barStyle();
    const QSize video(320, 240);
    const int bar = int(style.barHeight(320, 240));
    // The frame is taller than the video by just the strip, and captions at the top push the
    // picture down by that much.
    const QSize frameSize(320, 240 + bar);
    for (const Position position : {Position::bottom, Position::top}) {
        SCOPED_TRACE(int(position));
        CaptionCompositor compositor(hello(position), style, video, frameSize);
        const QImage frame = compositor.compose(filled(video, blue), 1);
        const int pictureTop = position == Position::top ? bar : 0;
        const int stripTop = position == Position::top ? 0 : 240;
        // Bounds equal to the whole video show that the strip neither covers nor shifts the
        // picture.
        EXPECT_EQ(colorBounds(frame, blue), QRect(QPoint(0, pictureTop), video));
        // The strip's left margin holds no text.
        EXPECT_EQ(frame.pixel(2, stripTop + 2), red);
        // Near the strip's last row: together with the pixel above, it shows the red reaching from
        // top to bottom.
        EXPECT_EQ(frame.pixel(2, stripTop + bar - 3), red);
    }
}

TEST(CaptionCompositor, leavesPaddingBlackAndScalesAPictureOfAnotherSize)
{
    CaptionStyle style;
    // The video is 321 × 241 in a frame of 322 × 242, which leaves one column at the right and one
    // row below. The picture of 160 × 120 must be scaled to the video's size, not the frame's.
    CaptionCompositor compositor(document({}), style, {321, 241}, {322, 242});
    const QImage frame = compositor.compose(filled({160, 120}, blue), 0);
    EXPECT_EQ(colorBounds(frame, blue), QRect(0, 0, 321, 241));
    EXPECT_EQ(frame.pixel(321, 10), black);
    EXPECT_EQ(frame.pixel(10, 241), black);
}

TEST(CaptionCompositor, drawsTheCaptionOnThePictureWhereItsPositionSays)
{
    CaptionStyle style;
    style.background = CaptionStyle::Background::box;
    style.boxColor = QStringLiteral("FF0000");
    // A solid box keeps the red exact, so colorBounds() can find it.
    style.boxOpacity = 1;
    const QSize video(320, 240);
    for (const Position position : {Position::bottom, Position::middle, Position::top}) {
        SCOPED_TRACE(int(position));
        CaptionCompositor compositor(hello(position), style, video, video);
        const QImage frame = compositor.compose(filled(video, blue), 1);
        // The same caption drawn alone tells where the box lies within its own picture; moved down
        // by captionTop(), that is where the frame should show it.
        const std::optional<QImage> caption = style.render(QStringLiteral("Hello there"), 320, 240);
        ASSERT_TRUE(caption);
        const int top = CaptionCompositor::captionTop(position, {}, 240, 240, caption->height());
        // Edge pixels blend with the picture; the box stays within one pixel.
        const QRect expected = colorBounds(*caption, red).translated(0, top);
        const QRect found = colorBounds(frame, red);
        // Without a red box in either picture, the comparisons below could agree on nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_NEAR(found.left(), expected.left(), 1);
        EXPECT_NEAR(found.top(), expected.top(), 1);
        EXPECT_NEAR(found.right(), expected.right(), 1);
        EXPECT_NEAR(found.bottom(), expected.bottom(), 1);
    }
}

TEST(CaptionCompositor, drawsACaptionPictureOnlyWhenTheTextChanges)
{
    CaptionStyle style;
    style.lines = 1;
    CaptionCompositor compositor(document(timedWords("one two", {0, 1})), style, {320, 240}, {320, 240});
    const QImage picture = filled({320, 240}, blue);
    std::vector<int> drawn;
    for (const double time : {0.1, 0.5, 0.9, 1.1, 1.2})
        drawn.push_back((compositor.compose(picture, time), compositor.captionPicturesDrawn()));
    // The text changes once, when "two" starts at 1 s; the frames at 0.5, 0.9 and 1.2 use the
    // picture already drawn.
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 1, 2, 2}));
}

TEST(CaptionCompositor, drawsRollUpCaptionsAgainWhileAWordMovesIn)
{
    CaptionStyle style;
    style.lines = 2;
    style.roll = true;
    CaptionCompositor compositor(document(timedWords("one two", {0, 1})), style, {320, 240}, {320, 240});
    const QImage picture = filled({320, 240}, blue);
    std::vector<int> drawn;
    // Only the time since "two" came in differs at 1.05 and 1.1; from 0.28 s
    // on the roll state stays the same.
    for (const double time : {0.5, 1.05, 1.1, 1.5, 1.6})
        drawn.push_back((compositor.compose(picture, time), compositor.captionPicturesDrawn()));
    // The frames at 1.05 and 1.1 fall 0.05 and 0.1 s into the move, so each needs its own picture.
    // At 1.5 the move is over and the settled caption is drawn once, which 1.6 uses again.
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 4}));
}

}  // namespace
