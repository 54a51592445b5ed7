/*
 * Paints the video frame on a rounded black stage with the captions over it, and lets the user
 * drag the captions up or down. Painting, the tooltip and the mouse all find the captions through
 * the same overlay calculation, so the grab area follows what is drawn. The caption document, its
 * picture, the scaled copy and the stage are each kept until something they depend on changes.
 * Playhead moves are checked here, but other changes to the captions' document must be announced
 * through captionsChanged. A press is only remembered; a small move turns it into a drag, and the
 * release finishes the edit.
 */
#include "ui/editor/video/video_picture.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr double stageRadius = 12;
// The grab area of captions that draw nothing, and the least height of any.
constexpr double emptyCaptionHeight = 36;
// A press becomes a drag of the captions once it moved this far.
constexpr double dragStart = 3;
constexpr double outlineRadius = 8;
constexpr double outlineInset = 8;
constexpr double outlineWidth = 2;

const QString hoverHelp = QStringLiteral("Drag the captions up or down to move them");

// The device pixels a rectangle covers, in whole pixels.
QRect pixelRect(const QRectF& rect, const qreal ratio)
{
    // The size is rounded apart from the position, so it doesn't vary with where the rectangle
    // lies. At a ratio of 1.5, a rectangle at 10.5 that is 100.5 wide starts at pixel 16 and is
    // 151 wide.
    return {QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
            QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio))};
}

}  // namespace

VideoPicture::VideoPicture(EditorModel& editor, const StyleStore& store, const BoolSetting& atOnce, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , store_(store)
    , atOnce_(atOnce)
{
    // Without tracking, moves would arrive only while a button is held, and the hover cursor would
    // not follow the mouse.
    setMouseTracking(true);
    // The corners outside the rounded stage are left unpainted, so what lies behind the widget has
    // to show there.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Captions::Position VideoPicture::position() const
{
    return editor_.document().captions().effectivePosition(store_.style());
}

VideoLayout VideoPicture::layout() const
{
    const QSizeF video = editor_.videoSize();
    const double bar = store_.style().barHeight(video.width(), video.height());
    return VideoLayout::of(QSizeF(size()), video, bar, position());
}

void VideoPicture::captionsChanged()
{
    // The reach can't tell that a text or a setting changed, so the document is dropped here and
    // built again when next asked for.
    shown_.reset();
    update();
}

const Captions& VideoPicture::shownDocument()
{
    // The source refers to the editor's own captions and typing, so it serves this call only and
    // is not kept.
    const CaptionOverlaySource source{.captions = editor_.document().captions(),
                                      .typingText = editor_.typingText(),
                                      .lines = &editor_.document().lines(),
                                      .selectedLine = editor_.selectedLine(),
                                      .playhead = editor_.playback().playhead(),
                                      .linesAtOnce = atOnce_.value(),
                                      .hold = store_.style().clearAfter};
    const CaptionOverlayReach reach = captionOverlayReach(source);
    // Many playhead moves leave the reach as it was, and then the document is used again without
    // being rebuilt.
    if (!shown_ || reach != shownReach_) {
        shown_ = captionOverlayDocument(source, reach);
        shownReach_ = reach;
    }
    return *shown_;
}

VideoPicture::Overlay VideoPicture::overlay(const VideoLayout& layout)
{
    // The overlay returned points to the picture inside the cache, so a later call may change what
    // it shows.
    const std::optional<QImage>& picture =
        captionOverlayPicture(cache_, {.shown = shownDocument(),
                                       .playhead = editor_.playback().playhead(),
                                       .style = store_.style(),
                                       .videoSize = editor_.videoSize(),
                                       .dragging = cache_.dragFrom.has_value()});
    // The picture is in video pixels and the layout in points. A picture 40 high at scale 0.5 is
    // 20 high on screen, while its grab area is 36 high around the same centre.
    const double height = picture ? picture->height() * layout.scale : emptyCaptionHeight;
    const double grab = std::max(height, emptyCaptionHeight);
    const double centre =
        layout.captionCentre(position(), height, editor_.videoSize().height(), editor_.document().captions().height);
    return {.rect = QRectF(layout.rect.left(), centre - grab / 2, layout.rect.width(), grab),
            .picture = &picture,
            .height = height};
}

QRectF VideoPicture::overlayRect()
{
    return overlay(layout()).rect;
}

void VideoPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!stage_ || stage_->bounds() != rect())
        stage_.emplace(rect(), stageRadius);
    const StageCorners& stage = *stage_;
    const VideoLayout frame = layout();

    // A played frame comes at the size it is shown at and is copied as it
    // is; the black of the stage goes only where no picture covers it.
    const qreal ratio = devicePixelRatioF();
    const QRect shown = pixelRect(frame.picture, ratio);
    // Playback is told the size before its frame is read, and in device pixels, since that is the
    // size compared below.
    editor_.playback().setShownFrameSize(shown.size());
    const QImage& picture = editor_.playback().frame();
    const bool copied = !picture.isNull() && picture.size() == shown.size();
    if (copied) {
        // Dividing the whole pixels by the ratio gives the painter coordinates that land on those
        // same pixels again, so the frame is not resampled.
        stage.paintPicture(painter, QRectF(QPointF(shown.topLeft()) / ratio, QSizeF(shown.size()) / ratio), picture);
    } else {
        stage.paint(painter, rect(), [&] { painter.fillRect(rect(), Qt::black); });
    }
    if (!copied && !picture.isNull()) {
        // A still picture, or a played one from before the size changed.
        painter.setClipPath(stage.path());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame.picture, picture);
    }

    // The captions change a few times a second at most: scaled once each.
    const Overlay captions = overlay(frame);
    // With no picture the overlay's rectangle still stands, so empty captions can be grabbed and
    // outlined.
    if (*captions.picture) {
        const QImage& source = **captions.picture;
        // This uses the picture's own height about the centre, not the grab area's, which would
        // stretch low captions.
        const QRect pixels = pixelRect(QRectF(frame.rect.left(), captions.rect.center().y() - captions.height / 2,
                                              frame.rect.width(), captions.height),
                                       ratio);
        // An image's cache key changes with its contents, and the size check covers a resized
        // window or another screen scale.
        if (scaledCaptionsKey_ != source.cacheKey() || scaledCaptions_.size() != pixels.size()) {
            scaledCaptions_ = source.scaled(pixels.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaledCaptionsKey_ = source.cacheKey();
        }
        const QRectF placed(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio);
        // The area grows outwards to whole points, so the clip cuts nothing off the picture's
        // edges.
        stage.paint(painter, placed.toAlignedRect(), [&] { painter.drawImage(placed, scaledCaptions_); });
    }
    // Painting by pieces leaves the clip on the last piece, so the whole outline is set again
    // before the drag frame is drawn.
    painter.setClipPath(stage.path());
    if (cache_.dragFrom) {
        painter.setPen(QPen(Theme::yellow, outlineWidth));
        painter.setBrush(Qt::NoBrush);
        // Drawn inside the overlay's bounds, as a stroke of its own width.
        const QRectF outline = captions.rect.adjusted(outlineInset + outlineWidth / 2, outlineWidth / 2,
                                                      -outlineInset - outlineWidth / 2, -outlineWidth / 2);
        painter.drawRoundedRect(outline, outlineRadius, outlineRadius);
    }
}

