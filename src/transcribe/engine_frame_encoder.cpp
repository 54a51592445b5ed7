#include "transcribe/engine_frame_encoder.h"

#include <QThread>
#include <QtEndian>

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr char frameMark = 'F';
constexpr int bytesPerPixel = 4;
// Scaling a 1920 × 1080 frame takes about 10 ms on one core; spread over
// the machine's cores it stays well below 5 ms.
constexpr int mostScalingThreads = 8;

bool hasBgraBytes(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32
        || format == QImage::Format_RGB32;
}

// One row of BGRA pixels from its planes; without an alpha plane the pixels
// are opaque. Written so that the compiler can vectorise it (see
// CMakeLists.txt): a byte at a time it takes longer than the scaling threads.
template <bool withAlpha>
void interleave(const uint8_t* __restrict blue, const uint8_t* __restrict green, const uint8_t* __restrict red,
                const uint8_t* __restrict alpha, uchar* __restrict pixels, int width)
{
    for (int x = 0; x < width; ++x) {
        const quint32 opacity = withAlpha ? alpha[x] : 0xFF;
        const quint32 pixel = quint32(blue[x]) | quint32(green[x]) << 8 | quint32(red[x]) << 16 | opacity << 24;
        std::memcpy(pixels + bytesPerPixel * x, &pixel, bytesPerPixel);
    }
}

// Decoded video is opaque; its alpha need not be scaled, which saves a
// quarter of the work.
bool isOpaque(const uchar* source, qsizetype stride, QSize size)
{
    for (int row = 0; row < size.height(); ++row) {
        const uchar* const pixels = source + row * stride;
        quint32 all = 0xFFFFFFFF;
        for (int x = 0; x < size.width(); ++x) {
            quint32 pixel;
            std::memcpy(&pixel, pixels + bytesPerPixel * x, bytesPerPixel);
            all &= pixel;
        }
        if (all >> 24 != 0xFF)
            return false;
    }
    return true;
}

}  // namespace

QRect EngineFrameEncoder::pixelRect(QSize picture, const std::optional<QRectF>& box)
{
    const QRectF whole(QPointF(0, 0), QSizeF(picture));
    const QRectF wanted = box ? box->normalized() : whole;
    // Bounded in floating point first, so that no huge or NaN edge reaches an int.
    const double left = std::max(std::floor(wanted.left()), 0.0);
    const double top = std::max(std::floor(wanted.top()), 0.0);
    const double right = std::min(std::ceil(wanted.right()), whole.right());
    const double bottom = std::min(std::ceil(wanted.bottom()), whole.bottom());
    if (!(left < right && top < bottom))
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

QSize EngineFrameEncoder::scaledSize(QSize rect)
{
    if (rect.width() <= maxWidth)
        return rect;
    // In whole numbers: the scale factor as a double makes 1279 of many widths.
    const qint64 height = qint64(rect.height()) * maxWidth / rect.width();
    return QSize(maxWidth, int(std::max<qint64>(2, height)));
}

std::optional<QByteArray> EngineFrameEncoder::encode(const QImage& picture, const std::optional<QRectF>& box,
                                                     double time)
{
    const QImage bgra = hasBgraBytes(picture.format())
        ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bgra.isNull())
        return std::nullopt;
    const QRect rect = pixelRect(bgra.size(), box);
    if (rect.width() < 2 || rect.height() < 2)
        return std::nullopt;
    const QSize size = scaledSize(rect.size());
    const qsizetype rowBytes = qsizetype(size.width()) * bytesPerPixel;

    QByteArray record(headerSize + rowBytes * size.height(), Qt::Uninitialized);
    char* const header = record.data();
    header[0] = frameMark;
    qToLittleEndian(quint32(size.width()), header + 1);
    qToLittleEndian(quint32(size.height()), header + 5);
    qToLittleEndian(quint32(rowBytes), header + 9);
    qToLittleEndian(std::bit_cast<quint64>(time), header + 13);

    const qsizetype sourceStride = bgra.bytesPerLine();
    const uchar* const source = bgra.constBits() + sourceStride * rect.top() + bytesPerPixel * rect.left();
    uchar* const pixels = reinterpret_cast<uchar*>(header + headerSize);
    if (size == rect.size()) {
        for (int row = 0; row < size.height(); ++row)
            std::memcpy(pixels + row * rowBytes, source + row * sourceStride, rowBytes);
        return record;
    }
    if (!scale(source, sourceStride, rect.size(), pixels, size))
        return std::nullopt;
    return record;
}

