#pragma once

#include "media/bgra_converter.h"
#include "media/video_track.h"

#include <QImage>

#include <map>

// Every picture of a video decoded from its start, by time: what a seek and
// a still picture are checked against.
inline std::map<double, QImage> decodeAll(const QString& path)
{
    VideoTrack track = VideoTrack::open(path);
    BgraConverter converter;
    std::map<double, QImage> pictures;
    for (VideoTrack::Read read = track.read(); read.status == VideoTrack::Read::Status::picture; read = track.read())
        pictures[read.time] = converter.convert(track.picture()).copy();
    return pictures;
}
