#include "ui/editor/timeline/timeline_stamps.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace {

// Edges are placed to this fraction of a pixel.
constexpr int eighths = 8;

enum Kind : quint64 { wholeBlock, leftEnd, middleColumn, rightEnd, playheadLine };

quint64 keyOf(const Kind kind, const long long x, const long long y, const long long width = 0)
{
    return quint64(kind) | quint64(x) << 4 | quint64(y) << 8 | quint64(width) << 12;
}

// A place on the device as its whole pixel and the eighths past it.
struct Edge {
    long long pixel = 0;
    long long eighth = 0;
};

Edge edgeAt(const double device)
{
    const long long at = std::llround(device * eighths);
    const auto pixel = static_cast<long long>(std::floor(double(at) / eighths));
    return {pixel, at - pixel * eighths};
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

// The painter's scale to device pixels, the same across and down; none when
// it turns or shears, where pictures would not land on whole pixels.
std::optional<double> deviceScale(const QTransform& toDevice)
{
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m11() != toDevice.m22())
        return std::nullopt;
    return toDevice.m11();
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
    const QTransform toDevice = painter.deviceTransform();
    const std::optional<double> scale = deviceScale(toDevice);
    if (!scale) {
        drawBlock(painter, block, look_);
        return;
    }
    const QRectF device = toDevice.mapRect(block);
    const Edge left = edgeAt(device.left());
    const Edge top = edgeAt(device.top());
    const long long right = std::llround(device.right() * eighths);
    const long long width = right - (left.pixel * eighths + left.eighth);
    // The first whole pixel at or past the right edge, and the eighths between.
    const auto end = static_cast<long long>(std::ceil(double(right) / eighths));
    const long long rightEighths = end * eighths - right;
    const int rows = int(std::ceil(double(top.eighth) / eighths + look_.height * *scale));
    // A rounded end's picture: the corner, the edge's place within its pixel
    // and the antialiasing beside it.
    const int ends = int(std::ceil(look_.radius * *scale)) + 3;
    const double x = double(left.eighth) / eighths / *scale;
    const double y = double(top.eighth) / eighths / *scale;
    const auto drawn = [this, y](const double from, const double w) {
        return [this, y, from, w](QPainter& on) { drawBlock(on, QRectF(from, y, w, look_.height), look_); };
    };
    const int columns = int(end - left.pixel);
    if (columns < 2 * ends + 1) {
        stamp(painter, keyOf(wholeBlock, left.eighth, top.eighth, width), columns,
              QRect(int(left.pixel), int(top.pixel), columns, rows), drawn(x, double(width) / eighths / *scale));
        return;
    }
    // The ends and the middle are cut from a block wide enough that its
    // other end stays out of the picture; every column of the middle is the
    // same, so one of them is stretched across it.
    const double endBlock = 4.0 * ends / *scale;
    stamp(painter, keyOf(leftEnd, left.eighth, top.eighth), ends, QRect(int(left.pixel), int(top.pixel), ends, rows),
          drawn(x, endBlock));
    stamp(painter, keyOf(middleColumn, 0, top.eighth), 1,
          QRect(int(left.pixel) + ends, int(top.pixel), columns - 2 * ends, rows), drawn(-endBlock / 2, endBlock));
    stamp(painter, keyOf(rightEnd, rightEighths, top.eighth), ends,
          QRect(int(end) - ends, int(top.pixel), ends, rows),
          drawn((ends - double(rightEighths) / eighths) / *scale - endBlock, endBlock));
}

void TimelineStamps::playhead(QPainter& painter, const double x)
{
    const QRectF line(x - playheadWidth_ / 2, 0, playheadWidth_, playheadHeight_);
    const QTransform toDevice = painter.deviceTransform();
    const std::optional<double> scale = deviceScale(toDevice);
    if (!scale) {
        painter.fillRect(line, playheadColor_);
        return;
    }
    const QRectF device = toDevice.mapRect(line);
    const Edge left = edgeAt(device.left());
    const Edge top = edgeAt(device.top());
    const double inX = double(left.eighth) / eighths / *scale;
    const double inY = double(top.eighth) / eighths / *scale;
    const int columns = int(std::ceil(double(left.eighth) / eighths + device.width()));
    const int rows = int(std::ceil(double(top.eighth) / eighths + device.height()));
    stamp(painter, keyOf(playheadLine, left.eighth, top.eighth), columns,
          QRect(int(left.pixel), int(top.pixel), columns, rows), [&](QPainter& on) {
              on.fillRect(QRectF(inX, inY, playheadWidth_, playheadHeight_), playheadColor_);
          });
}

void TimelineStamps::stamp(QPainter& painter, const quint64 key, const int columns, const QRect& target,
                           const std::function<void(QPainter&)>& draw)
{
    if (target.isEmpty())
        return;
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (scale != pictureScale_) {
        pictures_.clear();
        pictureScale_ = scale;
    }
    auto found = pictures_.constFind(key);
    if (found == pictures_.cend()) {
        if (pictures_.size() >= mostPictures)
            pictures_.clear();
        QImage picture(columns, target.height(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        QPainter on(&picture);
        on.setRenderHint(QPainter::Antialiasing);
        draw(on);
        on.end();
        found = pictures_.insert(key, picture);
    }
    painter.drawImage(toDevice.inverted().mapRect(QRectF(target)), *found);
}
