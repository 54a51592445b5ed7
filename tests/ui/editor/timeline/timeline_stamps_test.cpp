// The timeline's copied block and playhead pictures against the same shapes
// drawn directly: at any width, place within a pixel and screen scale they
// must look the same, with no seam where a block's pieces meet.

#include "ui/editor/timeline/timeline_stamps.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const TimelineStamps::BlockLook look{70, 7, QColor(255, 255, 255, 41), QColor(255, 255, 255, 77)};
const QColor background(40, 40, 43);
const QColor red(0xff, 0x45, 0x3a);
constexpr double playheadWidth = 2;
constexpr double playheadHeight = 90;

QImage canvas(const double scale)
{
    QImage image(int(520 * scale), int(120 * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    return image;
}

void drawDirectly(QPainter& painter, const QRectF& block)
{
    QPainterPath shape;
    shape.addRoundedRect(block, look.radius, look.radius);
    painter.fillPath(shape, look.fill);
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(block.adjusted(0.5, 0.5, -0.5, -0.5), look.radius - 0.5, look.radius - 0.5);
}

// The largest difference of one colour channel between the two pictures,
// and where it is.
struct Difference {
    int most = 0;
    QPoint at;
};

Difference difference(const QImage& a, const QImage& b)
{
    Difference found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > found.most)
                found = {d, QPoint(x, y)};
        }
    return found;
}

// Edges land within a sixteenth of a pixel of where the direct drawing puts
// them: their antialiased pixels may differ by that share of the contrast,
// 14 levels for the playhead's red on the lane. A seam or a column too many
// or too few in a block differs by 30 levels or more.
constexpr int closeEnough = 16;

TEST(TimelineStampsTest, BlocksAndThePlayheadLookAsDrawnDirectly)
{
    // Blocks of many widths and places within a pixel, narrow ones drawn as
    // one picture and wide ones from their ends and middle, one reaching out
    // of the picture; painted by one set of pictures, so that no two of them
    // share a picture they shouldn't.
    const std::vector<QRectF> blocks = {
        {3.0, 10, 4, 70},     {10.37, 10, 12.6, 70}, {27.9, 10, 12.6, 70},   {45.5, 10, 20.55, 70},
        {70.81, 10, 76.3, 70}, {150.13, 10, 76.3, 70}, {230.0, 10, 21.0, 70}, {260.66, 10, 300, 70},
        {-40.2, 10, 30.7, 70},
    };
    const std::vector<double> playheads = {5.0, 131.44, 333.81};
    const struct {
        double scale;
        QPointF offset;  // where the lanes sit in the window
    } cases[] = {{1, {0, 0}}, {1, {41, 17}}, {1.5, {0, 0}}, {1.5, {41, 17}}, {2, {3, 0}}, {1.25, {7, 9}}};
    for (const auto& c : cases) {
        QImage direct = canvas(c.scale);
        QImage stamped = canvas(c.scale);
        TimelineStamps stamps(look, playheadWidth, playheadHeight, red);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(c.offset);
            for (const QRectF& block : blocks)
                drawDirectly(painter, block);
            for (const double x : playheads)
                painter.fillRect(QRectF(x - playheadWidth / 2, 0, playheadWidth, playheadHeight), red);
        }
        for (int round = 0; round < 2; ++round) {
            // The second round copies the pictures the first one made.
            QImage& onto = round == 0 ? stamped : (stamped = canvas(c.scale));
            QPainter painter(&onto);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(c.offset);
            for (const QRectF& block : blocks)
                stamps.block(painter, block);
            for (const double x : playheads)
                stamps.playhead(painter, x);
            painter.end();
            const Difference found = difference(direct, stamped);
            EXPECT_LE(found.most, closeEnough) << "scale " << c.scale << ", offset " << c.offset.x() << ","
                                               << c.offset.y() << ", round " << round << ": at pixel "
                                               << found.at.x() << "," << found.at.y();
        }
    }
}

TEST(TimelineStampsTest, KeepsAtMostItsPicturesAndNoneForAnotherScreenScale)
{
    TimelineStamps stamps(look, playheadWidth, playheadHeight, red);
    QImage onto = canvas(1);
    {
        QPainter painter(&onto);
        // Narrow blocks are kept whole, one picture per width and place
        // within a pixel: more of them than are kept.
        for (int eighths = 8; eighths < 160; ++eighths)
            for (int place = 0; place < 8; ++place)
                stamps.block(painter, QRectF(10 + place / 8.0, 5, eighths / 8.0, look.height));
    }
    EXPECT_GT(stamps.pictureCount(), 0);
    EXPECT_LE(stamps.pictureCount(), TimelineStamps::mostPictures);

    QImage sharper = canvas(2);
    QPainter painter(&sharper);
    stamps.block(painter, QRectF(10, 5, 4, look.height));
    EXPECT_EQ(stamps.pictureCount(), 1);
}

}  // namespace
