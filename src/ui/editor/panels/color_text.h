#pragma once

#include <QColor>
#include <QString>

#include <optional>

// A picked colour as a style stores it: six upper-case hexadecimal digits of
// its sRGB red, green and blue, each rounded to the nearest of 0…255.
// Nothing for a colour that has no sRGB form.
std::optional<QString> colorText(const QColor& color);
