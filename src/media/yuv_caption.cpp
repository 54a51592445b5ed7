/*
 * Turns a caption picture into a luma layer and a half-size chroma layer, each holding
 * premultiplied colours, coverage and the covered columns of every row, then adds them onto
 * frames. The constructor does the colour conversion once. drawOver hands the three planes of a
 * frame to blend, which scales a frame sample by what the caption leaves uncovered and adds the
 * stored colour. Drawing doesn't change the layers, so one caption serves many frames of the same
 * colours.
 */
#include "media/yuv_caption.h"

extern "C" {
#include <libavutil/csp.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>

namespace {

// The scale and offset of 8-bit samples in the frames' range.
struct Range {
    double lumaOffset;
    double lumaScale;
    double chromaScale;
};

Range rangeOf(const VideoColors& colors)
{
    if (colors.fullRange())
        return {0, 255, 255};
    // Limited range puts black at 16 and white at 16 + 219 = 235, and gives chroma 224 steps
    // around 128.
    return {16, 219, 224};
}

uint8_t toSample(double value)
{
    // Clamped because full-range chroma can reach 128 + 127.5 = 255.5, which rounds to 256 and
    // would wrap to 0.
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

// v / 255, rounded, for v up to 255 × 255.
int divideBy255(int v)
{
    // For 255 × 255 = 65025 this makes 65153, then (65153 + 254) >> 8 = 255, without a division.
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// The 4:2:0 chroma row that holds frame row `row`, rows above the frame
// included.
int chromaRowOf(int row)
{
    // Plain division would round -1 to 0 and pair it with row 0. Here -1 and -2 give -1, and -3
    // gives -2.
    return row >= 0 ? row / 2 : -((1 - row) / 2);
}

// A premultiplied pixel's components as fractions of full.
struct Premultiplied {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    void add(QRgb pixel)
    {
        red += qRed(pixel) / 255.0;
        green += qGreen(pixel) / 255.0;
        blue += qBlue(pixel) / 255.0;
        alpha += qAlpha(pixel) / 255.0;
    }
};

}  // namespace

YuvCaption::YuvCaption(const QImage& picture, int top, const VideoColors& colors)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const AVLumaCoefficients* const weights = av_csp_luma_coeffs_from_avcsp(workingMatrix(colors.matrix));
    const double kr = av_q2d(weights->cr);
    const double kg = av_q2d(weights->cg);
    const double kb = av_q2d(weights->cb);
    const Range range = rangeOf(colors);
    const int width = image.width();
    const int rows = image.height();

    // With premultiplied components the offsets of Y, U and V are weighted
    // by coverage too, which is what makes the blend a sum.
    luma_.top = top;
    luma_.width = width;
    luma_.spans.resize(rows);
    luma_.coverage.resize(std::size_t(width) * rows);
    luma_.colors[0].resize(luma_.coverage.size());
    for (int y = 0; y < rows; ++y) {
        const QRgb* const line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        Span& span = luma_.spans[y];
        // Starts as an empty span, begin at or past end. A row without a covered pixel stays so,
        // and blend skips it.
        span = {width, 0};
        for (int x = 0; x < width; ++x) {
            Premultiplied pixel;
            pixel.add(line[x]);
            if (pixel.alpha == 0)
                continue;
            // Gaps inside the span keep the zero coverage and colour from resize, which leave the
            // frame's sample unchanged.
            span = {std::min(span.begin, x), x + 1};
            const double luma = kr * pixel.red + kg * pixel.green + kb * pixel.blue;
            const std::size_t at = std::size_t(y) * width + x;
            luma_.coverage[at] = qAlpha(line[x]);
            luma_.colors[0][at] = toSample(range.lumaOffset * pixel.alpha + range.lumaScale * luma);
        }
    }

    // Chroma rows pair the frame's rows 2k and 2k + 1, so a caption starting
    // on an odd row shares its first block row with the frame above it.
    const int firstRow = chromaRowOf(top);
    // Two picture rows at top 3 lie on frame rows 3 and 4, so they need chroma rows 1 and 2; at
    // top 2 they need only row 1.
    const int chromaRows = rows > 0 ? chromaRowOf(top + rows - 1) - firstRow + 1 : 0;
    const int chromaWidth = (width + 1) / 2;
    chroma_.top = firstRow;
    chroma_.width = chromaWidth;
    chroma_.spans.resize(chromaRows);
    chroma_.coverage.resize(std::size_t(chromaWidth) * chromaRows);
    for (std::vector<uint8_t>& colour : chroma_.colors)
        colour.resize(chroma_.coverage.size());
    for (int row = 0; row < chromaRows; ++row) {
        Span& span = chroma_.spans[row];
        span = {chromaWidth, 0};
        for (int column = 0; column < chromaWidth; ++column) {
            Premultiplied block;
            for (int dy = 0; dy < 2; ++dy) {
                // The picture's row for this half of the block. With top 3, the first block gives
                // -1, which is skipped, and then 0.
                const int y = 2 * (firstRow + row) + dy - top;
                if (y < 0 || y >= rows)
                    continue;
                const QRgb* const line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int dx = 0; dx < 2 && 2 * column + dx < width; ++dx)
                    block.add(line[2 * column + dx]);
            }
            if (block.alpha == 0)
                continue;
            span = {std::min(span.begin, column), column + 1};
            // Divided by four even where the picture fills less of the block, so missing pixels
            // count as transparent: two opaque ones give alpha 0.5 and coverage 128.
            const double red = block.red / 4;
            const double green = block.green / 4;
            const double blue = block.blue / 4;
            const double alpha = block.alpha / 4;
            const double luma = kr * red + kg * green + kb * blue;
            const std::size_t at = std::size_t(row) * chromaWidth + column;
            chroma_.coverage[at] = toSample(alpha * 255);
            // Blue minus luma lies within ±(1 - kb), so the division brings it to ±0.5 before
            // scaling. Grey gives zero, leaving the neutral 128 weighted by alpha.
            chroma_.colors[0][at] = toSample(128 * alpha + range.chromaScale * (blue - luma) / (2 * (1 - kb)));
            chroma_.colors[1][at] = toSample(128 * alpha + range.chromaScale * (red - luma) / (2 * (1 - kr)));
        }
    }
}

void YuvCaption::blend(const Layer& layer, int colour, uint8_t* plane, int stride, QSize planeSize)
{
    for (std::size_t row = 0; row < layer.spans.size(); ++row) {
        const int y = layer.top + int(row);
        const Span span{layer.spans[row].begin, std::min(layer.spans[row].end, planeSize.width())};
        if (y < 0 || y >= planeSize.height() || span.begin >= span.end)
            continue;
        uint8_t* const samples = plane + std::ptrdiff_t(y) * stride;
        const uint8_t* const coverage = layer.coverage.data() + row * layer.width;
        const uint8_t* const colours = layer.colors[colour].data() + row * layer.width;
        // Colour and coverage were rounded separately, so their sum can come to 256, which would
        // wrap to 0 without the cap.
        for (int x = span.begin; x < span.end; ++x)
            samples[x] = uint8_t(std::min(255, colours[x] + divideBy255(samples[x] * (255 - coverage[x]))));
    }
}

void YuvCaption::drawOver(AVFrame& frame) const
{
    blend(luma_, 0, frame.data[0], frame.linesize[0], {frame.width, frame.height});
    // Rounded up, so that a frame 5 wide has 3 chroma columns and its last column is drawn too.
    const QSize chroma((frame.width + 1) / 2, (frame.height + 1) / 2);
    blend(chroma_, 0, frame.data[1], frame.linesize[1], chroma);
    blend(chroma_, 1, frame.data[2], frame.linesize[2], chroma);
}
