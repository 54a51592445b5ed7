// Blending caption pictures into YUV frames, checked against swscale turning
// the same picture, composed in RGB, into YUV.

#include "media/av_handles.h"
#include "media/video_colors.h"
#include "media/yuv_caption.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>


namespace {

// Both sides are even, so the frame divides into whole 2 by 2 chroma blocks, 8 across and 6 down.
constexpr int width = 16;
constexpr int height = 12;

// `picture` (opaque RGB) as swscale turns it into 4:2:0 in `colors`.
FrameHandle toYuv(const QImage& picture, const VideoColors& colors)
{
    FrameHandle frame = makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = picture.width();
    frame->height = picture.height();
    // The format and size must be set before this call, which works out the planes from them. An
    // alignment of 0 lets FFmpeg choose, so rows may be longer than the picture is wide.
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // BGRA is the byte order of Qt's 32-bit formats on a little-endian machine. The size stays the
    // same, so the scaler changes only the colour format and halves the chroma.
    const ScaleContextHandle scaler(sws_getContext(picture.width(), picture.height(), AV_PIX_FMT_BGRA,
                                                   picture.width(), picture.height(), AV_PIX_FMT_YUV420P,
                                                   SWS_POINT, nullptr, nullptr, nullptr));
    const int* const matrix = sws_getCoefficients(scaleMatrix(colors.matrix));
    // The source range is 1 because RGB uses all of 0 to 255; the target range follows the colours
    // under test. Brightness 0 and 1 << 16, which is 1.0 in fixed point, leave the picture
    // unadjusted.
    sws_setColorspaceDetails(scaler.get(), matrix, 1, matrix, colors.fullRange(), 0, 1 << 16, 1 << 16);
    const uint8_t* const source[1] = {picture.constBits()};
    const int stride[1] = {int(picture.bytesPerLine())};
    sws_scale(scaler.get(), source, stride, 0, picture.height(), frame->data, frame->linesize);
    return frame;
}

QImage filled(QColor colour, int rows = height, int columns = width)
{
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    // Filling stores the colour premultiplied: red with alpha 128 becomes 128, 0, 0, 128.
    image.fill(colour);
    return image;
}

int sample(const AVFrame& frame, int plane, int x, int y)
{
    // Steps by linesize, not by width, because of the padding rows may have.
    return frame.data[plane][y * frame.linesize[plane] + x];
}

struct BlendCase {
    const char* name;
    VideoColors colors;
    QColor caption;  // its alpha is the caption's coverage
    int top;
    int captionWidth = width;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlendCase. Failures then show the case's name instead of its bytes.
void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class YuvCaptionBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(YuvCaptionBlend, matchesTheRgbCompositeTurnedIntoYuv)
{
    const BlendCase& c = GetParam();
    const QColor background(40, 120, 200);
    // An odd number of rows, so an edge of the caption cuts through a chroma block. From row 2 it
    // covers rows 2 to 6, and the block of rows 6 and 7 is half covered.
    constexpr int captionRows = 5;

    FrameHandle frame = toYuv(filled(background), c.colors);
    // A second conversion, because drawOver changes its frame in place.
    const FrameHandle untouched = toYuv(filled(background), c.colors);
    const QImage caption = filled(c.caption, captionRows, c.captionWidth);
    YuvCaption(caption, c.top, c.colors).drawOver(*frame);

    // The same caption drawn over the picture in RGB, as a painter does.
    QImage composite = filled(background);
    QPainter painter(&composite);
    painter.drawImage(QPoint(0, c.top), caption);
    painter.end();
    const FrameHandle wanted = toYuv(composite.convertToFormat(QImage::Format_RGB32), c.colors);

    for (int y = 0; y < height; ++y) {
        // Only rows are tested. Beside a narrow caption the composite still shows the background,
        // so the same comparison holds there.
        const bool covered = y >= c.top && y < c.top + captionRows;
        for (int x = 0; x < width; ++x) {
            // One step of difference is allowed for rounding, as the two sides reach YUV by
            // different routes. Uncovered samples must not change at all.
            if (covered)
                EXPECT_NEAR(sample(*frame, 0, x, y), sample(*wanted, 0, x, y), 1) << "luma " << x << "," << y;
            else
                EXPECT_EQ(sample(*frame, 0, x, y), sample(*untouched, 0, x, y)) << "luma " << x << "," << y;
        }
    }
    // Chroma blocks wholly under the caption take its colour; blocks wholly
    // outside it keep theirs.
    for (int row = 0; row < height / 2; ++row) {
        // With the caption at row 3, covering rows 3 to 7, block rows 2 and 3 are inside and 0, 4
        // and 5 are outside. Block row 1 is neither, so its blended chroma isn't checked.
        const bool inside = 2 * row >= c.top && 2 * row + 1 < c.top + captionRows;
        const bool outside = 2 * row + 1 < c.top || 2 * row >= c.top + captionRows;
        for (int plane = 1; plane <= 2; ++plane) {
            for (int column = 0; column < width / 2; ++column) {
                if (inside)
                    EXPECT_NEAR(sample(*frame, plane, column, row), sample(*wanted, plane, column, row), 1)
                        << "plane " << plane << " block " << column << "," << row;
                else if (outside)
                    EXPECT_EQ(sample(*frame, plane, column, row), sample(*untouched, plane, column, row))
                        << "plane " << plane << " block " << column << "," << row;
            }
        }
    }
}

// Names no matrix or range, so the caption's conversion has to settle on the same defaults as
// scaleMatrix and fullRange give the expected frame.
const VideoColors untagged{AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AVCOL_PRI_UNSPECIFIED,
                           AVCOL_TRC_UNSPECIFIED};
const VideoColors bt709{};
const VideoColors fullRange601{AVCOL_SPC_BT470BG, AVCOL_RANGE_JPEG, AVCOL_PRI_BT470BG, AVCOL_TRC_GAMMA28};
const VideoColors bt2020{AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, AVCOL_PRI_BT2020, AVCOL_TRC_BT2020_10};

// The top of -3 leaves just the caption's last two rows in the frame, and width + 80 runs past its
// right edge. The narrow caption is 10 columns, an even number, so no chroma block is split
// sideways. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, YuvCaptionBlend,
    testing::Values(BlendCase{"whiteOverUntagged", untagged, QColor(255, 255, 255), 2},
                    BlendCase{"redOverBt709", bt709, QColor(255, 0, 0), 2},
                    BlendCase{"yellowOverFullRange", fullRange601, QColor(250, 220, 30), 4},
                    BlendCase{"greenOverBt2020", bt2020, QColor(20, 200, 60), 2},
                    BlendCase{"halfCoveredRedBt709", bt709, QColor(255, 0, 0, 128), 2},
                    BlendCase{"halfCoveredBlackUntagged", untagged, QColor(0, 0, 0, 128), 4},
                    BlendCase{"fromAnOddRow", bt709, QColor(255, 0, 0), 3},
                    BlendCase{"partlyAboveTheFrame", untagged, QColor(255, 255, 255), -3},
                    BlendCase{"widerThanTheFrame", bt709, QColor(255, 0, 0), 2, width + 80},
                    BlendCase{"narrowerThanTheFrame", bt709, QColor(255, 0, 0), 2, width - 6}),
    [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

}  // namespace
