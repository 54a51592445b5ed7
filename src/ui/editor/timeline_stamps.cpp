#include "ui/editor/timeline_stamps.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Edges are placed to this fraction of a point.
constexpr int eighths = 8;
// A rounded end's picture is this many points wide: the corner, the edge's
// place within its point and the antialiasing beside it.
constexpr int endWidth = 10;
// The ends are drawn from a block this many times as wide, so that the
// other end stays out of the picture.
constexpr int endBlockWidths = 4;
// Past this many pictures (blocks of many narrow widths) they are drawn afresh.
constexpr qsizetype mostPictures = 1024;

enum Kind : quint64 { wholeBlock, leftEnd, rightEnd, playheadLine };

quint64 keyOf(const Kind kind, const long long fraction, const long long width = 0)
{
    return quint64(kind) | quint64(fraction) << 4 | quint64(width) << 8;
}

long long inEighths(const double points)
{
    return std::llround(points * eighths);
}

// The whole point at or before `eighthsAt` and the eighths past it.
std::pair<long long, long long> split(const long long eighthsAt)
{
    const auto whole = static_cast<long long>(std::floor(double(eighthsAt) / eighths));
    return {whole, eighthsAt - whole * eighths};
}

// A block as the pictures show it, drawn directly.
void drawBlock(QPainter& painter, const QRectF& block, const TimelineStamps::BlockLook& look)
{
    QPainterPath shape;
    shape.addRoundedRect(block, look.radius, look.radius);
    painter.fillPath(shape, look.fill);
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(Qt::NoBrush);
    const double inset = 0.5;
    painter.drawRoundedRect(block.adjusted(inset, inset, -inset, -inset), look.radius - inset, look.radius - inset);
}

}  // namespace

TimelineStamps::TimelineStamps(BlockLook block, const double playheadWidth, const double playheadHeight,
                               QColor playhead)
    : look_(std::move(block))
    , playheadWidth_(playheadWidth)
    , playheadHeight_(playheadHeight)
    , playheadColor_(std::move(playhead))
{
}

void TimelineStamps::block(QPainter& painter, const QRectF& block)
{
    const long long left = inEighths(block.left());
    const long long width = inEighths(block.right()) - left;
    const auto [first, leftFraction] = split(left);
    // The first whole point at or past the right edge, and the eighths between.
    const auto end = static_cast<long long>(std::ceil(double(left + width) / eighths));
    const long long rightFraction = end * eighths - (left + width);
    const double top = std::round(block.top());
    const double height = look_.height;
    const auto draw = [this, height](QPainter& on, const double x, const double w) {
        drawBlock(on, QRectF(x, 0, w, height), look_);
    };
    if (end - first < 2 * endWidth + 1) {
        const double w = double(width) / eighths;
        stamp(painter, keyOf(wholeBlock, leftFraction, width), double(first), top, QSizeF(double(end - first), height),
              [&](QPainter& on) { draw(on, double(leftFraction) / eighths, w); });
        return;
    }
    const double endBlock = endBlockWidths * endWidth;
    stamp(painter, keyOf(leftEnd, leftFraction), double(first), top, QSizeF(endWidth, height),
          [&](QPainter& on) { draw(on, double(leftFraction) / eighths, endBlock); });
    stamp(painter, keyOf(rightEnd, rightFraction), double(end - endWidth), top, QSizeF(endWidth, height),
          [&](QPainter& on) { draw(on, endWidth - double(rightFraction) / eighths - endBlock, endBlock); });
    // Between the ends every column is the same: the fill, and the border's
    // row at the top and at the bottom.
    const QRectF middle(double(first + endWidth), top, double(end - first - 2 * endWidth), height);
    painter.fillRect(middle, look_.fill);
    painter.fillRect(QRectF(middle.left(), top, middle.width(), 1), look_.border);
    painter.fillRect(QRectF(middle.left(), top + height - 1, middle.width(), 1), look_.border);
}

void TimelineStamps::playhead(QPainter& painter, const double x)
{
    const auto [first, fraction] = split(inEighths(x - playheadWidth_ / 2));
    const double inside = double(fraction) / eighths;
    stamp(painter, keyOf(playheadLine, fraction), double(first), 0,
          QSizeF(std::ceil(inside + playheadWidth_), playheadHeight_),
          [&](QPainter& on) { on.fillRect(QRectF(inside, 0, playheadWidth_, playheadHeight_), playheadColor_); });
}

void TimelineStamps::stamp(QPainter& painter, const quint64 key, const double left, const double top,
                           const QSizeF size, const std::function<void(QPainter&)>& draw)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (ratio != pictureRatio_) {
        pictures_.clear();
        pictureRatio_ = ratio;
    }
    auto found = pictures_.constFind(key);
    if (found == pictures_.cend()) {
        if (pictures_.size() >= mostPictures)
            pictures_.clear();
        QImage picture(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter on(&picture);
        on.setRenderHint(QPainter::Antialiasing);
        draw(on);
        on.end();
        found = pictures_.insert(key, picture);
    }
    painter.drawImage(QPointF(left, top), *found);
}
