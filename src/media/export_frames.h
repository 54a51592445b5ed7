#pragma once

#include "media/av_handles.h"
#include "media/bgra_to_yuv.h"
#include "media/caption_compositor.h"
#include "media/source_pictures.h"
#include "media/video_colors.h"
#include "media/yuv_caption.h"

#include <QSize>

#include <optional>
#include <vector>

// The frames of an export as the encoder takes them: YUV 4:2:0 of the frame
// size in the output's colours. A source picture that is already such,
// upright and at the video's size, is copied as it is and only the caption
// is blended over it, so the picture loses nothing to a round trip through
// RGB; any other picture is composed in BGRA and converted. Used from one
// thread at a time.
class ExportFrames {
public:
    // `upright` says whether the video's pictures stand upright as stored;
    // `colors` are the output's.
    ExportFrames(SourcePictures& pictures, CaptionCompositor& compositor, QSize videoSize, QSize frameSize,
                 bool upright, const VideoColors& colors);

    // The frame at `time`, a reference the caller may hold while later frames
    // are made; null once the source has nothing left to show then. Throws
    // CaptionExporter::Failure::frameNotMade, and what reading the source
    // throws.
    FrameHandle at(double time);

private:
    bool canCopy(const AVFrame& picture) const;
    AVFrame& freeFrame();
    void copyPicture(const AVFrame* picture, AVFrame& frame);
    void drawCaption(double time, AVFrame& frame);

    SourcePictures& pictures_;
    CaptionCompositor& compositor_;
    QSize videoSize_;
    QSize frameSize_;
    VideoColors colors_;
    bool copies_;  // pictures may be copied: the layout keeps 4:2:0 blocks whole
    BgraToYuv toYuv_;
    std::vector<FrameHandle> frames_;  // of the frame size; the caller may hold a few
    std::optional<YuvCaption> caption_;
    int captionDrawn_ = -1;  // the compositor's count when caption_ was made
};
