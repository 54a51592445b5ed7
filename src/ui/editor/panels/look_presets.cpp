/*
 * Holds the table of looks and derives everything else from one function, `applying`. Picking a
 * look, testing whether it is in force and drawing its tile all use it, so a field added there
 * takes effect in all three.
 */
#include "ui/editor/panels/look_presets.h"

namespace LookPresets {

using Placement = CaptionStyle::Placement;
using Background = CaptionStyle::Background;

// Built at the first call and kept for the whole run, so the returned reference stays valid. The
// order is also the order of the tiles.
const std::array<CaptionStyle::Look, 8>& presets()
{
    static const QString font = QStringLiteral("SF Pro Rounded");
    static const QString white = QStringLiteral("FFFFFF");
    static const QString black = QStringLiteral("000000");
    static const std::array<CaptionStyle::Look, 8> looks{{
        {QStringLiteral("Black bar"), Placement::bar, Background::box, white, black, 0.75, font},
        {QStringLiteral("Plain"), Placement::onVideo, Background::plain, white, black, 0.75, font},
        {QStringLiteral("Outline"), Placement::onVideo, Background::outline, white, black, 0.75, font},
        {QStringLiteral("Shadow"), Placement::onVideo, Background::shadow, white, black, 0.75, font},
        {QStringLiteral("Black box"), Placement::onVideo, Background::box, white, black, 1.0, font},
        {QStringLiteral("Soft box"), Placement::onVideo, Background::box, white, black, 0.6, font},
        {QStringLiteral("Yellow"), Placement::onVideo, Background::outline, QStringLiteral("FFD60A"), black, 0.75, font},
        {QStringLiteral("Purple box"), Placement::onVideo, Background::box, white, QStringLiteral("6E56CF"), 0.95, font},
    }};
    return looks;
}

// Starts from the given style, so whatever is not assigned below passes through unchanged.
CaptionStyle applying(const CaptionStyle& style, const CaptionStyle::Look& look)
{
    CaptionStyle result = style;
    result.placement = look.placement;
    result.background = look.background;
    result.font = look.font;
    result.textColor = look.textColor;
    result.boxColor = look.boxColor;
    result.boxOpacity = look.boxOpacity;
    result.bold = true;
    result.align = CaptionStyle::Align::center;
    return result;
}

// If applying the look changes nothing, it is in force. Size and lines come from the style on both
// sides, so they can't affect the answer; another text colour or bold turned off makes it false.
bool isCurrent(const CaptionStyle& style, const CaptionStyle::Look& look)
{
    return style == applying(style, look);
}

CaptionStyle tileStyle(const CaptionStyle& style, const CaptionStyle::Look& look)
{
    CaptionStyle result = applying(style, look);
    // Set after the look is applied, so tiles can be compared at one size whatever size and line
    // count the user has chosen.
    result.size = 24;
    result.lines = 1;
    return result;
}

}  // namespace LookPresets
