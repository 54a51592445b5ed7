#pragma once

#include "media/av_handles.h"
#include "media/bgra_converter.h"
#include "media/still_frames.h"
#include "media/video_track.h"

#include <QString>

#include <mutex>
#include <optional>

// Still pictures of one video file, read through one decoder that stays open
// from one call to the next: a seek costs neither opening the file again
// (which grows with the video's length) nor a new scaler, and a picture
// asked for a little after the last one read is reached by reading on
// instead of decoding again from its key frame. The file is opened at the
// first call and again after a failed one. Calls from several threads take
// turns.
class StillFrameReader final : public StillFrames {
public:
    // How far a thumbnail reads: to the first picture within a tenth of a
    // second of the time, or on from there to the picture on screen at the
    // time. With the decoder kept open the few pictures more cost less than
    // the second read and picture an exact frame would take after it.
    enum class ThumbnailReach { near, atTime };

    explicit StillFrameReader(QString path, const ThumbnailReach reach = ThumbnailReach::near)
        : path_(std::move(path))
        , reach_(reach)
    {
    }

    std::optional<VideoPlayer::Thumbnail> thumbnail(double time, int largestSide, QSize shown = {}) override;
    QImage frameImage(double time, QSize shown = {}, std::stop_token stop = {}) override;

private:
    // The picture frameImage() settled on: its time, and whether the video
    // ended after it.
    struct Shown {
        double time = 0;
        bool last = false;
    };

    // The track, opened when it is not; null when the file can't be read.
    VideoTrack* track();
    // Whether reading on from the current picture reaches `time` with no
    // more decoding than a seek would take: the current picture comes
    // before it and no key frame lies between them.
    bool readsOnTo(double time);
    // Seeks to the key frame at or before `time`; gives its time as
    // VideoTrack::seek does.
    double restart(double time);
    // The picture after the current one, read once and kept until taken.
    const VideoTrack::Read& peekNext();
    // The picture peekNext() gave becomes the current one.
    void takeNext();
    std::optional<Shown> readShown(double time, const std::stop_token& stop);
    // A thumbnail read on from the current picture, within a tenth of a
    // second before `time`, to the picture on screen at `time`.
    VideoPlayer::Thumbnail readOnTo(double time, QSize largest, QSize shown);
    // The picture made upright at most `largest` (upright) in size, and at
    // `shown` when that is known and fits.
    QImage upright(const AVFrame& picture, QSize largest, QSize shown);
    // Forgets where reading stands, so that the next call seeks.
    void forgetPosition();

    std::mutex lock_;
    const QString path_;
    const ThumbnailReach reach_;
    std::optional<VideoTrack> track_;
    BgraConverter converter_;
    // Pictures made at the size the screen shows them are copied onto it:
    // opaque, and scaled bilinearly as played frames are.
    BgraConverter shownConverter_{{.format = QImage::Format_RGB32, .scaling = SWS_BILINEAR}};
    // The last picture taken, and its time while reading may go on from it.
    FrameHandle current_ = makeFrame();
    std::optional<double> currentTime_;
    // A picture read past the current one (or the end of reading) that no
    // call has taken yet.
    FrameHandle next_ = makeFrame();
    std::optional<VideoTrack::Read> nextRead_;
};
