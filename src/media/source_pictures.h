#pragma once

#include "media/av_handles.h"
#include "media/bgra_converter.h"
#include "media/video_track.h"

#include <QImage>

// The source pictures of an export, asked for at output times that only grow:
// at each time the latest picture shown at or before it, upright and at the
// video's size. Pictures passed over between two times are never converted.
class SourcePictures {
public:
    explicit SourcePictures(VideoTrack track);

    // Null before the first picture (the frame is black there). Throws
    // VideoFailure when the video can't be read, CaptionExporter::Failure
    // when a picture can't be converted.
    QImage at(double time);
    // The decoded picture at `time` as the video stores it, not converted;
    // null before the first picture. Valid until the next call.
    const AVFrame* frameAt(double time);
    // Whether nothing is left to show at `time`: reading has come to the end
    // and the last picture has had its whole duration. Valid after at(time).
    bool over(double time) const;
    // Whether at() has found any picture yet.
    bool started() const { return started_; }

private:
    // Reads the next picture into ahead_; false at the end.
    bool readAhead();

    VideoTrack track_;
    BgraConverter converter_;
    double step_;               // a source picture's duration
    FrameHandle shown_;         // the latest picture at or before the last time asked
    double shownTime_ = 0;
    FrameHandle ahead_;         // the first picture after it, read but not shown yet
    double aheadTime_ = 0;
    bool hasAhead_ = false;
    bool ended_ = false;
    bool started_ = false;
    QImage picture_;            // shown_, converted
    bool converted_ = true;
};
