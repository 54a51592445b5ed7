#pragma once

#include <QColor>
#include <QStringView>

// Reads a colour written as RRGGBB hex digits, as styles and captions store
// them. "#" signs around the text are ignored, reading stops at the first
// character that is not a hex digit, and what cannot be read gives black.
// Only the low 24 bits count, and short texts are not expanded: "FFF" is
// 0x000FFF. Always opaque.
QColor colorFromHex(QStringView text);
