// Converting decoded pictures, whose format and size may change mid-stream.

#include "media/bgra_converter.h"

#include <gtest/gtest.h>

namespace {

// A picture of one colour given in the format's own components.
FrameHandle solidPicture(AVPixelFormat format, int width, int height, std::initializer_list<uint8_t> planes)
{
    FrameHandle picture = makeFrame();
    picture->format = format;
    picture->width = width;
    picture->height = height;
    EXPECT_GE(av_frame_get_buffer(picture.get(), 0), 0);
    int plane = 0;
    for (const uint8_t value : planes) {
        const int rows = plane == 0 ? height : (format == AV_PIX_FMT_YUV420P ? (height + 1) / 2 : height);
        std::fill_n(picture->data[plane], std::size_t(picture->linesize[plane]) * rows, value);
        ++plane;
    }
    return picture;
}

TEST(BgraConverterTest, FollowsFormatAndSizeChangesAndLeavesHeldPicturesAlone)
{
    BgraConverter converter;
    // Limited-range BT.601 red, then full grey in another format and size.
    const FrameHandle red = solidPicture(AV_PIX_FMT_YUV420P, 64, 48, {81, 90, 240});
    const FrameHandle grey = solidPicture(AV_PIX_FMT_GRAY8, 30, 20, {128});

    const QImage first = converter.convert(*red);
    ASSERT_EQ(first.size(), QSize(64, 48));
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_GT(qRed(first.pixel(10, 10)), 240);
    EXPECT_LT(qGreen(first.pixel(10, 10)), 15);

    const QImage second = converter.convert(*grey);
    ASSERT_EQ(second.size(), QSize(30, 20));
    EXPECT_NEAR(qRed(second.pixel(5, 5)), 128, 2);
    EXPECT_NEAR(qBlue(second.pixel(5, 5)), 128, 2);
    EXPECT_GT(qRed(first.pixel(10, 10)), 240);  // the held picture kept its colour

    const QImage scaled = converter.convert(*red, QSize(16, 12));
    EXPECT_EQ(scaled.size(), QSize(16, 12));
    EXPECT_GT(qRed(scaled.pixel(8, 6)), 240);
}

TEST(BgraConverterTest, ReadsPicturesWithTheColourMatrixAndRangeTheyAreTaggedWith)
{
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> planes;
        AVColorSpace matrix;
        AVColorRange range;
    };
    // The same pure red, made in each of the ways a picture may be tagged.
    const Case cases[]{
        {"untagged, read as BT.601", {81, 90, 240}, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED},
        {"BT.709", {63, 102, 240}, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG},
        {"BT.601 full range", {76, 85, 255}, AVCOL_SPC_SMPTE170M, AVCOL_RANGE_JPEG},
    };
    BgraConverter converter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameHandle red = solidPicture(AV_PIX_FMT_YUV420P, 64, 48, c.planes);
        red->colorspace = c.matrix;
        red->color_range = c.range;
        const QRgb pixel = converter.convert(*red).pixel(10, 10);
        EXPECT_GT(qRed(pixel), 245);
        EXPECT_LT(qGreen(pixel), 10);
        EXPECT_LT(qBlue(pixel), 10);
    }
}

}  // namespace
