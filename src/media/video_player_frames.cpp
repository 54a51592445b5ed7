#include "media/bgra_converter.h"
#include "media/video_player.h"
#include "media/video_track.h"

#include "platform/numbers.h"

#include <algorithm>

namespace {

// Exact frames are shown in previews, which are at most this wide.
constexpr int exactFrameWidth = 1280;
// A frame stored a little before the wanted time still counts as the frame
// at that time.
constexpr double exactFrameAllowance = 0.01;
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

// Reads from the current position to the first picture at or after
// `threshold`; false when reading ends without one or `stop` is requested.
bool readUpTo(VideoTrack& track, double threshold, const std::stop_token& stop)
{
    using Status = VideoTrack::Read::Status;
    for (VideoTrack::Read read = track.read(); read.status == Status::picture; read = track.read()) {
        if (stop.stop_requested())
            return false;
        if (read.time >= threshold)
            return true;
    }
    return false;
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
    const double threshold = time - exactFrameAllowance;
    const double began = track->seek(time);
    bool found = readUpTo(*track, threshold, stop);
    if (!found && began > 0 && !stop.stop_requested()) {
        track->seek(0);
        found = readUpTo(*track, threshold, stop);
    }
    if (!found || stop.stop_requested())
        return {};
    return uprightPicture(*track, track->picture(), widthScale(*track, exactFrameWidth));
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
            return Thumbnail{uprightPicture(*track, track->picture(), scale), true};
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
