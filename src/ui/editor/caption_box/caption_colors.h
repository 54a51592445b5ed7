#pragma once

#include <QString>

#include <array>
#include <optional>

// The colours a caption or a signer can be given, in the menus' order; the
// first, without digits, stands for the look's own text colour.
struct CaptionColor {
    QString name;
    std::optional<QString> hex;
};

const std::array<CaptionColor, 7>& captionColors();

// The colour stored for a caption when the user picks `picked`: none when it
// is the look's text colour in any letter case, else the entry as listed.
std::optional<QString> storedCaptionColor(const std::optional<QString>& picked, const QString& styleTextColor);

// Whether the menu marks the entry `hex` for a caption coloured `current`:
// the look's colour entry for no colour or the look's own, any other entry
// for exactly its digits, letter case included.
bool captionColorChecked(const std::optional<QString>& hex, const std::optional<QString>& current,
                         const QString& styleTextColor);
