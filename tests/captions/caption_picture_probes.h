#pragma once

// Reading caption pictures pixel by pixel: where something is drawn and in
// what colour, without comparing against stored pictures.

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

// The smallest rectangle holding every pixel that passes, or an empty one.
inline QRect pixelBounds(const QImage& image, const std::function<bool(const QColor&)>& passes)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (passes(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Where anything at all is drawn.
inline QRect inkBounds(const QImage& image)
{
    return pixelBounds(image, [](const QColor& c) { return c.alpha() > 0; });
}

// Where fully opaque pixels of about this colour are (antialiased edges and
// blends left out).
inline QRect colorBounds(const QImage& image, QRgb rgb)
{
    const QColor wanted(rgb);
    return pixelBounds(image, [&](const QColor& c) {
        return c.alpha() == 255 && std::abs(c.red() - wanted.red()) < 8
               && std::abs(c.green() - wanted.green()) < 8 && std::abs(c.blue() - wanted.blue()) < 8;
    });
}

// The most opaque pixel inside the rectangle.
inline int maxAlpha(const QImage& image, const QRect& area)
{
    int most = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = std::max(most, image.pixelColor(x, y).alpha());
    }
    return most;
}
