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

// A raw stream (an .h264 file) states no length: its frames, at its frame
// rate, give it. Without a stated number of frames its packets are counted,
// read from the file without decoding them.
double lengthFromFrames(const QString& path, const VideoTrack& track)
{
    const std::optional<double> rate = track.frameRate();
    if (!rate)
        return 0;
    const FormatContextHandle format = openMediaFile(path);
    const int stream = track.streamIndex();
    if (stream >= int(format->nb_streams))
        return 0;
    int64_t frames = format->streams[stream]->nb_frames;
    if (frames <= 0) {
        frames = 0;
        const PacketHandle packet = makePacket();
        while (av_read_frame(format.get(), packet.get()) >= 0) {
            if (packet->stream_index == stream)
                ++frames;
            av_packet_unref(packet.get());
        }
    }
    return double(frames) / *rate;
}

}  // namespace

VideoPlayer::Probe VideoPlayer::probe(const QString& path)
{
    const VideoTrack track = VideoTrack::open(path);
    const double duration = track.duration();
    return {duration > 0 ? duration : lengthFromFrames(path, track), QSizeF(track.size()), track.frameRate()};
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
