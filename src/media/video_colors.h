#pragma once

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/pixfmt.h>
}

// How a video's YUV samples stand for colours: the matrix and range they
// were made with, and the primaries and transfer players are told about.
struct VideoColors {
    AVColorSpace matrix = AVCOL_SPC_BT709;
    AVColorRange range = AVCOL_RANGE_MPEG;
    AVColorPrimaries primaries = AVCOL_PRI_BT709;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_BT709;

    // What a stream's pictures say of themselves. A YUV source keeps its own
    // description, unstated parts included, so that a copy of it is shown as
    // the source is; pictures not stored as YUV are described as BT.709.
    static VideoColors of(const AVCodecParameters& stream);

    // Full range when tagged so or when the pixel format implies it (yuvj…);
    // pictures that don't say are read as video range.
    bool fullRange() const { return range == AVCOL_RANGE_JPEG; }

    bool operator==(const VideoColors&) const = default;
};

// The matrix YUV samples are read and written with: the one they are tagged
// with when swscale knows it, BT.601 otherwise (also for untagged pictures,
// as they have always been read here).
AVColorSpace workingMatrix(AVColorSpace tagged);

// swscale's name for a working matrix.
int scaleMatrix(AVColorSpace matrix);
