#include "media/caption_compositor.h"

#include "media/scaler_image.h"

#include "platform/numbers.h"

#include <QPainter>

#include <algorithm>

CaptionCompositor::CaptionCompositor(Captions captions, CaptionStyle style, QSize videoSize, QSize frameSize)
    : captions_(std::move(captions))
    , style_(std::move(style))
    , videoSize_(videoSize)
    , frameSize_(frameSize)
    , position_(captions_.effectivePosition(style_))
{
}

// The placements below are worked out with y growing upwards from the
// frame's bottom edge, and turned into rows from the top at the end, so that
// a half rounds the same way as everywhere else the captions are placed.

int CaptionCompositor::pictureTop(Captions::Position position, int frameHeight, int videoHeight)
{
    const int bottom = position == Captions::Position::top ? 0 : frameHeight - videoHeight;
    return frameHeight - bottom - videoHeight;
}

int CaptionCompositor::captionTop(Captions::Position position, std::optional<double> height, int frameHeight,
                                  int videoHeight, int captionHeight)
{
    const double room = frameHeight - captionHeight;
    double bottom = 0;
    switch (position) {
    case Captions::Position::top:
        bottom = room;
        break;
    case Captions::Position::middle:
        bottom = double(roundedToInteger(room * 0.5));
        break;
    case Captions::Position::bottom:
        break;
    case Captions::Position::custom:
        // The caption's middle goes a fraction of the picture's height below
        // the frame's top edge, where the picture begins; the caption stays
        // inside the frame.
        if (height) {
            const double middle = double(roundedToInteger(frameHeight - videoHeight * *height - captionHeight * 0.5));
            bottom = std::min(room, std::max(0.0, middle));
        }
        break;
    }
    return int(room - bottom);
}

const std::optional<QImage>& CaptionCompositor::captionPicture(double time)
{
    const bool oneLine = style_.lines == 1;
    const bool rollUp = style_.lines > 1 && style_.roll == true;
    Captions::ShownText shown = captions_.shownText(oneLine, rollUp, time, style_.clearAfter);
    std::optional<RollState> roll;
    if (rollUp)
        roll = captions_.rollState(time, style_.clearAfter);
    // A roll state that differs in any field, its `since` included, is a
    // new picture: roll-up lines move while a word comes in.
    if (!drawn_ || drawn_->shown != shown || drawn_->roll != roll) {
        std::optional<QImage> picture =
            style_.render(shown.text, videoSize_.width(), videoSize_.height(), shown.color, roll);
        drawn_ = DrawnCaption{std::move(shown), std::move(roll), std::move(picture)};
        ++captionPicturesDrawn_;
    }
    return drawn_->picture;
}

std::optional<CaptionCompositor::PlacedCaption> CaptionCompositor::captionAt(double time)
{
    const std::optional<QImage>& caption = captionPicture(time);
    if (!caption)
        return std::nullopt;
    return PlacedCaption{*caption, captionTop(position_, captions_.height, frameSize_.height(), videoSize_.height(),
                                              caption->height())};
}

QImage CaptionCompositor::compose(const QImage& picture, double time)
{
    // Frames the caller still holds are left to it. The others are drawn
    // into again: a new frame of a large video costs the system more to
    // hand out than to draw.
    auto free = std::find_if(frames_.begin(), frames_.end(), [](const QImage& f) { return f.isDetached(); });
    if (free == frames_.end()) {
        QImage made = scalerImage(frameSize_, QImage::Format_ARGB32_Premultiplied);
        if (made.isNull())
            return {};
        free = frames_.insert(frames_.end(), std::move(made));
    }
    QImage& frame = *free;
    const QRect frameArea(QPoint(0, 0), frameSize_);
    const QRect pictureArea(QPoint(0, pictureRow()), videoSize_);

    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (picture.isNull() || !pictureArea.contains(frameArea)) {
        // Only what the picture leaves uncovered is painted black.
        const QRect covered = picture.isNull() ? QRect() : pictureArea;
        for (const QRect& part : QRegion(frameArea).subtracted(covered))
            painter.fillRect(part, Qt::black);
    }
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.size() != videoSize_);
        painter.drawImage(pictureArea, picture);
    }
    if (const std::optional<PlacedCaption> caption = captionAt(time)) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(0, caption->top), caption->picture);
    }
    painter.end();
    return frame;
}
