/*
 * Holds the menus' palette and one rule for both storing and marking: a caption colour equal to
 * the look's counts as none. With a look of FFFFFF, picking White stores nothing, and the menu
 * then marks the first entry.
 */
#include "ui/editor/caption_box/caption_colors.h"

const std::array<CaptionColor, 7>& captionColors()
{
    static const std::array<CaptionColor, 7> colors{{
        {QStringLiteral("Look's color"), std::nullopt},
        {QStringLiteral("White"), QStringLiteral("FFFFFF")},
        {QStringLiteral("Yellow"), QStringLiteral("FFD60A")},
        {QStringLiteral("Cyan"), QStringLiteral("64D2FF")},
        {QStringLiteral("Green"), QStringLiteral("30D158")},
        {QStringLiteral("Pink"), QStringLiteral("FF6FB5")},
        {QStringLiteral("Orange"), QStringLiteral("FF9F0A")},
    }};
    return colors;
}

std::optional<QString> storedCaptionColor(const std::optional<QString>& picked, const QString& styleTextColor)
{
    if (picked && picked->toUpper() == styleTextColor.toUpper())
        return std::nullopt;
    return picked;
}

bool captionColorChecked(const std::optional<QString>& hex, const std::optional<QString>& current,
                         const QString& styleTextColor)
{
    // A stored "ffffff" under a look of "FFFFFF" is marked here, but not at White, whose
    // comparison below is exact.
    if (!hex)
        return !current || current->toUpper() == styleTextColor.toUpper();
    return current == hex;
}
