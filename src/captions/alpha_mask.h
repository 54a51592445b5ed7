#pragma once

// Operations on 8-bit alpha masks (QImage::Format_Alpha8) that QPainter lacks
// and caption pictures need: the soft shadow and the outline around text.
// Internal to the captions library.

#include <QImage>

namespace AlphaMask {

// Blurs in place like a Gaussian blur whose standard deviation is half the
// radius (the usual meaning of a shadow's blur radius): three box blurs each
// way. Nothing beyond the mask's edges counts.
void blur(QImage& mask, double radius);

// Grows the inked shape by the radius in every direction (a round pen of
// twice the radius drawn along its outline, and the inside).
QImage dilated(const QImage& mask, double radius);

// The mask at twice its width and height, smoothly (bilinear).
QImage doubled(const QImage& mask);

}  // namespace AlphaMask
