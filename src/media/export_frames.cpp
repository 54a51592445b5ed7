/*
 * Makes one encoder-ready YUV frame per call, by one of two paths that fill the same pool of
 * reusable frames. at() fetches the source picture of the moment, takes a free pool frame, then
 * either copies the planes and blends the caption in, or has the compositor draw in BGRA and
 * converts the result. What it hands out is a new reference to the pool frame, and that reference
 * keeps freeFrame() from picking the frame again until the caller drops it.
 */
#include "media/export_frames.h"

#include "media/caption_export_failure.h"

#include <algorithm>
#include <cstring>

using CaptionExporter::Failure;

namespace {

bool even(int n)
{
    return n % 2 == 0;
}

}  // namespace

// One chroma row serves two luma rows, so an odd picture row or side would split a pair: a picture
// starting at row 5 would have its chroma start at row 2, which belongs to luma rows 4 and 5.
ExportFrames::ExportFrames(SourcePictures& pictures, CaptionCompositor& compositor, QSize videoSize,
                           QSize frameSize, bool upright, const VideoColors& colors)
    : pictures_(pictures)
    , compositor_(compositor)
    , videoSize_(videoSize)
    , frameSize_(frameSize)
    , colors_(colors)
    , copies_(upright && even(videoSize.width()) && even(videoSize.height()) && videoSize.width() == frameSize.width()
              && even(compositor.pictureRow()))
    , toYuv_(frameSize, colors)
{
}

bool ExportFrames::canCopy(const AVFrame& picture) const
{
    const bool fourTwoZero = picture.format == AV_PIX_FMT_YUV420P || picture.format == AV_PIX_FMT_YUVJ420P;
    // The YUVJ format implies full range whatever the tag says; plain YUV420P with no range tag
    // counts as limited.
    const bool full = picture.format == AV_PIX_FMT_YUVJ420P || picture.color_range == AVCOL_RANGE_JPEG;
    return fourTwoZero && picture.width == videoSize_.width() && picture.height == videoSize_.height()
           && full == colors_.fullRange()
           && workingMatrix(picture.colorspace) == workingMatrix(colors_.matrix);
}

AVFrame& ExportFrames::freeFrame()
{
    // Frames the caller still holds are left to it. The others are written
    // into again: a new frame of a large video costs the system more to
    // hand out than to fill.
    const auto free = std::find_if(frames_.begin(), frames_.end(),
                                   [](const FrameHandle& frame) { return av_frame_is_writable(frame.get()); });
    if (free != frames_.end())
        return **free;
    FrameHandle made = makeFrame();
    if (!made)
        throw Failure::frameNotMade();
    made->format = AV_PIX_FMT_YUV420P;
    made->width = frameSize_.width();
    made->height = frameSize_.height();
    made->colorspace = colors_.matrix;
    made->color_range = colors_.range;
    made->color_primaries = colors_.primaries;
    made->color_trc = colors_.transfer;
    if (av_frame_get_buffer(made.get(), 0) < 0)
        throw Failure::frameNotMade();
    return *frames_.emplace_back(std::move(made));
}

void ExportFrames::copyPicture(const AVFrame* picture, AVFrame& frame)
{
    // The picture spans the frame's width; rows it leaves are black.
    const int top = compositor_.pictureRow();
    const int rows = picture ? videoSize_.height() : 0;
    // Luma black is 0 in full range and 16 in limited; 128 is colourless chroma in both.
    const uint8_t black = colors_.fullRange() ? 0 : 16;
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int width = frameSize_.width() >> shift;
        const int height = frameSize_.height() >> shift;
        // For a 1080-row picture at row 120, luma fills rows 120 to 1199 and chroma 60 to 599.
        // Without a picture first equals last, so the null pointer is never read.
        const int first = top >> shift;
        const int last = (top + rows) >> shift;
        const uint8_t fill = plane == 0 ? black : 128;
        for (int y = 0; y < height; ++y) {
            uint8_t* const row = frame.data[plane] + std::ptrdiff_t(y) * frame.linesize[plane];
            if (y >= first && y < last)
                std::memcpy(row, picture->data[plane] + std::ptrdiff_t(y - first) * picture->linesize[plane], width);
            else
                std::memset(row, fill, width);
        }
    }
}

void ExportFrames::drawCaption(double time, AVFrame& frame)
{
    const std::optional<CaptionCompositor::PlacedCaption> caption = compositor_.captionAt(time);
    if (!caption)
        return;
    // captionAt() must run first, as it may raise this count. Starting at -1 makes the first
    // caption build caption_ before it is used.
    if (captionDrawn_ != compositor_.captionPicturesDrawn()) {
        caption_.emplace(caption->picture, caption->top, colors_);
        captionDrawn_ = compositor_.captionPicturesDrawn();
    }
    caption_->drawOver(frame);
}

FrameHandle ExportFrames::at(double time)
{
    const AVFrame* const picture = pictures_.frameAt(time);
    if (pictures_.over(time))
        return {};
    AVFrame& frame = freeFrame();
    if (copies_ && (!picture || canCopy(*picture))) {
        copyPicture(picture, frame);
        drawCaption(time, frame);
    } else {
        const QImage composed = compositor_.compose(pictures_.at(time), time);
        if (composed.isNull() || !toYuv_.convert(composed, frame))
            throw Failure::frameNotMade();
    }
    FrameHandle handed(av_frame_clone(&frame));
    if (!handed)
        throw Failure::frameNotMade();
    return handed;
}