// --- Hover and help --------------------------------------------------------------

void VideoPicture::hover(const bool over)
{
    // The cursor is touched only when the state changes, not on each mouse move.
    if (over == hovering_)
        return;
    hovering_ = over;
    if (over)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void VideoPicture::leaveEvent(QEvent* event)
{
    hover(false);
    QWidget::leaveEvent(event);
}

bool VideoPicture::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (overlayRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), hoverHelp, this);
        else
            QToolTip::hideText();
        // The event counts as handled in both cases, so the base class does not show a tooltip of
        // its own.
        return true;
    }
    return QWidget::event(event);
}

// --- Dragging the captions -----------------------------------------------------------

void VideoPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && overlayRect().contains(event->position()))
        pressedAt_ = event->position();
}

void VideoPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_) {
        hover(overlayRect().contains(event->position()));
        return;
    }
    const QPointF moved = event->position() - *pressedAt_;
    // Distance in any direction counts, so a move of 2 across and 2.5 down starts the drag. Once
    // it has started, coming back close to the press still moves the captions.
    if (!cache_.dragFrom && std::hypot(moved.x(), moved.y()) < dragStart)
        return;
    dragChanged(moved.y());
}

void VideoPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressedAt_)
        return;
    const double translation = event->position().y() - pressedAt_->y();
    // The press is forgotten even when no drag began, so a plain click changes nothing.
    pressedAt_.reset();
    if (cache_.dragFrom)
        dragEnded(translation);
}

void VideoPicture::dragChanged(const double translation)
{
    const VideoLayout frame = layout();
    const double height = frame.rect.height();
    if (!cache_.dragFrom) {
        // No drag is marked yet, so captions that draw nothing count as 36 high here; later
        // measurements see the word "Captions" in their place.
        const double block = std::max(overlay(frame).height, emptyCaptionHeight);
        const double centre =
            frame.captionCentre(position(), block, editor_.videoSize().height(), editor_.document().captions().height);
        // A centre 540 points down a rectangle of 600 is stored as 0.9. Kept as a fraction, it
        // still holds if the widget changes size during the drag.
        cache_.dragFrom = height > 0 ? (centre - frame.rect.top()) / height : 0.5;
        editor_.stop();
    }
    if (store_.style().placement == CaptionStyle::Placement::onVideo) {
        const double block = std::max(overlay(frame).height, emptyCaptionHeight);
        // The height is worked out from the start and the whole translation, not step by step, so
        // moves beyond the limits or within the snap don't add up to an offset.
        editor_.edits().dragCaptions(CaptionDrag::heightOnVideo(*cache_.dragFrom, translation, height, block));
    }
    update();
}

void VideoPicture::dragEnded(const double translation)
{
    cache_.dragFrom.reset();
    if (store_.style().placement == CaptionStyle::Placement::onVideo) {
        editor_.edits().endMoveCaptions();
    } else if (const std::optional<Captions::Position> moved = CaptionDrag::barPosition(translation)) {
        // Captions on a bar don't move during the drag; they get one edit here, with no custom
        // height, and the side chosen is also saved as the default. A drag of 30 points or less
        // changes nothing.
        editor_.edits().setPosition(QStringLiteral("Move Captions"), *moved, std::nullopt);
        Captions::saveDefaultPosition(*moved);
    }
    update();
}
