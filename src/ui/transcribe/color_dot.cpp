/*
 * Paints a circle that fills a fixed square, and repaints on a new colour only.
 */
#include "ui/transcribe/color_dot.h"

#include <QPainter>

ColorDot::ColorDot(int diameter, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default pen would draw a thin black outline around the dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(rect()));
}
