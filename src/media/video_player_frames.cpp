#include "media/bgra_converter.h"
#include "media/video_player.h"
#include "media/video_track.h"

#include "platform/numbers.h"

#include <algorithm>

namespace {

// Exact frames are shown in previews, which are at most this wide.
constexpr int exactFrameWidth = 1280;
// A picture stored this little after the wanted time is the picture at that
// time: stored times are rounded to the file's time base.
constexpr double storedTimeRounding = 0.001;
// How far from the wanted time a thumbnail may lie, tried in this order.
constexpr double closeThumbnail = 0.1;
constexpr double anyThumbnail = 600;

QSize scaled(QSize size, double scale)
{
    if (scale >= 1)
        return size;
    return {std::max(1, int(roundedToInteger(size.width() * scale))),
            std::max(1, int(roundedToInteger(size.height() * scale)))};
}

// The track's current picture, upright and scaled by `scale` in one pass.
QImage uprightPicture(const VideoTrack& track, const AVFrame& picture, double scale)
{
    BgraConverter converter;
    const QSize stored(picture.width, picture.height);
    return track.orientation().upright(converter.convert(picture, scaled(stored, scale)));
}

double widthScale(const VideoTrack& track, int largestWidth)
{
    return std::min(1.0, double(largestWidth) / std::max(track.size().width(), 1));
}

// The picture read last by readShown(): its presentation time, and whether
// the video ended after it.
struct Shown {
    double time = 0;
    bool last = false;
};

// Reads from the current position up to the picture on screen at `time`, the
// last one whose presentation time is at or before it, and keeps it in
// `shown`; when the first picture read comes after the time, that one.
// Nothing when reading fails before, no picture comes or `stop` is requested.
std::optional<Shown> readShown(VideoTrack& track, double time, AVFrame& shown, const std::stop_token& stop)
{
    using Status = VideoTrack::Read::Status;
    std::optional<Shown> kept;
    VideoTrack::Read read = track.read();
    for (; read.status == Status::picture; read = track.read()) {
        if (stop.stop_requested())
            return std::nullopt;
        const bool after = read.time > time + storedTimeRounding;
        if (after && kept)
            return kept;
        av_frame_unref(&shown);
        if (av_frame_ref(&shown, &track.picture()) < 0)
            return std::nullopt;
        kept = Shown{read.time};
        if (after)
            return kept;
    }
    if (!kept || read.status == Status::failed)
        return std::nullopt;
    kept->last = true;
    return kept;
}

}  // namespace

QImage VideoPlayer::frameImage(const QString& path, double time, std::stop_token stop)
{
    std::optional<VideoTrack> track;
    try {
        track.emplace(VideoTrack::open(path));
    } catch (const Failure&) {
        return {};
    }
    const FrameHandle shown = makeFrame();
    const double began = track->seek(time);
    std::optional<Shown> read = readShown(*track, time, *shown, stop);
    // A seek that landed after the time: read from the start.
    if ((!read || read->time > time + storedTimeRounding) && began > 0 && !stop.stop_requested()) {
        track->seek(0);
        read = readShown(*track, time, *shown, stop);
    }
    // Past its last picture the video has ended.
    if (!read || stop.stop_requested() || (read->last && time > track->duration()))
        return {};
    return uprightPicture(*track, *shown, widthScale(*track, exactFrameWidth));
}

std::optional<VideoPlayer::Thumbnail> VideoPlayer::thumbnail(const QString& path, double time, int largestSide)
{
    using Status = VideoTrack::Read::Status;
    std::optional<VideoTrack> track;
    try {
        track.emplace(VideoTrack::open(path));
    } catch (const Failure&) {
        return std::nullopt;
    }
    const double wanted = std::max(time, 0.0);
    const QSize upright = track->size();
    const double scale = std::min({1.0, double(largestSide) / std::max(upright.width(), 1),
                                   double(largestSide) / std::max(upright.height(), 1)});
    // The closest picture decoded on the way, for when none lies within 0.1 s.
    const FrameHandle closest = makeFrame();
    double closestDistance = anyThumbnail;
    bool haveClosest = false;
    track->seek(wanted);
    for (VideoTrack::Read read = track->read(); read.status == Status::picture; read = track->read()) {
        const double distance = std::abs(read.time - wanted);
        if (distance <= closeThumbnail)
            return Thumbnail{uprightPicture(*track, track->picture(), scale), true, distance <= storedTimeRounding};
        if (distance <= closestDistance) {
            av_frame_unref(closest.get());
            haveClosest = av_frame_ref(closest.get(), &track->picture()) >= 0;
            closestDistance = distance;
        }
        if (read.time > wanted)
            break;
    }
    if (!haveClosest)
        return std::nullopt;
    return Thumbnail{uprightPicture(*track, *closest, scale), false};
}

QImage VideoPlayer::makeImage(const QImage& picture, int largestWidth)
{
    if (picture.isNull())
        return {};
    const double scale = std::min(1.0, double(largestWidth) / std::max(picture.width(), 1));
    if (scale >= 1)
        return picture;
    // A run makes up to 20 of these a second: Qt's smooth scaling of
    // premultiplied pixels takes a fifteenth of the time of a bicubic
    // sws_scale between packed pictures, and looks the same at preview size.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return source.scaled(scaled(source.size(), scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
