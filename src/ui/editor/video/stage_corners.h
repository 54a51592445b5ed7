#pragma once

#include <QPainterPath>
#include <QRect>

#include <array>
#include <functional>

class QImage;
class QPainter;

// A rounded rectangle cut into the parts that lie wholly inside it, where
// painting needs no clip beyond a rectangle and pictures are copied as they
// are, and its four corners, which are clipped to the rounded outline.
class StageCorners {
public:
    StageCorners(QRect bounds, double radius);

    QRect bounds() const { return bounds_; }
    const QPainterPath& path() const { return path_; }
    // Runs `paint` once for each piece of `area` inside the outline, with the
    // painter clipped to that piece.
    void paint(QPainter& painter, QRect area, const std::function<void()>& paint) const;
    // Copies `picture` onto `target`, which lies on whole device pixels, and
    // paints the rest of the stage black, leaving no pixel unpainted at the
    // picture's edges whatever the screen's scale.
    void paintPicture(QPainter& painter, const QRectF& target, const QImage& picture) const;

private:
    QRect bounds_;
    QPainterPath path_;
    std::array<QRect, 3> inside_;
    std::array<QRect, 4> corners_;
    std::array<QPainterPath, 4> cornerPaths_;
};
