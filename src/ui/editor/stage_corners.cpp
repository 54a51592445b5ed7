/*
 * Splits a rounded rectangle into three plain rectangles and four corner squares, so that only the
 * corners need the slower path clip. The constructor works the pieces out once; paint() then calls
 * the callback for each piece the area touches, up to seven times, so the callback must draw the
 * same thing every time.
 */
#include "ui/editor/stage_corners.h"

#include <QPainter>

#include <cmath>

StageCorners::StageCorners(const QRect bounds, const double radius) : bounds_(bounds)
{
    path_.addRoundedRect(QRectF(bounds), radius, radius);
    // Rounded up so that the corner squares hold the whole curve: a radius of 7.5 gives 8.
    const int r = int(std::ceil(radius));
    const int inner = bounds.width() - 2 * r;
    inside_ = {bounds.adjusted(0, r, 0, -r), QRect(bounds.left() + r, bounds.top(), inner, r),
               QRect(bounds.left() + r, bounds.bottom() - r + 1, inner, r)};
    corners_ = {QRect(bounds.topLeft(), QSize(r, r)), QRect(bounds.right() - r + 1, bounds.top(), r, r),
                QRect(bounds.left(), bounds.bottom() - r + 1, r, r),
                QRect(bounds.right() - r + 1, bounds.bottom() - r + 1, r, r)};
    for (size_t i = 0; i < corners_.size(); ++i) {
        QPainterPath corner;
        corner.addRect(QRectF(corners_[i]));
        cornerPaths_[i] = path_.intersected(corner);
    }
}

void StageCorners::paint(QPainter& painter, const QRect area, const std::function<void()>& paint) const
{
    for (const QRect& inside : inside_) {
        if (const QRect piece = area & inside; !piece.isEmpty()) {
            painter.setClipRect(piece);
            paint();
        }
    }
    for (size_t i = 0; i < corners_.size(); ++i) {
        if (const QRect piece = area & corners_[i]; !piece.isEmpty()) {
            painter.setClipPath(cornerPaths_[i]);
            // Intersects, because a plain setClipRect would replace the corner's path.
            painter.setClipRect(piece, Qt::IntersectClip);
            paint();
        }
    }
}