bool EngineFrameEncoder::prepareScaler(QSize from, QSize to, bool opaque)
{
    if (scaler_ && from == from_ && opaque == opaque_ && planes_->width == to.width()
        && planes_->height == to.height())
        return true;
    scaler_.reset(sws_alloc_context());
    planes_ = makeFrame();
    from_ = from;
    opaque_ = opaque;
    if (!scaler_ || !planes_)
        return false;
    // BGR0 reads the pixels but leaves their alpha alone.
    const AVPixelFormat sourceFormat = opaque ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGRA;
    const AVPixelFormat planesFormat = opaque ? AV_PIX_FMT_GBRP : AV_PIX_FMT_GBRAP;
    SwsContext* const scaler = scaler_.get();
    av_opt_set_int(scaler, "srcw", from.width(), 0);
    av_opt_set_int(scaler, "srch", from.height(), 0);
    av_opt_set_int(scaler, "src_format", sourceFormat, 0);
    av_opt_set_int(scaler, "dstw", to.width(), 0);
    av_opt_set_int(scaler, "dsth", to.height(), 0);
    av_opt_set_int(scaler, "dst_format", planesFormat, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(scaler, "threads", std::clamp(QThread::idealThreadCount(), 1, mostScalingThreads), 0);
    planes_->width = to.width();
    planes_->height = to.height();
    planes_->format = planesFormat;
    if (sws_init_context(scaler, nullptr, nullptr) < 0 || av_frame_get_buffer(planes_.get(), 0) < 0) {
        scaler_.reset();
        return false;
    }
    return true;
}

bool EngineFrameEncoder::scale(const uchar* source, qsizetype sourceStride, QSize from, uchar* target, QSize to)
{
    const bool opaque = isOpaque(source, sourceStride, from);
    const std::lock_guard lock(lock_);
    if (!prepareScaler(from, to, opaque))
        return false;

    // The scaler takes frames with counted buffers; this one only lends the picture.
    const FrameHandle input = makeFrame();
    if (!input)
        return false;
    input->width = from.width();
    input->height = from.height();
    input->format = opaque ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGRA;
    input->data[0] = const_cast<uchar*>(source);
    input->linesize[0] = int(sourceStride);
    const qsizetype sourceBytes = sourceStride * (from.height() - 1) + qsizetype(from.width()) * bytesPerPixel;
    input->buf[0] = av_buffer_create(input->data[0], size_t(sourceBytes), [](void*, uint8_t*) {}, nullptr,
                                     AV_BUFFER_FLAG_READONLY);
    if (!input->buf[0] || sws_scale_frame(scaler_.get(), planes_.get(), input.get()) < 0)
        return false;

    // The planes hold green, blue, red and, unless opaque, alpha, in that order.
    const AVFrame& planes = *planes_;
    const auto plane = [&planes](int index, int row) {
        return planes.data[index] + qsizetype(row) * planes.linesize[index];
    };
    for (int row = 0; row < to.height(); ++row) {
        uchar* const pixels = target + qsizetype(row) * to.width() * bytesPerPixel;
        if (opaque)
            interleave<false>(plane(1, row), plane(0, row), plane(2, row), nullptr, pixels, to.width());
        else
            interleave<true>(plane(1, row), plane(0, row), plane(2, row), plane(3, row), pixels, to.width());
    }
    return true;
}
