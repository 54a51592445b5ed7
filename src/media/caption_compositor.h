#pragma once

#include "captions/caption_style.h"
#include "captions/captions.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

// Makes the frames of a captioned video: the upright source picture on a
// black frame, with room for a caption strip when the style asks for one,
// and the caption text shown at the frame's time drawn over it. One
// compositor serves one export and is used from one thread at a time.
class CaptionCompositor {
public:
    // `videoSize` is the upright picture's size; `frameSize` the output's,
    // at least as large (a strip adds height, odd sides are padded).
    CaptionCompositor(Captions captions, CaptionStyle style, QSize videoSize, QSize frameSize);

    // The frame at `time` (display time, seconds from the video's start)
    // for the source picture, which is scaled to the video size when it
    // differs from it; a null picture stands for black. The frame is
    // 32-bit premultiplied BGRA; its buffer is used again by a later call
    // once the caller no longer holds it.
    QImage compose(const QImage& picture, double time);

    // The caption picture shown at `time` and the frame row its top goes on;
    // nothing when no caption is shown. The picture is the video's width,
    // premultiplied BGRA, and lasts until a later call draws another.
    struct PlacedCaption {
        const QImage& picture;
        int top;
    };
    std::optional<PlacedCaption> captionAt(double time);

    // The frame row where the picture begins.
    int pictureRow() const { return pictureTop(position_, frameSize_.height(), videoSize_.height()); }

    // How many caption pictures were drawn: the one last drawn is kept and
    // used again while the text, its colour and the roll state stay the same.
    int captionPicturesDrawn() const { return captionPicturesDrawn_; }

    // Rows, counted from the frame's top, where the picture and a caption
    // picture of `captionHeight` rows begin. The picture sits at the top of
    // the frame, leaving any room below it to the captions, except for
    // captions at the top; `height` is the custom position's (0 the top of
    // the picture, 1 its bottom).
    static int pictureTop(Captions::Position position, int frameHeight, int videoHeight);
    static int captionTop(Captions::Position position, std::optional<double> height, int frameHeight,
                          int videoHeight, int captionHeight);

private:
    // The caption picture last drawn and what it was drawn for.
    struct DrawnCaption {
        Captions::ShownText shown;
        std::optional<RollState> roll;
        std::optional<QImage> picture;  // none when there was nothing to draw
    };

    const std::optional<QImage>& captionPicture(double time);

    Captions captions_;
    CaptionStyle style_;
    QSize videoSize_;
    QSize frameSize_;
    Captions::Position position_;
    std::vector<QImage> frames_;  // of the frame size; the caller may hold a few
    std::optional<DrawnCaption> drawn_;
    int captionPicturesDrawn_ = 0;
};
