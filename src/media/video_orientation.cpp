#include "media/video_orientation.h"

#include <array>
#include <cmath>

VideoOrientation VideoOrientation::fromAxes(int a, int b, int c, int d)
{
    return VideoOrientation(QTransform(a, b, c, d, 0, 0));
}

VideoOrientation VideoOrientation::fromDisplayMatrix(const int32_t* matrix)
{
    if (!matrix)
        return {};
    // The matrix maps a stored point (x, y) to (a·x + c·y, b·x + d·y), the same
    // convention as QTransform; its 2×2 part sits at 0, 1, 3, 4 in 16.16.
    const double a = matrix[0] / 65536.0;
    const double b = matrix[1] / 65536.0;
    const double c = matrix[3] / 65536.0;
    const double d = matrix[4] / 65536.0;
    struct Axes {
        int a, b, c, d;
    };
    // The eight rotations and mirror images of a rectangle.
    static constexpr std::array<Axes, 8> candidates{{
        {1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0},
        {-1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 1, 0}, {0, -1, -1, 0},
    }};
    const Axes* best = &candidates[0];
    double bestScore = -INFINITY;
    for (const Axes& axes : candidates) {
        const double score = axes.a * a + axes.b * b + axes.c * c + axes.d * d;
        if (score > bestScore) {
            bestScore = score;
            best = &axes;
        }
    }
    return fromAxes(best->a, best->b, best->c, best->d);
}
