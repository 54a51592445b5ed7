#pragma once

#include "media/video_track.h"

#include <QImage>

// Where a player takes its pictures from, in presentation order. The player
// asks for the picture only of the frames it hands out, so the frames it skips
// up to a wanted time cost no conversion.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Starts reading at the key frame at or before `time`; gives that key
    // frame's time, 0 when reading starts at the beginning of the file.
    virtual double start(double time) = 0;
    virtual VideoTrack::Read next() = 0;
    // The upright BGRA picture of the frame next() gave last; null when it
    // can't be converted.
    virtual QImage picture() = 0;
    // Asks for the pictures from the next one on at this upright size, for a
    // screen that paints them at that size; a source keeps its own bounds
    // and may ignore the request.
    virtual void showAt(QSize) {}
};
