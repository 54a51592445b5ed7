/*
 * Turns a colour into fixed-width RGB text, with alpha left out.
 */
#include "ui/editor/panels/color_text.h"

#include <cmath>

std::optional<QString> colorText(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    // Clamped before scaling, so two digits always suffice: 0.5 becomes 127.5, then 128, written
    // 80.
    const auto byte = [](float fraction) { return static_cast<int>(std::lround(std::clamp(fraction, 0.0F, 1.0F) * 255)); };
    return QStringLiteral("%1%2%3")
        .arg(byte(rgb.redF()), 2, 16, QChar(u'0'))
        .arg(byte(rgb.greenF()), 2, 16, QChar(u'0'))
        .arg(byte(rgb.blueF()), 2, 16, QChar(u'0'))
        .toUpper();
}
