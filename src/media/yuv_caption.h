#pragma once

#include "media/video_colors.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

struct AVFrame;

// A caption picture made ready to be drawn over YUV 4:2:0 frames: its
// colours are turned into the frames' luma and chroma once, already weighted
// by how much of each sample the caption covers, so that each frame costs
// only a blend of the covered samples. Chroma samples are averaged over the
// 2×2 blocks of the frame, as the encoder's own 4:2:0 pictures are.
class YuvCaption {
public:
    // `picture` is premultiplied BGRA (QImage's ARGB32_Premultiplied) whose
    // top row goes on row `top` of the frames, from their left edge;
    // `colors` are the frames'.
    YuvCaption(const QImage& picture, int top, const VideoColors& colors);

    // Blends the caption over `frame`, a writable 8-bit YUV 4:2:0 frame;
    // what falls outside it is left out.
    void drawOver(AVFrame& frame) const;

private:
    // The columns of one row that the caption covers at all.
    struct Span {
        int begin = 0;
        int end = 0;
    };
    // One plane's share of the caption: row by row, each sample's colour
    // times its coverage, and the coverage (0 to 255).
    struct Layer {
        int top = 0;  // the plane's row of the first row below
        int width = 0;
        std::vector<Span> spans;
        std::vector<uint8_t> coverage;
        std::array<std::vector<uint8_t>, 2> colors;  // luma uses the first only
    };

    static void blend(const Layer& layer, int colour, uint8_t* plane, int stride, QSize planeSize);

    Layer luma_;
    Layer chroma_;  // the colours of the U and V planes
};
