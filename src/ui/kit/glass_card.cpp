/*
 * Paints the card in layers: the glass, then the tint, then one line along the edge, either the
 * outline or the faint border. The setters ask for a repaint only when a value changed, so
 * repeating a call costs no painting.
 */
#include "ui/kit/glass_card.h"

#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>

GlassCard::GlassCard(QWidget* parent, int radius)
    : QFrame(parent)
    , radius_(radius)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void GlassCard::setTint(const QColor& tint)
{
    if (tint_ == tint)
        return;
    tint_ = tint;
    update();
}

void GlassCard::setOutline(const QColor& color, qreal width)
{
    if (outline_ == color && outlineWidth_ == width)
        return;
    outline_ = color;
    outlineWidth_ = width;
    update();
}

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1 pixel border covers whole pixels and stays inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    painter.fillPath(shape, Theme::card);
    if (tint_.alpha() > 0)
        painter.fillPath(shape, tint_);
    if (outlineWidth_ > 0) {
        // A stroke is centred on its path: a width of 3 moves the path in by 1.5 and turns a
        // radius of 16 into 14.5.
        const qreal inset = outlineWidth_ / 2;
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_ - inset, radius_ - inset);
        painter.setPen(QPen(outline_, outlineWidth_));
        painter.drawPath(inner);
    } else {
        painter.setPen(QPen(Theme::cardBorder, 1));
        painter.drawPath(shape);
    }
}
