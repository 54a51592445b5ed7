#pragma once

#include "media/av_handles.h"

#include <QImage>
#include <QSize>

// Turns decoded pictures into BGRA images (QImage's premultiplied ARGB32 has
// that byte order on little-endian machines). The scaler is kept from one
// picture to the next and made anew only when the source format or a size
// changes, as it can in the middle of a stream. YUV pictures are read with
// the colour matrix and range they are tagged with.
class BgraConverter {
public:
    // How pictures are made. Format_RGB32 (the same bytes, alpha always
    // opaque) lets a painter copy them onto the screen without blending.
    struct Kind {
        QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        int scaling = SWS_BICUBIC;
    };
    // The frames of a play, each shown once at the video's pace and only
    // ever scaled down: averaging the source pixels each one covers needs
    // half the filter taps of a bilinear scale, which halves the cost of
    // converting a 4K picture to the size it is painted at.
    static constexpr Kind played{.format = QImage::Format_RGB32, .scaling = SWS_AREA};

    BgraConverter() = default;
    explicit BgraConverter(const Kind kind) : kind_(kind) {}

    // The picture at `size` (the stored size when empty), not yet turned
    // upright; a null image when the picture can't be converted. The result
    // reuses one buffer from call to call unless the caller still holds the
    // previous image.
    QImage convert(const AVFrame& picture, QSize size = {});

private:
    // The colour matrix and range a YUV picture was made with.
    struct Colors {
        AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
        AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    };

    void useColors(const Colors& colors);

    Kind kind_;
    ScaleContextHandle scaler_;
    int sourceFormat_ = AV_PIX_FMT_NONE;
    Colors sourceColors_;
    QSize sourceSize_;
    QImage image_;
};
