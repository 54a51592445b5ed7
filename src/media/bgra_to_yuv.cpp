#include "media/bgra_to_yuv.h"

#include "media/caption_export_failure.h"

using CaptionExporter::Failure;

BgraToYuv::BgraToYuv(QSize frameSize, const VideoColors& colors)
    : packed_(makeFrame())
{
    // swscale turns packed 24-bit BGR into 4:2:0 on a fast path but has none
    // from 32-bit BGRA; dropping the alpha bytes first makes the two steps
    // together take well under half as long as the one. The fast path takes
    // each 2×2 block's colour from its first pixel, which for the picture
    // is the colour it was decoded with.
    if (!packed_)
        throw Failure::cannotMake();
    packed_->format = AV_PIX_FMT_BGR24;
    packed_->width = frameSize.width();
    packed_->height = frameSize.height();
    toPacked_.reset(sws_getContext(frameSize.width(), frameSize.height(), AV_PIX_FMT_BGRA, frameSize.width(),
                                   frameSize.height(), AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr));
    toYuv_.reset(sws_getContext(frameSize.width(), frameSize.height(), AV_PIX_FMT_BGR24, frameSize.width(),
                                frameSize.height(), AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr));
    if (!toPacked_ || !toYuv_ || av_frame_get_buffer(packed_.get(), 0) < 0)
        throw Failure::cannotMake();
    // Full-range RGB in, YUV in the output's matrix and range out.
    const int* const matrix = sws_getCoefficients(scaleMatrix(colors.matrix));
    sws_setColorspaceDetails(toYuv_.get(), matrix, 1, matrix, colors.fullRange(), 0, 1 << 16, 1 << 16);
}

bool BgraToYuv::convert(const QImage& frame, AVFrame& yuv)
{
    if (frame.size() != QSize(yuv.width, yuv.height) || frame.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const uint8_t* const source[1] = {frame.constBits()};
    const int sourceStride[1] = {int(frame.bytesPerLine())};
    return sws_scale(toPacked_.get(), source, sourceStride, 0, frame.height(), packed_->data, packed_->linesize) > 0
           && sws_scale(toYuv_.get(), packed_->data, packed_->linesize, 0, frame.height(), yuv.data, yuv.linesize) > 0;
}
