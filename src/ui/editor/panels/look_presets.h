#pragma once

#include "captions/caption_style.h"

#include <array>

// The eight ready-made caption looks the look panel offers, and what picking
// one does to the style in force.
namespace LookPresets {

// In the order the panel shows them, four to a row.
const std::array<CaptionStyle::Look, 8>& presets();

// The style with the look's placement, background, font and colours, bold
// and centred; its size, lines, roll-up and hold kept.
CaptionStyle applying(const CaptionStyle& style, const CaptionStyle::Look& look);

// Whether the style is exactly what picking the look would make of it.
bool isCurrent(const CaptionStyle& style, const CaptionStyle::Look& look);

// The style a look's tile is drawn in: picking the look, one line at size 24.
CaptionStyle tileStyle(const CaptionStyle& style, const CaptionStyle::Look& look);

}  // namespace LookPresets
