#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class FrameSource;

// Makes the timeline's small pictures of one video, one after the other, from
// one opened file.
class ThumbnailMaker {
public:
    virtual ~ThumbnailMaker() = default;
    // A picture near the time, fitted inside the largest size; null when
    // none can be made.
    virtual QImage picture(double time) = 0;
};

// What the editor reads of the open video besides its probe and still
// pictures: the frames of a play, key-frame times and timeline thumbnails.
// Every call blocks while it reads: the model makes them off the main thread.
class EditorVideo {
public:
    virtual ~EditorVideo() = default;
    // The frames a play hands out, at most `largestWidth` pixels wide.
    // Throws VideoFailure.
    virtual std::unique_ptr<FrameSource> frames(const QString& path, int largestWidth) const = 0;
    // The key frame at or before the time; none when the video can't be read.
    virtual std::optional<double> keyframeBefore(const QString& path, double time) const = 0;
    // The first key frame strictly after the time; none without one or when
    // the video can't be read.
    virtual std::optional<double> keyframeAfter(const QString& path, double time) const = 0;
    // Pictures at most `width` × `height`, taken up to `tolerance` seconds
    // from the time asked for; none when the video can't be read.
    virtual std::unique_ptr<ThumbnailMaker> thumbnails(const QString& path, QSize largest, double tolerance) const = 0;
};
