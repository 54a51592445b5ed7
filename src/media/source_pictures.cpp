#include "media/source_pictures.h"

#include "media/caption_export_failure.h"
#include "media/video_failure.h"

namespace {

// Picture times and output times are each worked out in floating point;
// this much apart they still count as the same moment.
constexpr double sameMoment = 1e-6;
// Matroska and WebM store times to the millisecond, so a picture may be
// stamped up to half a millisecond after the frame it belongs to; without
// this leeway it would wait for the next frame and push the one after it out.
constexpr double stampRounding = 0.5e-3 + sameMoment;
constexpr double fallbackRate = 30;

}  // namespace

SourcePictures::SourcePictures(VideoTrack track)
    : track_(std::move(track))
    , step_(1 / track_.frameRate().value_or(fallbackRate))
    , shown_(makeFrame())
    , ahead_(makeFrame())
{
}

bool SourcePictures::readAhead()
{
    const VideoTrack::Read read = track_.read();
    switch (read.status) {
    case VideoTrack::Read::Status::picture:
        // A reference, not a copy: the decoder hands out a new buffer for
        // the next picture.
        av_frame_unref(ahead_.get());
        if (av_frame_ref(ahead_.get(), &track_.picture()) < 0)
            throw VideoFailure::cannotRead(errorText(AVERROR(ENOMEM)));
        aheadTime_ = read.time;
        hasAhead_ = true;
        return true;
    case VideoTrack::Read::Status::end:
        ended_ = true;
        return false;
    case VideoTrack::Read::Status::failed:
        break;
    }
    throw VideoFailure::cannotRead(read.failure);
}

const AVFrame* SourcePictures::frameAt(double time)
{
    while ((hasAhead_ || (!ended_ && readAhead())) && aheadTime_ <= time + stampRounding) {
        av_frame_unref(shown_.get());
        av_frame_move_ref(shown_.get(), ahead_.get());
        shownTime_ = aheadTime_;
        hasAhead_ = false;
        started_ = true;
        converted_ = false;
    }
    return started_ ? shown_.get() : nullptr;
}

QImage SourcePictures::at(double time)
{
    const AVFrame* const shown = frameAt(time);
    if (!shown)
        return {};
    if (!converted_) {
        // Let go of the last picture first, so that the converter writes the
        // new one into the same buffer instead of copying it aside.
        picture_ = QImage();
        picture_ = track_.orientation().upright(converter_.convert(*shown, track_.storedSize()));
        if (picture_.isNull())
            throw CaptionExporter::Failure::frameNotMade();
        converted_ = true;
    }
    return picture_;
}

bool SourcePictures::over(double time) const
{
    return ended_ && !hasAhead_ && (!started_ || time >= shownTime_ + step_ - sameMoment);
}
