/*
 * Cuts the boxed part out of a preview image and shows it scaled in a small captioned panel.
 * setPicture() turns the area's fractions into a pixel rectangle, copies those pixels and hands
 * them to the inner view, which takes its size from shownSize(). The panel's layout then follows
 * that size, so the panel changes with the shape of the box.
 */
#include "ui/transcribe/zoom_inset.h"

#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

class ZoomInset::CropView : public QWidget {
public:
    explicit CropView(QWidget* parent)
        : QWidget(parent)
    {
    }

    void setImage(const QImage& image)
    {
        image_ = image;
        const QSizeF shown = image.isNull() ? QSizeF() : ZoomInset::shownSize(image.size());
        // Rounded up to whole pixels, and fixed so that the layout can't stretch the picture out
        // of shape.
        setFixedSize(int(std::ceil(shown.width())), int(std::ceil(shown.height())));
        setVisible(!image.isNull());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect()), image_);
    }

private:
    QImage image_;
};

ZoomInset::ZoomInset(QWidget* parent)
    : GlassCard(parent, 12)
    , view_(new CropView(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(4);
    // Keeps the panel at exactly the size its content asks for.
    stack->setSizeConstraint(QLayout::SetFixedSize);
    stack->addWidget(view_, 0, Qt::AlignLeft);
    stack->addWidget(textLabel(QStringLiteral("What's watched"), Fonts::rounded(11, QFont::DemiBold),
                               Theme::secondaryText, this),
                     0, Qt::AlignLeft);
}

void ZoomInset::setPicture(const QImage& image, const QRectF& area)
{
    // A null image or an area outside it ends in a null crop, which hides the view.
    const std::optional<QRect> rect = image.isNull() ? std::nullopt : cropRect(image.size(), area);
    crop_ = rect ? image.copy(*rect) : QImage();
    view_->setImage(crop_);
}

std::optional<QRect> ZoomInset::cropRect(const QSize& image, const QRectF& area)
{
    const double w = image.width();
    const double h = image.height();
    const int left = int(std::floor(area.left() * w));
    const int top = int(std::floor(area.top() * h));
    const int right = int(std::ceil(area.right() * w));
    const int bottom = int(std::ceil(area.bottom() * h));
    // QRect's corners are inclusive, hence the - 1. In an image 100 wide, an area from 0.255 to
    // 0.5 gives left 25 and right 50, so columns 25 to 49.
    const QRect crop = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect(QPoint(), image));
    if (crop.isEmpty())
        return std::nullopt;
    return crop;
}

QSizeF ZoomInset::shownSize(const QSizeF& crop)
{
    // Also keeps the division below from meeting a zero.
    if (crop.isEmpty())
        return {};
    // The smaller ratio wins: 400 by 200 is scaled by 0.5 to 200 by 100. Small crops grow, so 50
    // by 40 becomes 200 by 160.
    const double scale = std::min(maximumShown.width() / crop.width(), maximumShown.height() / crop.height());
    return crop * scale;
}
