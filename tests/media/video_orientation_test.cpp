// Display matrices turned into the quarter turns and mirror images pictures
// are shown with.

#include "media/video_orientation.h"

extern "C" {
#include <libavutil/display.h>
}

#include <gtest/gtest.h>

namespace {

// Builds a display matrix for each case with FFmpeg's own functions, mirrors it where asked, and
// compares the resulting transform and upright size with the expected ones. Angles that are
// slightly off must snap: 84 degrees gives the same transform as 90.
TEST(VideoOrientationTest, SnapsDisplayMatricesToQuarterTurnsAndMirrors)
{
    const struct {
        double angle;  // counter-clockwise, as FFmpeg stores it
        bool mirrored;
        QTransform expected;
    } cases[] = {
        {0, false, QTransform()},
        {90, false, QTransform(0, 1, -1, 0, 0, 0)},
        {-90, false, QTransform(0, -1, 1, 0, 0, 0)},
        {180, false, QTransform(-1, 0, 0, -1, 0, 0)},
        {84, false, QTransform(0, 1, -1, 0, 0, 0)},  // near a quarter turn
        {0, true, QTransform(-1, 0, 0, 1, 0, 0)},
        {90, true, QTransform(0, 1, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        int32_t matrix[9];
        av_display_rotation_set(matrix, c.angle);
        if (c.mirrored)
            av_display_matrix_flip(matrix, 1, 0);
        const VideoOrientation orientation = VideoOrientation::fromDisplayMatrix(matrix);
        EXPECT_EQ(orientation.transform(), c.expected) << c.angle << (c.mirrored ? " mirrored" : "");
        // A zero m11 marks a quarter turn, which swaps the sides: 40 x 30 becomes 30 x 40. Half
        // turns and plain mirror images keep them.
        EXPECT_EQ(orientation.upright(QSize(40, 30)), c.expected.m11() == 0 ? QSize(30, 40) : QSize(40, 30));
    }
    // No matrix at all counts as upright.
    EXPECT_TRUE(VideoOrientation::fromDisplayMatrix(nullptr).isIdentity());
}

}  // namespace
