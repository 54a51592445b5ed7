#pragma once

#include "ui/transcribe/signer_box.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class CapsuleButton;
class QLabel;
class QShortcut;
class ZoomInset;

// The large picture of the transcription screen: the current preview fitted
// with black bars, and the signer box the user draws, moves and resizes on
// it (cleared with "Clear box", Escape or a double-click). Around it: the
// dimmed picture outside the box, the zoom inset, a hint while there is no
// box, the loading view while a video opens, and a border in the engine
// state's colour. It changes nothing in the model but the box.
class VideoStage : public QWidget {
    Q_OBJECT

public:
    explicit VideoStage(AppModel& model, QWidget* parent = nullptr);

    // Where the picture sits in the stage now.
    QRectF pictureRect() const;
    // The colour the border settles on for the model's engine state.
    QColor borderTarget() const;
    bool dragging() const { return drag_.has_value(); }

    CapsuleButton* clearButton() const { return clear_; }
    ZoomInset* inset() const { return inset_; }
    QWidget* loadingView() const { return loading_; }

    QSize sizeHint() const override { return {720, 440}; }
    QSize minimumSizeHint() const override { return {320, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refresh();
    void place();
    void clearBox();
    bool showsPicture() const;
    struct Layers {
        QImage plain;
        QImage dimmed;
        qint64 frame = 0;
    };
    const Layers& pictureLayers(const QRectF& picture) const;
    void paintClipped(QPainter& painter, const std::function<void()>& paint, const QRectF& bounds = {}) const;
    void paintBoxLayer(QPainter& painter, const Layers& layers, const QRectF& box) const;
    void paintHint(QPainter& painter, const QRectF& picture) const;
    void paintBorder(QPainter& painter) const;

    AppModel& model_;
    std::optional<SignerBox::DragMode> drag_;
    // Where the left button went down, until the drag ends.
    std::optional<QPointF> pressedAt_;
    ZoomInset* inset_;
    CapsuleButton* clear_;
    QShortcut* escape_;
    QWidget* loading_;
    QLabel* loadingText_;
    QVariantAnimation border_;
    mutable Layers layers_;
};
