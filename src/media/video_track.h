#pragma once

#include "media/av_handles.h"
#include "media/media_file.h"
#include "media/video_orientation.h"

#include <QSize>
#include <QString>

#include <optional>

// The first real video stream of a local file (cover art is not video), opened
// for probing and for decoding pictures in presentation order. Every media time
// in the system counts from the stream's start: time = (pts − start) × time base.
// One track serves one thread at a time; open a track per task.
class VideoTrack {
public:
    // How long the decoder may take in media time without giving a picture
    // before reading counts as failed. Reading the same stretch again (after
    // a seek back) crosses it, and fails only this much further on.
    static constexpr double stallLimit = 2.0;

    struct Read {
        enum class Status { picture, end, failed };
        Status status = Status::end;
        double time = 0;  // of the picture, in seconds
        QString failure;  // FFmpeg's text when reading failed
    };

    // Opens a file on the local disk; no other protocol is reachable from a
    // path. Throws VideoFailure: cannotRead when the file can't be read as a
    // media file, noVideoTrack when it holds no video. `decoderThreads` 0 lets
    // FFmpeg choose.
    static VideoTrack open(const QString& path, int decoderThreads = 0);

    VideoTrack(VideoTrack&&) = default;
    VideoTrack& operator=(VideoTrack&&) = default;

    double duration() const;
    // The stream's place on the file's timeline; its start is time 0 of
    // every read.
    StreamSpan span() const { return streamSpan(*format_, *stream_); }
    QSize storedSize() const;
    QSize size() const { return orientation_.upright(storedSize()); }
    const VideoOrientation& orientation() const { return orientation_; }
    const AVCodecParameters& parameters() const { return *stream_->codecpar; }
    // The stream's place among the file's streams.
    int streamIndex() const { return stream_->index; }
    std::optional<double> frameRate() const;

    // Presentation time of the key frame at or before `time` (never later than
    // it, 0 when there is none); `time` itself when the file has no key-frame
    // index. Moves the reading position.
    double keyframeBefore(double time);
    // Presentation time of the first key frame strictly after `time`, or
    // after 0 for a negative time; nothing without one or without an index.
    // Moves the reading position.
    std::optional<double> keyframeAfter(double time);
    // The stored time of the last indexed key frame at or before `time`,
    // looked up without moving the reading position: for MP4 files the
    // decode time, which may lie a few pictures before the presentation
    // time. Nothing without an index or such a key frame.
    std::optional<double> indexedKeyframeBefore(double time) const;

    // Places reading so that the next picture is the key frame at or before
    // `time` (the file's first picture for 0 or less). Gives the time of that
    // key frame, or `time` itself when the indexed key frame there gives no
    // picture. Without an index it steps back until a picture is found.
    double seek(double time);
    // The next picture in presentation order; it stays in picture() until the
    // next read or seek. Packets that fail as invalid data are skipped.
    Read read();
    const AVFrame& picture() const { return *picture_; }

private:
    VideoTrack() = default;

    double seconds(int64_t timestamp) const;
    int64_t timestamp(double seconds) const;
    bool openDecoder(QString& failure);
    void restartDecoding();
    void seekToStart();
    // The key frame at or before `time` for seek(); nothing when the search
    // reached the file's start.
    std::optional<double> seekByIndex(double time);
    std::optional<double> seekWithoutIndex(double time);
    Read readFromDecoder();
    // Seeks the demuxer and reads the first picture there, which read() then
    // gives again; nothing when the demuxer can't seek.
    std::optional<Read> readAfterSeek(int64_t target, int flags);

    FormatContextHandle format_;
    CodecContextHandle decoder_;
    FrameHandle picture_;
    PacketHandle packet_;
    AVStream* stream_ = nullptr;
    int decoderThreads_ = 0;
    int64_t startTimestamp_ = 0;
    bool indexed_ = false;  // the file tells where its key frames lie
    bool timed_ = true;     // its packets state their times (a raw stream's do not)
    VideoOrientation orientation_;
    bool atStart_ = true;
    bool draining_ = false;
    std::optional<Read> pending_;
    std::optional<int64_t> firstPacketTimestamp_;
    std::optional<double> stallStart_;
    std::optional<double> stalledUpTo_;  // where the last stall was reported
    std::optional<double> lastPictureTime_;  // none: the next untimed picture is the first
};
