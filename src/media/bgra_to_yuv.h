#pragma once

#include "media/av_handles.h"
#include "media/video_colors.h"

#include <QImage>
#include <QSize>

// Turns composed BGRA frames into the YUV 4:2:0 frames the encoder takes,
// in the output's colours.
class BgraToYuv {
public:
    // Throws CaptionExporter::Failure::cannotMake when swscale can't do it.
    BgraToYuv(QSize frameSize, const VideoColors& colors);

    // Writes `frame` (premultiplied BGRA, opaque, of the frame size) into
    // `yuv`, a writable frame of the same size; false when it can't.
    bool convert(const QImage& frame, AVFrame& yuv);

private:
    ScaleContextHandle toPacked_;
    ScaleContextHandle toYuv_;
    FrameHandle packed_;
};
