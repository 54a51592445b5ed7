#pragma once

#include "ui/editor/video/caption_image_cache.h"
#include "ui/editor/video/caption_overlay_picture.h"
#include "ui/editor/video/stage_corners.h"
#include "ui/editor/video/video_layout.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class BoolSetting;
class EditorModel;
class StyleStore;

// The video frame with the captions drawn on it as a saved video shows
// them, in a rounded black stage. Dragging the captions up or down moves
// them: live on the video, to the top or the bottom on a bar.
class VideoPicture : public QWidget {
    Q_OBJECT

public:
    VideoPicture(EditorModel& editor, const StyleStore& store, const BoolSetting& atOnce, QWidget* parent = nullptr);

    // Where the frame, its bar and the captions are, for the current size.
    VideoLayout layout() const;
    // The caption overlay's rectangle: its grab area.
    QRectF overlayRect();
    const CaptionImageCache& cache() const { return cache_; }
    // The document, the typing, the selection, the lines-at-once setting or
    // the style changed: the captions shown are worked out again.
    void captionsChanged();

    QSize sizeHint() const override { return {640, 400}; }
    QSize minimumSizeHint() const override { return {200, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Overlay {
        QRectF rect;
        const std::optional<QImage>* picture = nullptr;
        double height = 0;  // the caption block's displayed height
    };
    Overlay overlay(const VideoLayout& layout);
    Captions::Position position() const;
    const Captions& shownDocument();
    void hover(bool over);
    void dragChanged(double translation);
    void dragEnded(double translation);

    EditorModel& editor_;
    const StyleStore& store_;
    const BoolSetting& atOnce_;
    CaptionImageCache cache_;
    // The stage's outline, for the current size.
    std::optional<StageCorners> stage_;
    // The caption picture scaled to the size it is painted at, kept while
    // neither changes, and the key of the picture it was scaled from.
    QImage scaledCaptions_;
    qint64 scaledCaptionsKey_ = 0;
    // The document as the overlay shows it, kept from frame to frame while
    // the playhead stays within its reach.
    std::optional<Captions> shown_;
    CaptionOverlayReach shownReach_;
    // Where a press on the captions began, until the mouse goes up.
    std::optional<QPointF> pressedAt_;
    bool hovering_ = false;
};
