#pragma once

#include "ui/kit/glass_card.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QLabel;

// The small glass panel over a corner of the video stage that shows the
// boxed part of the preview enlarged, captioned "What's watched": what the
// sign engine is given. It takes no mouse input, so drags reach the stage.
class ZoomInset : public GlassCard {
    Q_OBJECT

public:
    // The largest the crop is shown.
    static constexpr QSizeF maximumShown{200, 160};

    explicit ZoomInset(QWidget* parent = nullptr);

    // Crops the preview to the box; shown or hidden by its user.
    void setPicture(const QImage& image, const QRectF& area);

    // The image's pixels under the box, widened to whole pixels and kept to
    // the image; nothing when no part of it lies in the image.
    static std::optional<QRect> cropRect(const QSize& image, const QRectF& area);
    // The crop's size scaled to fit the largest shown size, its shape kept.
    static QSizeF shownSize(const QSizeF& crop);

    // The crop as shown; null when the crop failed.
    const QImage& crop() const { return crop_; }

private:
    class CropView;

    QImage crop_;
    CropView* view_;
};
