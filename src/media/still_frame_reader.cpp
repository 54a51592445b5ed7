#include "media/still_frame_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Status = VideoTrack::Read::Status;

// Exact frames are shown in previews, which are at most this wide.
constexpr int exactFrameWidth = 1280;
// A picture stored this little after the wanted time is the picture at that
// time: stored times are rounded to the file's time base.
constexpr double storedTimeRounding = 0.001;
// How far from the wanted time a thumbnail may lie, tried in this order.
constexpr double closeThumbnail = 0.1;
constexpr double anyThumbnail = 600;

}  // namespace

VideoTrack* StillFrameReader::track()
{
    if (!track_) {
        try {
            track_.emplace(VideoTrack::open(path_, 1));
        } catch (const VideoFailure&) {
            return nullptr;
        }
        forgetPosition();
    }
    return &*track_;
}

void StillFrameReader::forgetPosition()
{
    currentTime_.reset();
    nextRead_.reset();
}

bool StillFrameReader::readsOnTo(const double time)
{
    if (!currentTime_ || *currentTime_ > time + storedTimeRounding
        || (nextRead_ && nextRead_->status == Status::failed))
        return false;
    const std::optional<double> keyframe = track_->indexedKeyframeBefore(time);
    return keyframe && *keyframe <= *currentTime_ + storedTimeRounding;
}

double StillFrameReader::restart(const double time)
{
    forgetPosition();
    return track_->seek(time);
}

const VideoTrack::Read& StillFrameReader::peekNext()
{
    if (!nextRead_) {
        nextRead_ = track_->read();
        av_frame_unref(next_.get());
        if (nextRead_->status == Status::picture && av_frame_ref(next_.get(), &track_->picture()) < 0)
            nextRead_ = VideoTrack::Read{Status::failed, 0, QStringLiteral("out of memory")};
    }
    return *nextRead_;
}

void StillFrameReader::takeNext()
{
    std::swap(current_, next_);
    currentTime_ = nextRead_->time;
    nextRead_.reset();
}

QImage StillFrameReader::upright(const AVFrame& picture, const QSize largest, const QSize shown)
{
    const VideoOrientation& orientation = track_->orientation();
    const QSize stored(picture.width, picture.height);
    const QSize upright = orientation.upright(stored);
    const double scale = std::min({1.0, double(largest.width()) / std::max(upright.width(), 1),
                                   double(largest.height()) / std::max(upright.height(), 1)});
    const QSize bound = VideoPlayer::scaledDown(upright, scale);
    if (shown.isEmpty())
        return orientation.upright(converter_.convert(picture, orientation.upright(bound)));
    const bool fits = shown.width() <= bound.width() && shown.height() <= bound.height();
    // A quarter turn is its own inverse: the upright size turned is the stored one.
    return orientation.upright(shownConverter_.convert(picture, orientation.upright(fits ? shown : bound)));
}

// Reads up to the picture on screen at `time`, the last one whose
// presentation time is at or before it, which becomes the current picture;
// when the first picture read comes after the time, that one. Nothing when
// reading fails before, no picture comes or `stop` is requested.
std::optional<StillFrameReader::Shown> StillFrameReader::readShown(const double time, const std::stop_token& stop)
{
    std::optional<Shown> kept = currentTime_ ? std::optional(Shown{*currentTime_}) : std::nullopt;
    for (;;) {
        if (stop.stop_requested())
            return std::nullopt;
        const VideoTrack::Read& next = peekNext();
        if (next.status != Status::picture)
            break;
        const bool after = next.time > time + storedTimeRounding;
        if (after && kept)
            return kept;
        takeNext();
        kept = Shown{*currentTime_};
        if (after)
            return kept;
    }
    if (!kept || nextRead_->status == Status::failed) {
        forgetPosition();
        return std::nullopt;
    }
    kept->last = true;
    return kept;
}

QImage StillFrameReader::frameImage(const double time, const QSize shown, const std::stop_token stop)
{
    const std::lock_guard guard(lock_);
    if (!track())
        return {};
    const double began = readsOnTo(time) ? 0 : restart(time);
    std::optional<Shown> read = readShown(time, stop);
    // A seek that landed after the time: read from the start.
    if ((!read || read->time > time + storedTimeRounding) && began > 0 && !stop.stop_requested()) {
        restart(0);
        read = readShown(time, stop);
    }
    // Past its last picture the video has ended.
    if (!read || stop.stop_requested() || (read->last && time > track_->duration()))
        return {};
    return upright(*current_, QSize(exactFrameWidth, std::numeric_limits<int>::max()), shown);
}

VideoPlayer::Thumbnail StillFrameReader::readOnTo(const double time, const QSize largest, const QSize shown)
{
    const std::optional<Shown> read = readShown(time, {});
    // Reading that fails on the way, or a video that ends before the time,
    // leaves the last picture read: nearer than the one reading started
    // from, though maybe not the one on screen at the time.
    const bool atTime = read && !(read->last && time > track_->duration());
    return VideoPlayer::Thumbnail{upright(*current_, largest, shown), true, atTime};
}

std::optional<VideoPlayer::Thumbnail> StillFrameReader::thumbnail(const double time, const int largestSide,
                                                                  const QSize shown)
{
    const std::lock_guard guard(lock_);
    if (!track())
        return std::nullopt;
    const double wanted = std::max(time, 0.0);
    const QSize largest(largestSide, largestSide);
    // The closest picture decoded on the way, for when none lies within 0.1 s.
    const FrameHandle closest = makeFrame();
    double closestDistance = anyThumbnail;
    bool haveClosest = false;
    const auto consider = [&](const double at) -> std::optional<VideoPlayer::Thumbnail> {
        const double distance = std::abs(at - wanted);
        if (distance <= closeThumbnail) {
            if (reach_ == ThumbnailReach::atTime && at <= wanted + storedTimeRounding)
                return readOnTo(wanted, largest, shown);
            return VideoPlayer::Thumbnail{upright(*current_, largest, shown), true, distance <= storedTimeRounding};
        }
        if (distance <= closestDistance) {
            av_frame_unref(closest.get());
            haveClosest = av_frame_ref(closest.get(), current_.get()) >= 0;
            closestDistance = distance;
        }
        return std::nullopt;
    };
    if (readsOnTo(wanted)) {
        if (std::optional<VideoPlayer::Thumbnail> near = consider(*currentTime_))
            return near;
    } else {
        restart(wanted);
    }
    while (peekNext().status == Status::picture) {
        takeNext();
        if (std::optional<VideoPlayer::Thumbnail> near = consider(*currentTime_))
            return near;
        if (*currentTime_ > wanted)
            break;
    }
    if (nextRead_ && nextRead_->status == Status::failed)
        forgetPosition();
    if (!haveClosest)
        return std::nullopt;
    return VideoPlayer::Thumbnail{upright(*closest, largest, shown), false};
}
