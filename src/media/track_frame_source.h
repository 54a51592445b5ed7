/*
 * Hands seeks and reads on to one video track and converts the picture last read only when it is
 * asked for, so that pictures passed over cost no conversion.
 */
#pragma once

#include "media/bgra_converter.h"
#include "media/frame_source.h"
#include "media/video_track.h"

// Frames decoded from a file with FFmpeg.
class TrackFrameSource final : public FrameSource {
public:
    explicit TrackFrameSource(VideoTrack track) : track_(std::move(track)) {}

    double start(double time) override { return track_.seek(time); }
    VideoTrack::Read next() override { return track_.read(); }
    QImage picture() override { return track_.orientation().upright(converter_.convert(track_.picture())); }

private:
    VideoTrack track_;
    BgraConverter converter_;
};
