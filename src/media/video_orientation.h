#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>

#include <cstdint>

// How a stored picture is turned upright: a quarter turn, a mirror image or
// both, as a video's display matrix asks. Angles that are not quarter turns
// snap to the nearest one, so a picture always stays a rectangle.
class VideoOrientation {
public:
    VideoOrientation() = default;
    // FFmpeg's 3×3 display matrix (16.16 fixed point); null means upright.
    static VideoOrientation fromDisplayMatrix(const int32_t* matrix);
    // The four numbers a b c d of x' = a·x + c·y, y' = b·x + d·y, each 0 or ±1.
    static VideoOrientation fromAxes(int a, int b, int c, int d);

    bool isIdentity() const { return transform_.isIdentity(); }
    bool swapsSides() const { return transform_.m11() == 0; }
    QSize upright(QSize stored) const { return swapsSides() ? stored.transposed() : stored; }
    QImage upright(const QImage& stored) const
    {
        return isIdentity() ? stored : stored.transformed(transform_);
    }
    const QTransform& transform() const { return transform_; }

private:
    explicit VideoOrientation(const QTransform& transform) : transform_(transform) {}

    QTransform transform_;
};
