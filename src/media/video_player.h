#pragma once

#include "media/playback_clock.h"
#include "media/video_failure.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

class FrameSource;

// Plays the pictures of one video file at the pace of real time, scaled by a
// rate, and holds the stateless operations that learn about a video: probes,
// thumbnails and exact frames. A player serves one call of play(); its owner
// pauses and cancels it from any thread.
//
// The static operations block their caller while they read the file; run them
// on a worker thread. Each opens the file afresh, so they may run at the same
// time on the same file; a StillFrameReader keeps it open for a series of
// still pictures.
class VideoPlayer {
public:
    using Failure = VideoFailure;
    // The picture is upright 32-bit BGRA; it belongs to the caller only
    // during the call unless the caller keeps a copy of the QImage.
    using FrameCallback = std::function<void(const QImage& picture, double time)>;

    struct Probe {
        double duration = 0;
        QSizeF size;  // upright
        std::optional<double> frameRate;  // nominal pictures per second, when the file states it
    };
    struct Thumbnail {
        QImage picture;
        bool exact = false;  // within 0.1 s of the time asked for
        // The picture on screen at the time asked for: its own time is that
        // time. When false, the picture there may be another one.
        bool atTime = false;
    };

    // How long a stalled decoder waits before reading resumes, and how often
    // a paused player looks at its flags.
    static constexpr double resumeDelay = 0.5;
    static constexpr double pausePoll = 0.05;

    explicit VideoPlayer(std::shared_ptr<PlaybackClock> clock = std::make_shared<SteadyPlaybackClock>());

    // Called on the playing thread when decoding failed and playback goes on
    // after the given media time; the text is the failure's.
    std::function<void(double time, const QString& failure)> onResume;
    // Called once on the playing thread, when the first picture to hand out
    // has been found.
    std::function<void()> onStarted;

    void setCancelled(bool cancelled);
    bool cancelled() const;
    void setPaused(bool paused);
    bool paused() const;

    // Hands every picture from `start` (negative: 0) up to `end` (none: the
    // end of the file) to `frame` at its time, scaled by `rate` (0.05 or less,
    // or not a number: 1). Runs on the calling thread until playback is over:
    // true when reading came to its end, false when cancelled. Throws Failure
    // when the video can't be read.
    bool play(const QString& path, double start, std::optional<double> end, double rate, const FrameCallback& frame);
    // The rate play() keeps to when asked for `rate`.
    static double effectiveRate(double rate) { return rate > 0.05 ? rate : 1; }
    bool play(FrameSource& source, double start, std::optional<double> end, double rate, const FrameCallback& frame);

    // Duration and upright size. Throws Failure.
    static Probe probe(const QString& path);
    // Whether a picture can be decoded in the first second; false on any failure.
    static bool canDecodeStart(const QString& path);
    // Whether a picture can be decoded from the key frame before the middle of
    // a video longer than 4 s; true on every failure before that test read.
    static bool canDecodeMiddle(const QString& path);
    // A quick upright picture at a time, at most `largestSide` pixels on
    // either side, preferably within 0.1 s of the time; nothing on failure.
    static std::optional<Thumbnail> thumbnail(const QString& path, double time, int largestSide);
    // The picture on screen at the time: the last one whose presentation
    // time is at or before it (the first picture for a time before it),
    // upright and at most 1280 pixels wide; null past the end, on failure or
    // once `stop` is requested.
    static QImage frameImage(const QString& path, double time, std::stop_token stop = {});
    // The picture scaled down to at most `largestWidth` pixels wide, never up;
    // null when it can't be scaled.
    static QImage makeImage(const QImage& picture, int largestWidth);
    // `size` scaled by `scale` when that makes it smaller, at least a pixel
    // either way.
    static QSize scaledDown(QSize size, double scale);

private:
    bool readFlag(const bool& flag) const;

    std::shared_ptr<PlaybackClock> clock_;
    mutable std::mutex lock_;
    bool cancelled_ = false;
    bool paused_ = false;
};
