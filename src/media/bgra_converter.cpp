#include "media/bgra_converter.h"

QImage BgraConverter::convert(const AVFrame& picture, QSize size)
{
    const QSize source(picture.width, picture.height);
    if (source.isEmpty() || picture.format == AV_PIX_FMT_NONE)
        return {};
    if (size.isEmpty())
        size = source;
    if (!scaler_ || picture.format != sourceFormat_ || source != sourceSize_ || size != image_.size()) {
        scaler_.reset(sws_getContext(source.width(), source.height(), AVPixelFormat(picture.format),
                                     size.width(), size.height(), AV_PIX_FMT_BGRA, SWS_BICUBIC,
                                     nullptr, nullptr, nullptr));
        sourceFormat_ = picture.format;
        sourceSize_ = source;
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    if (!scaler_ || image_.isNull())
        return {};
    // bits() detaches when a caller still holds the last picture, so the
    // caller's copy is never written over.
    uint8_t* const target[1] = {image_.bits()};
    const int targetStride[1] = {int(image_.bytesPerLine())};
    if (sws_scale(scaler_.get(), picture.data, picture.linesize, 0, source.height(), target, targetStride) <= 0)
        return {};
    return image_;
}
