#pragma once

#include <QChar>
#include <QColor>
#include <QRectF>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

// The system's symbols by their names ("scissors", "play.fill"), drawn as
// glyphs of the icon font.
namespace Symbols {

// The glyph standing for a symbol name; nothing for a name without one.
std::optional<QChar> glyph(QStringView name);

// Every name with its glyph, in the table's order.
const std::vector<std::pair<QStringView, QChar>>& table();

// Draws the symbol centred in the rectangle at the pixel size; a name without
// a glyph draws nothing.
void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, int pixelSize);

}  // namespace Symbols
