/*
 * Paints the icon in code on each call, back to front: the gradient tile, the white bubble, then
 * two caption bars. Nothing is cached.
 */
#include "ui/main/app_icon.h"

#include "ui/kit/theme.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap appIcon(const int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // At a ratio of 2, a size of 64 gets 128 device pixels; setting the ratio on the pixmap keeps
    // drawing and layout in the 64 logical ones.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 128-unit square, as the .svg is.
    painter.scale(size / 128.0, size / 128.0);
    QLinearGradient fill(0, 0, 0, 128);
    fill.setColorAt(0, QColor(0x3b, 0x9c, 0xff));
    fill.setColorAt(1, QColor(0x0a, 0x5f, 0xd6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The 4-unit margin stays transparent, 2 pixels at size 64.
    painter.drawRoundedRect(QRectF(4, 4, 120, 120), 28, 28);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(22, 30, 84, 56), 14, 14);
    bubble.moveTo(40, 84);
    bubble.lineTo(34, 102);
    bubble.lineTo(58, 84);
    painter.setBrush(Qt::white);
    painter.drawPath(bubble.simplified());
    painter.setBrush(Theme::accent);
    painter.drawRoundedRect(QRectF(36, 46, 56, 8), 4, 4);
    painter.drawRoundedRect(QRectF(36, 62, 38, 8), 4, 4);
    return pixmap;
}
