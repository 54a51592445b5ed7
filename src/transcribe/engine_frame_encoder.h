#pragma once

#include "media/av_handles.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <mutex>
#include <optional>

// Makes the record of one frame on the sign engine's standard input: the
// letter F, the width, the height and the bytes per row (width × 4) as
// little-endian 32-bit numbers, the time as a little-endian IEEE 754 double,
// then the BGRA rows, top row first, with no padding between them.
//
// The picture is cropped to the signer box and scaled down to at most 1280
// pixels wide; a crop that needs no scaling is copied row by row, without
// resampling. Scaling goes through planar pictures, whose filters are several
// times faster than those writing packed BGRA, and uses a few threads of
// its own; the scaler and its planes are kept from one frame to the next.
class EngineFrameEncoder {
public:
    static constexpr qsizetype headerSize = 21;
    static constexpr int maxWidth = 1280;

    // The smallest whole-pixel rectangle holding the box (the whole picture
    // when there is none), inside the picture; empty when that leaves nothing.
    static QRect pixelRect(QSize picture, const std::optional<QRectF>& box);
    // The size a rectangle is sent at: as wide as it is up to 1280 pixels,
    // the height scaled by the width's factor, never below 2.
    static QSize scaledSize(QSize rect);

    // Nothing when the box leaves less than 2 × 2 pixels or the picture
    // can't be converted.
    std::optional<QByteArray> encode(const QImage& picture, const std::optional<QRectF>& box, double time);

private:
    bool scale(const uchar* source, qsizetype sourceStride, QSize from, uchar* target, QSize to);
    bool prepareScaler(QSize from, QSize to, bool opaque);

    std::mutex lock_;  // the scaler serves one frame at a time
    ScaleContextHandle scaler_;
    QSize from_;
    bool opaque_ = false;
    FrameHandle planes_;  // the scaled picture, one plane per channel
};
