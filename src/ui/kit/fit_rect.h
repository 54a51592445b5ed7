#pragma once

#include <QRectF>
#include <QSizeF>

// A picture fitted into a space, keeping its proportions and centred with
// bars on two sides; the whole space when the picture's size is unknown (a
// side of 0 or less, or not a number).
QRectF fitRect(const QSizeF& space, const QSizeF& picture);
