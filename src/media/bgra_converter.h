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

    ScaleContextHandle scaler_;
    int sourceFormat_ = AV_PIX_FMT_NONE;
    Colors sourceColors_;
    QSize sourceSize_;
    QImage image_;
};
