#include "media/bgra_converter.h"

#include "media/scaler_image.h"
#include "media/video_colors.h"

void BgraConverter::useColors(const Colors& colors)
{
    // Pictures tagged as full range are read as such; the pixel formats
    // that imply full range (yuvj…) are known to swscale already.
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceFull = 0;
    int targetFull = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    if (sws_getColorspaceDetails(scaler_.get(), &inverse, &sourceFull, &table, &targetFull, &brightness, &contrast,
                                 &saturation) < 0)
        return;
    sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(scaleMatrix(colors.matrix)),
                             sourceFull || colors.range == AVCOL_RANGE_JPEG, table, targetFull, brightness, contrast,
                             saturation);
}

QImage BgraConverter::convert(const AVFrame& picture, QSize size)
{
    const QSize source(picture.width, picture.height);
    if (source.isEmpty() || picture.format == AV_PIX_FMT_NONE)
        return {};
    if (size.isEmpty())
        size = source;
    if (!scaler_ || picture.format != sourceFormat_ || source != sourceSize_ || size != image_.size()
        || picture.colorspace != sourceColors_.matrix || picture.color_range != sourceColors_.range) {
        scaler_.reset(sws_getContext(source.width(), source.height(), AVPixelFormat(picture.format),
                                     size.width(), size.height(), AV_PIX_FMT_BGRA, kind_.scaling,
                                     nullptr, nullptr, nullptr));
        sourceFormat_ = picture.format;
        sourceSize_ = source;
        sourceColors_ = {picture.colorspace, picture.color_range};
        if (scaler_)
            useColors(sourceColors_);
        image_ = scalerImage(size, kind_.format);
    }
    if (!scaler_ || image_.isNull())
        return {};
    // A caller still holding the last picture keeps it; the next one gets a
    // buffer of its own without copying pixels that are about to be
    // written over.
    if (!image_.isDetached())
        image_ = scalerImage(size, kind_.format);
    uint8_t* const target[1] = {image_.bits()};
    const int targetStride[1] = {int(image_.bytesPerLine())};
    if (sws_scale(scaler_.get(), picture.data, picture.linesize, 0, source.height(), target, targetStride) <= 0)
        return {};
    return image_;
}
