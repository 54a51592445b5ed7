/*
 * Fills the slot's whole area with one antialiased rounded rectangle of its colour, and draws
 * nothing when that colour is fully transparent, so whatever lies behind the slot stays visible.
 */
#include "ui/editor/area_slot.h"

#include <QPainter>
#include <QPainterPath>

AreaSlot::AreaSlot(const QString& name, const QColor& surface, int radius, QWidget* parent)
    : QWidget(parent)
    , surface_(surface)
    , radius_(radius)
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AreaSlot::paintEvent(QPaintEvent*)
{
    if (surface_.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(shape, surface_);
}
