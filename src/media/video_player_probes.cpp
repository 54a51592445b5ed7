#include "media/video_player.h"
#include "media/video_track.h"

#include <algorithm>

namespace {

// The test reads of canDecodeStart and canDecodeMiddle look at one second.
constexpr double testReadLength = 1;
// Videos this short are never tested in the middle.
constexpr double middleTestMinimum = 4;

// The first picture at or after `from`, when it lies within the test read.
bool decodesWithin(VideoTrack& track, double from)
{
    using Status = VideoTrack::Read::Status;
    for (VideoTrack::Read read = track.read(); read.status == Status::picture; read = track.read()) {
        if (read.time >= from - 0.001)
            return read.time < from + testReadLength;
    }
    return false;
}

}  // namespace

VideoPlayer::Probe VideoPlayer::probe(const QString& path)
{
    const VideoTrack track = VideoTrack::open(path);
    return {track.duration(), QSizeF(track.size()), track.frameRate()};
}

bool VideoPlayer::canDecodeStart(const QString& path)
{
    try {
        VideoTrack track = VideoTrack::open(path);
        return decodesWithin(track, 0);
    } catch (const Failure&) {
        return false;
    }
}

bool VideoPlayer::canDecodeMiddle(const QString& path)
{
    std::optional<VideoTrack> track;
    try {
        track.emplace(VideoTrack::open(path));
    } catch (const Failure&) {
        // Only a read that really fails in the middle reports a problem.
        return true;
    }
    const double duration = track->duration();
    if (!(duration > middleTestMinimum))
        return true;
    const double from = std::max(testReadLength, track->keyframeBefore(duration * 0.5));
    track->seek(from);
    return decodesWithin(*track, from);
}
