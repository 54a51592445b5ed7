#include "editor/ffmpeg_editor_video.h"

#include "media/bgra_converter.h"
#include "media/frame_source.h"
#include "media/video_failure.h"
#include "media/video_track.h"
#include "platform/numbers.h"

#include <algorithm>

namespace {

// The stored size that turns out at most `largest` once upright, never enlarged.
QSize storedSizeWithin(const VideoTrack& track, const QSize largest)
{
    const QSize upright = track.size();
    const double scale = std::min({1.0, double(largest.width()) / std::max(upright.width(), 1),
                                   double(largest.height()) / std::max(upright.height(), 1)});
    const QSize stored = track.storedSize();
    if (scale >= 1)
        return stored;
    return {std::max(1, int(roundedToInteger(stored.width() * scale))),
            std::max(1, int(roundedToInteger(stored.height() * scale)))};
}

// Frames converted straight to the size a play shows, so that a full-size
// picture is never made only to be scaled down again.
class PreviewFrameSource final : public FrameSource {
public:
    PreviewFrameSource(VideoTrack track, const int largestWidth)
        : track_(std::move(track))
        , largest_(storedSizeWithin(track_, QSize(largestWidth, std::max(track_.size().height(), 1))))
        , size_(largest_)
    {
    }

    double start(const double time) override { return track_.seek(time); }
    VideoTrack::Read next() override { return track_.read(); }
    QImage picture() override { return track_.orientation().upright(converter_.convert(track_.picture(), size_)); }

    void showAt(const QSize upright) override
    {
        const QSize stored = track_.orientation().upright(upright);  // a quarter turn is its own inverse
        const bool fits = !stored.isEmpty() && stored.width() <= largest_.width() && stored.height() <= largest_.height();
        size_ = fits ? stored : largest_;
    }

private:
    VideoTrack track_;
    QSize largest_;  // the stored size scaled to the widest picture a play shows
    QSize size_;
    BgraConverter converter_{BgraConverter::played};
};

// Key frames, which decode on their own: one picture per seek.
class KeyframeThumbnails final : public ThumbnailMaker {
public:
    KeyframeThumbnails(VideoTrack track, const QSize largest, const double tolerance)
        : track_(std::move(track))
        , size_(storedSizeWithin(track_, largest))
        , tolerance_(tolerance)
    {
    }

    QImage picture(const double time) override
    {
        using Status = VideoTrack::Read::Status;
        const double wanted = std::max(time, 0.0);
        track_.seek(wanted);
        // A key frame further back than the tolerance is read past.
        for (VideoTrack::Read read = track_.read(); read.status == Status::picture; read = track_.read()) {
            if (read.time >= wanted - tolerance_)
                return track_.orientation().upright(converter_.convert(track_.picture(), size_));
        }
        return {};
    }

private:
    VideoTrack track_;
    QSize size_;
    double tolerance_;
    BgraConverter converter_;
};

// One decoding thread: more would hold the first picture after a seek back
// until as many pictures were decoded.
std::optional<VideoTrack> openedForSeeking(const QString& path)
{
    try {
        return VideoTrack::open(path, 1);
    } catch (const VideoFailure&) {
        return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<FrameSource> FFmpegEditorVideo::frames(const QString& path, const int largestWidth) const
{
    return std::make_unique<PreviewFrameSource>(VideoTrack::open(path), largestWidth);
}

std::optional<double> FFmpegEditorVideo::keyframeBefore(const QString& path, const double time) const
{
    std::optional<VideoTrack> track = openedForSeeking(path);
    if (!track)
        return std::nullopt;
    return track->keyframeBefore(time);
}

std::optional<double> FFmpegEditorVideo::keyframeAfter(const QString& path, const double time) const
{
    std::optional<VideoTrack> track = openedForSeeking(path);
    if (!track)
        return std::nullopt;
    return track->keyframeAfter(time);
}

std::unique_ptr<ThumbnailMaker> FFmpegEditorVideo::thumbnails(const QString& path, const QSize largest,
                                                              const double tolerance) const
{
    std::optional<VideoTrack> track = openedForSeeking(path);
    if (!track)
        return nullptr;
    return std::make_unique<KeyframeThumbnails>(std::move(*track), largest, tolerance);
}
