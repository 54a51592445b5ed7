#include "media/frame_source.h"
#include "media/track_frame_source.h"
#include "media/video_player.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// Keeps a picture whose stored time lies a hair before the wanted time.
constexpr double startAllowance = 0.001;
// Failed passes in a row without a delivered picture that recovery allows.
constexpr int failuresAllowed = 2;

}  // namespace

VideoPlayer::VideoPlayer(std::shared_ptr<PlaybackClock> clock) : clock_(std::move(clock)) {}

bool VideoPlayer::readFlag(const bool& flag) const
{
    const std::lock_guard lock(lock_);
    return flag;
}

bool VideoPlayer::cancelled() const { return readFlag(cancelled_); }
bool VideoPlayer::paused() const { return readFlag(paused_); }

void VideoPlayer::setCancelled(bool cancelled)
{
    {
        const std::lock_guard lock(lock_);
        cancelled_ = cancelled;
    }
    clock_->wake();
}

void VideoPlayer::setPaused(bool paused)
{
    {
        const std::lock_guard lock(lock_);
        paused_ = paused;
    }
    clock_->wake();
}

bool VideoPlayer::play(const QString& path, double start, std::optional<double> end, double rate,
                       const FrameCallback& frame)
{
    std::optional<VideoTrack> track;
    try {
        track.emplace(VideoTrack::open(path));
    } catch (const Failure&) {
        // A file that is gone, or that this user may not read, says so in
        // the system's words; one that is there but isn't media has no video
        // to play either.
        if (!QFileInfo(path).isReadable())
            throw;
        throw Failure::noVideoTrack();
    }
    TrackFrameSource source(std::move(*track));
    return play(source, start, end, rate, frame);
}

bool VideoPlayer::play(FrameSource& source, double start, std::optional<double> end, double rate,
                       const FrameCallback& frame)
{
    using Status = VideoTrack::Read::Status;
    const double r = effectiveRate(rate);
    const double s = start >= 0 ? start : 0;
    PlaybackClock& clock = *clock_;

    double from = s;
    double seek = s;
    double last = -std::numeric_limits<double>::infinity();
    bool started = false;
    int failures = 0;

    for (;;) {  // one pass per recovery
        const double threshold = from - startAllowance;
        std::optional<double> anchor;
        QString failure;
        bool delivered = false;
        double began = 0;
        for (;;) {  // one reading attempt; a second one reads from the file's start
            delivered = false;
            began = source.start(std::min(from, seek));
            VideoTrack::Read read;
            for (read = source.next(); read.status == Status::picture; read = source.next()) {
                if (cancelled())
                    return false;
                const double t = read.time;
                if (end && t >= *end) {
                    read.status = Status::end;
                    break;
                }
                if (!(t > last) || t < threshold)
                    continue;
                if (!anchor)
                    anchor = clock.now() - (t - s) / r;
                if (!started && onStarted)
                    onStarted();
                started = true;
                if (paused()) {
                    const double pauseStart = clock.now();
                    while (paused()) {
                        if (cancelled())
                            return false;
                        clock.waitUntil(clock.now() + pausePoll);
                    }
                    *anchor += clock.now() - pauseStart;
                }
                // A pause that comes during this wait holds the next picture,
                // not this one; a cancel ends the wait.
                const double due = *anchor + (t - s) / r;
                while (clock.now() < due && !cancelled())
                    clock.waitUntil(due);
                if (cancelled())
                    return false;
                const QImage picture = source.picture();
                if (!picture.isNull())
                    frame(picture, t);
                last = t;
                delivered = true;
            }
            if (read.status == Status::end)
                return !cancelled();
            failure = read.failure.isEmpty() ? QStringLiteral("unknown") : read.failure;
            // Reading that fails before the first picture of the whole call
            // and began after the file's start gets one more try from the
            // start. Once pictures were delivered, recovery takes over: a
            // read from the start would decode everything up to the last
            // picture again.
            if (delivered || std::isfinite(last) || !(began > 0))
                break;
            seek = 0;
        }

        if (delivered)
            failures = 0;
        else if (++failures > failuresAllowed)
            throw Failure::cannotRead(failure);
        if (!std::isfinite(last))
            throw Failure::cannotRead(failure);
        if (onResume)
            onResume(last, failure);
        seek = last;
        const double resumeAt = clock.now() + resumeDelay;
        while (clock.now() < resumeAt && !cancelled())
            clock.waitUntil(resumeAt);
        from = last > 0 ? last : 0;
    }
}
