/*
 * Scales by the smaller of the two ratios: a 200 by 100 picture in a 100 by 100 space gets 0.5, so
 * it is 100 by 50 at y 25.
 */
#include "ui/kit/fit_rect.h"

#include <algorithm>

QRectF fitRect(const QSizeF& space, const QSizeF& picture)
{
    const double w = picture.width();
    const double h = picture.height();
    if (!(w > 0) || !(h > 0))
        return {QPointF(0, 0), space};
    const double scale = std::min(space.width() / w, space.height() / h);
    return {(space.width() - w * scale) / 2, (space.height() - h * scale) / 2, w * scale, h * scale};
}
