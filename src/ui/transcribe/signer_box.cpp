/*
 * Computes the signer box from pointer positions without keeping any state. dragMode() decides
 * once, at the start of a drag, whether it draws, moves or resizes, and stores the starting values
 * in the mode. dragged() then derives the box from that mode and the current point alone, and
 * dragEnded() settles the result. Boxes are in picture units from 0 to 1, pointers in stage
 * points, and normalized() and boxRect() convert between them.
 */
#include "ui/transcribe/signer_box.h"

#include <algorithm>
#include <cmath>

namespace SignerBox {

namespace {

const QRectF wholePicture(0, 0, 1, 1);

double clampUnit(double value)
{
    return std::min(1.0, std::max(0.0, value));
}

// Spans the two points in whichever direction the drag went, widening a thin side to the minimum.
// From (0.5, 0.5) to (0.52, 0.6) gives a box at (0.5, 0.5), 0.06 wide and 0.1 high.
QRectF drawn(const QPointF& from, const QPointF& to)
{
    const double width = std::abs(to.x() - from.x());
    const double height = std::abs(to.y() - from.y());
    // Both sides must be tiny to count as no box, so a long, thin drag still draws. The null
    // rectangle is what dragged() tests for.
    if (width < 0.03 && height < 0.03)
        return {};
    const double w = std::max(minimumSide, width);
    const double h = std::max(minimumSide, height);
    // The left edge is held at 1 - w, so a box widened near the border stays inside: drawn from
    // 0.98 to 1, it starts at 0.94.
    return {std::min(1 - w, std::min(to.x(), from.x())), std::min(1 - h, std::min(to.y(), from.y())), w, h};
}

// Adds the whole distance since the press to the starting box and keeps the size. A box at 0.7,
// 0.2 wide, pulled 0.3 to the right stops at 0.8.
QRectF moved(const Move& move, const QPointF& to)
{
    const QRectF& s = move.start;
    const double x = std::min(1 - s.width(), std::max(0.0, s.x() + to.x() - move.from.x()));
    const double y = std::min(1 - s.height(), std::max(0.0, s.y() + to.y() - move.from.y()));
    return {x, y, s.width(), s.height()};
}

// Moves the two sides that meet at the held corner; the opposite ones stay. A side stops
// minimumSide short of its opposite, so the box cannot flip: with the left at 0.2, pulling the
// right side to 0.1 leaves it at 0.26.
QRectF resized(const Resize& resize, const QPointF& p)
{
    const QRectF& s = resize.start;
    double x0 = s.left();
    double y0 = s.top();
    double x1 = s.right();
    double y1 = s.bottom();
    const bool left = resize.corner == Corner::topLeft || resize.corner == Corner::bottomLeft;
    const bool top = resize.corner == Corner::topLeft || resize.corner == Corner::topRight;
    if (left)
        x0 = std::min(p.x(), s.right() - minimumSide);
    else
        x1 = std::max(p.x(), s.left() + minimumSide);
    if (top)
        y0 = std::min(p.y(), s.bottom() - minimumSide);
    else
        y1 = std::max(p.y(), s.top() + minimumSide);
    // A starting box narrower than the minimum can push a side out of the picture: with its right
    // side at 0.04, x0 becomes -0.02 and is cut to 0.
    const double l = std::max(0.0, x0);
    const double t = std::max(0.0, y0);
    return {l, t, std::min(1.0, x1) - l, std::min(1.0, y1) - t};
}

}  // namespace

bool isWholePicture(const QRectF& area)
{
    return area == wholePicture;
}

QPointF normalized(const QPointF& point, const QRectF& picture)
{
    // A picture a point wide or less is not divided by, so nothing becomes
    // infinite.
    const auto axis = [](double offset, double extent) { return clampUnit(extent > 1 ? offset / extent : offset); };
    return {axis(point.x() - picture.x(), picture.width()), axis(point.y() - picture.y(), picture.height())};
}

QRectF boxRect(const QRectF& area, const QRectF& picture)
{
    return {picture.x() + area.x() * picture.width(), picture.y() + area.y() * picture.height(),
            area.width() * picture.width(), area.height() * picture.height()};
}

QPointF cornerPoint(const QRectF& rect, Corner corner)
{
    switch (corner) {
    case Corner::topLeft:
        return rect.topLeft();
    case Corner::topRight:
        return {rect.right(), rect.top()};
    case Corner::bottomLeft:
        return {rect.left(), rect.bottom()};
    case Corner::bottomRight:
        break;
    }
    return rect.bottomRight();
}

DragMode dragMode(const QPointF& start, const QRectF& area, const QRectF& picture)
{
    // Without a box there are no handles, so a drag draws even when it starts at a corner of the
    // picture.
    if (isWholePicture(area))
        return Draw{normalized(start, picture)};
    const QRectF box = boxRect(area, picture);
    // Corners come before the inside test because a handle reaches into the box as well as out of
    // it. Where the reaches overlap on a small box, the first corner in the array wins.
    for (const Corner corner : corners) {
        const QPointF offset = start - cornerPoint(box, corner);
        if (std::hypot(offset.x(), offset.y()) < handleReach)
            return Resize{corner, area};
    }
    if (box.contains(start))
        return Move{area, normalized(start, picture)};
    return Draw{normalized(start, picture)};
}

std::optional<QRectF> dragged(const DragMode& mode, const QPointF& current, const QRectF& picture)
{
    const QPointF p = normalized(current, picture);
    if (const auto* draw = std::get_if<Draw>(&mode)) {
        const QRectF box = drawn(draw->from, p);
        if (box.isNull())
            return std::nullopt;
        return box;
    }
    if (const auto* move = std::get_if<Move>(&mode))
        return moved(*move, p);
    return resized(std::get<Resize>(mode), p);
}

QRectF dragEnded(const QRectF& area)
{
    // Both sides must pass: 0.98 by 0.98 becomes the exact whole picture that isWholePicture()
    // recognises, while 0.98 by 0.9 stays a box.
    if (area.width() > 0.97 && area.height() > 0.97)
        return wholePicture;
    return area;
}

Qt::Alignment insetCorner(const QRectF& area)
{
    const QPointF centre = area.center();
    // A centre at (0.3, 0.5) gives right and top, since exactly 0.5 counts as the far half.
    return (centre.x() < 0.5 ? Qt::AlignRight : Qt::AlignLeft) | (centre.y() < 0.5 ? Qt::AlignBottom : Qt::AlignTop);
}

}  // namespace SignerBox
