#pragma once

#include "ui/kit/fit_rect.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <variant>

// The signer box's geometry on the video stage: where the picture sits, how
// stage points map to normalised picture points, and how a drag draws, moves
// or resizes the box. The box is normalised to the picture (0…1 on both
// axes); the whole picture means no box. Pure functions, so that painting
// and hit testing share one source.
namespace SignerBox {

// Smallest width and height of a box the stage writes.
inline constexpr double minimumSide = 0.06;
// Handles answer this far from their corner, in stage points.
inline constexpr double handleReach = 14;

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };
inline constexpr std::array<Corner, 4> corners{Corner::topLeft, Corner::topRight, Corner::bottomLeft,
                                               Corner::bottomRight};

struct Draw {
    QPointF from;
};
struct Move {
    QRectF start;
    QPointF from;
};
struct Resize {
    Corner corner;
    QRectF start;
};
using DragMode = std::variant<Draw, Move, Resize>;

bool isWholePicture(const QRectF& area);

// A stage point on the picture, clamped to it.
QPointF normalized(const QPointF& point, const QRectF& picture);
// The box in stage points.
QRectF boxRect(const QRectF& area, const QRectF& picture);
QPointF cornerPoint(const QRectF& rect, Corner corner);

// What a drag starting at `start` (stage points) does to the box `area`.
DragMode dragMode(const QPointF& start, const QRectF& area, const QRectF& picture);
// The box while the drag is at `current` (stage points); nothing when a
// drawn rectangle is still too small to replace the box.
std::optional<QRectF> dragged(const DragMode& mode, const QPointF& current, const QRectF& picture);
// The box once the drag ends: one covering nearly the whole picture counts
// as no box.
QRectF dragEnded(const QRectF& area);

// Where the zoom inset goes: the quarter of the stage away from the box.
Qt::Alignment insetCorner(const QRectF& area);

}  // namespace SignerBox
