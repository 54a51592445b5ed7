#pragma once

// Sizes that the caption picture and the bar under the video share. Internal
// to the captions library.

#include "captions/caption_style.h"

#include <QFont>

namespace CaptionStyleMetrics {

// A stored style may come from a hand-edited settings file: sizes and line
// counts far beyond what the look panel offers (3–10 % and 1–5 lines) are
// held at twice those limits, so that no style can ask for a picture of
// gigabytes. NaN sizes count as 0.
double drawnSize(const CaptionStyle& style);
int drawnLines(const CaptionStyle& style);

// Pictures wider or taller than this are not made.
constexpr double maxPictureSide = 16384;

// The font size in pixels for a picture: the style's share of its shorter side.
int fontPixelSize(const CaptionStyle& style, double width, double height);

// The distance between two lines of text in the font.
double linePitch(const QFont& font);

}  // namespace CaptionStyleMetrics
