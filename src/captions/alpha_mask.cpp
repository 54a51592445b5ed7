#include "captions/alpha_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The loops below run over whole rows so that the compiler can work on many
// pixels at once: a two-line caption of a Full HD video has half a million.

namespace {

// Division by the window size as a multiplication; exact to within one step.
struct BoxAverage {
    explicit BoxAverage(int window) : factor(quint32(std::lround(65536.0 / window))) {}
    uchar operator()(quint32 sum) const { return uchar(std::min<quint32>(255, (sum * factor + 32768) >> 16)); }
    quint32 factor;
};

void blurRows(const QImage& from, QImage& to, int radius)
{
    const BoxAverage average(2 * radius + 1);
    const int width = from.width();
    // The window [x − radius, x + radius] enters the row, moves along it and
    // leaves it; the three stretches are kept apart so that the loop has no
    // branches.
    const int entered = std::min(width, radius + 1);
    for (int y = 0; y < from.height(); ++y) {
        const uchar* __restrict in = from.constScanLine(y);
        uchar* __restrict out = to.scanLine(y);
        quint32 sum = 0;
        for (int x = 0; x < entered; ++x)
            sum += in[x];
        int x = 0;
        for (; x < width && x < radius; ++x) {
            out[x] = average(sum);
            if (x + radius + 1 < width)
                sum += in[x + radius + 1];
        }
        for (; x + radius + 1 < width; ++x) {
            out[x] = average(sum);
            sum += in[x + radius + 1] - quint32(in[x - radius]);
        }
        for (; x < width; ++x) {
            out[x] = average(sum);
            sum -= in[x - radius];
        }
    }
}

void blurColumns(const QImage& from, QImage& to, int radius)
{
    const BoxAverage average(2 * radius + 1);
    const int width = from.width();
    const int height = from.height();
    std::vector<quint32> sums(std::size_t(width), 0);
    quint32* __restrict sum = sums.data();
    const auto add = [&](int y) {
        const uchar* __restrict row = from.constScanLine(y);
        for (int x = 0; x < width; ++x)
            sum[x] += row[x];
    };
    const auto subtract = [&](int y) {
        const uchar* __restrict row = from.constScanLine(y);
        for (int x = 0; x < width; ++x)
            sum[x] -= row[x];
    };
    for (int y = 0; y <= radius && y < height; ++y)
        add(y);
    for (int y = 0; y < height; ++y) {
        uchar* __restrict out = to.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = average(sum[x]);
        if (y + radius + 1 < height)
            add(y + radius + 1);
        if (y - radius >= 0)
            subtract(y - radius);
    }
}

// out = max(out, in shifted right by `shift` pixels), row by row; a negative
// shift moves left.
void maxShifted(const QImage& in, QImage& out, int shift)
{
    const int width = in.width();
    const int from = std::max(0, shift);
    const int to = std::min(width, width + shift);
    for (int y = 0; y < in.height(); ++y) {
        const uchar* __restrict source = in.constScanLine(y);
        uchar* __restrict target = out.scanLine(y);
        for (int x = from; x < to; ++x)
            target[x] = std::max(target[x], source[x - shift]);
    }
}

}  // namespace

void AlphaMask::blur(QImage& mask, double radius)
{
    // Three boxes of width w have the variance of a Gaussian with
    // sigma² = (w² − 1) / 4.
    const double sigma = radius / 2;
    const int box = int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (box < 1 || mask.isNull())
        return;
    QImage other(mask.size(), QImage::Format_Alpha8);
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(mask, other, box);
        blurColumns(other, mask, box);
    }
}

QImage AlphaMask::dilated(const QImage& mask, double radius)
{
    const int reach = int(std::floor(radius));
    if (reach < 1 || mask.isNull())
        return mask;
    // widened[h]: every pixel is the largest within h pixels to either side.
    std::vector<QImage> widened{mask};
    for (int h = 1; h <= reach; ++h) {
        QImage next = widened.back().copy();
        maxShifted(widened.back(), next, h);
        maxShifted(widened.back(), next, -h);
        widened.push_back(std::move(next));
    }
    // A round pen: rows further up or down reach less far across.
    QImage result(mask.size(), QImage::Format_Alpha8);
    result.fill(0);
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        uchar* __restrict out = result.scanLine(y);
        for (int dy = -reach; dy <= reach; ++dy) {
            if (y + dy < 0 || y + dy >= mask.height())
                continue;
            const int across = int(std::floor(std::sqrt(radius * radius - double(dy) * dy)));
            const uchar* __restrict in = widened[std::size_t(across)].constScanLine(y + dy);
            for (int x = 0; x < width; ++x)
                out[x] = std::max(out[x], in[x]);
        }
    }
    return result;
}

QImage AlphaMask::doubled(const QImage& mask)
{
    const int width = mask.width();
    const int height = mask.height();
    // Each new pixel lies a quarter of an old one away from its nearest old
    // pixel: 3/4 of that one and 1/4 of the next, across and then down.
    std::vector<quint16> across(std::size_t(2 * width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* __restrict in = mask.constScanLine(y);
        quint16* __restrict out = across.data() + std::size_t(2 * width) * std::size_t(y);
        for (int x = 0; x < width; ++x) {
            const quint16 near = quint16(3 * in[x]);
            out[2 * x] = quint16(near + in[std::max(x - 1, 0)]);
            out[2 * x + 1] = quint16(near + in[std::min(x + 1, width - 1)]);
        }
    }
    QImage result(2 * width, 2 * height, QImage::Format_Alpha8);
    if (result.isNull())
        return result;
    const auto row = [&](int y) { return across.data() + std::size_t(2 * width) * std::size_t(y); };
    for (int y = 0; y < height; ++y) {
        const quint16* __restrict here = row(y);
        const quint16* __restrict above = row(std::max(y - 1, 0));
        const quint16* __restrict below = row(std::min(y + 1, height - 1));
        uchar* __restrict upper = result.scanLine(2 * y);
        uchar* __restrict lower = result.scanLine(2 * y + 1);
        for (int x = 0; x < 2 * width; ++x) {
            upper[x] = uchar((3 * here[x] + above[x] + 8) >> 4);
            lower[x] = uchar((3 * here[x] + below[x] + 8) >> 4);
        }
    }
    return result;
}
