#include "ui/editor/video/stage_corners.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

StageCorners::StageCorners(const QRect bounds, const double radius) : bounds_(bounds)
{
    path_.addRoundedRect(QRectF(bounds), radius, radius);
    // Corners that never overlap, even on a stage too small for the radius
    // (whose outline then rounds with half its side).
    const int r = int(std::ceil(radius));
    const int w = bounds.width();
    const int h = bounds.height();
    const int left = std::min(r, (w + 1) / 2);
    const int right = std::min(r, w - left);
    const int top = std::min(r, (h + 1) / 2);
    const int bottom = std::min(r, h - top);
    const int x = bounds.left();
    const int y = bounds.top();
    inside_ = {QRect(x, y + top, w, h - top - bottom), QRect(x + left, y, w - left - right, top),
               QRect(x + left, y + h - bottom, w - left - right, bottom)};
    corners_ = {QRect(x, y, left, top), QRect(x + w - right, y, right, top), QRect(x, y + h - bottom, left, bottom),
                QRect(x + w - right, y + h - bottom, right, bottom)};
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
            painter.setClipRect(piece, Qt::IntersectClip);
            paint();
        }
    }
}

void StageCorners::paintPicture(QPainter& painter, const QRectF& target, const QImage& picture) const
{
    // At a fractional scale the target's edges fall between whole points:
    // the black stops at the points the picture wholly covers, and the
    // picture's clip reaches out to the points it touches, so that neither
    // a seam of background nor a cut-off row of the picture remains.
    const QRect inner(QPoint(int(std::ceil(target.left())), int(std::ceil(target.top()))),
                      QPoint(int(std::floor(target.right())) - 1, int(std::floor(target.bottom())) - 1));
    for (const QRect& part : QRegion(bounds_).subtracted(inner))
        paint(painter, part, [&] { painter.fillRect(part, Qt::black); });
    paint(painter, target.toAlignedRect(), [&] { painter.drawImage(target, picture); });
}
