/*
 * Allocates uninitialised pixel memory with room to spare and wraps it in a QImage that frees it
 * with its last copy.
 */
#include "media/scaler_image.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}

#include <limits>

namespace {

// The widest vector swscale uses, in bytes.
constexpr qsizetype rowAlignment = 64;

}  // namespace

QImage scalerImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const qsizetype pixelBytes = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    // Formats under 8 bits a pixel divide to 0 and get a null image.
    if (pixelBytes == 0)
        return {};
    // Rounds up: 101 pixels of 4 bytes are 404 bytes, and (404 + 63) / 64 * 64 gives 448.
    const qsizetype rowBytes = (size.width() * pixelBytes + rowAlignment - 1) / rowAlignment * rowAlignment;
    if (rowBytes > std::numeric_limits<int>::max()
        || qsizetype(size.height()) > (std::numeric_limits<qsizetype>::max() - AV_INPUT_BUFFER_PADDING_SIZE) / rowBytes)
        return {};
    auto* const bits = static_cast<uchar*>(av_malloc(std::size_t(rowBytes * size.height() + AV_INPUT_BUFFER_PADDING_SIZE)));
    if (!bits)
        return {};
    return QImage(bits, size.width(), size.height(), rowBytes, format, [](void* bits) { av_free(bits); }, bits);
}
