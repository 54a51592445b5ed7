#include "ui/editor/panels/preset_tile.h"

#include "ui/editor/panels/look_presets.h"
#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int pictureWidth = 120;
constexpr int pictureHeight = 68;
constexpr int nameGap = 6;
constexpr int radius = 8;

}  // namespace

PresetTile::PresetTile(const CaptionStyle::Look& look, QWidget* parent)
    : KeyboardButton(parent)
    , look_(look)
{
    setAccessibleName(look.name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PresetTile::showStyle(const CaptionStyle& style)
{
    current_ = LookPresets::isCurrent(style, look_);
    // Most changes (the size, the lines) leave the tile's own style as it
    // was; drawing it again would make a slider drag slow.
    const CaptionStyle drawn = LookPresets::tileStyle(style, look_);
    if (drawn != pictureStyle_) {
        pictureStyle_ = drawn;
        picture_ = drawn.render(QStringLiteral("Hello"), 240, 135).value_or(QImage());
    }
    update();
}

QSize PresetTile::sizeHint() const
{
    return {pictureWidth, pictureHeight + nameGap + QFontMetrics(Fonts::rounded(12, QFont::Bold)).height()};
}

void PresetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, pictureWidth, pictureHeight);
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);

    painter.save();
    painter.setClipPath(shape);
    // The picture stands at the bottom of the frame, as a video would.
    const QRectF video(0, pictureHeight - 67.5, pictureWidth, 67.5);
    QLinearGradient gradient(video.topLeft(), video.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.45F, 0.45F, 0.45F));
    gradient.setColorAt(1, QColor::fromRgbF(0.25F, 0.25F, 0.25F));
    painter.fillRect(video, gradient);
    if (!picture_.isNull()) {
        // Drawn at scale 2 and scaled to fit the video's width.
        const QSizeF drawn = QSizeF(picture_.size()) / 2;
        const qreal fit = std::min(1.0, std::min(video.width() / drawn.width(), video.height() / drawn.height()));
        const QSizeF size = drawn * fit;
        const QRectF target(video.center().x() - size.width() / 2, video.bottom() - size.height(), size.width(),
                            size.height());
        painter.drawImage(target, picture_);
    }
    painter.restore();

    if (current_) {
        QPainterPath inner;
        inner.addRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
        painter.setPen(QPen(Theme::accent, 3));
        painter.drawPath(inner);
    } else {
        QPainterPath inner;
        inner.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        painter.setPen(QPen(QColor(255, 255, 255, 38), 1));
        painter.drawPath(inner);
    }

    painter.setFont(Fonts::rounded(12, current_ ? QFont::Bold : QFont::Normal));
    painter.setPen(Theme::primaryText);
    painter.drawText(QRectF(0, pictureHeight + nameGap, width(), height() - pictureHeight - nameGap),
                     Qt::AlignHCenter | Qt::AlignTop, look_.name);
    // Around the name too, so that it is never taken for the chosen look's ring.
    paintFocusMark(painter, QRectF(rect()), radius);
}
