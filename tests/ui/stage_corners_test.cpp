/*
 * Checks that filling an area through StageCorners, which hands out the painting in pieces, covers
 * the same pixels as filling it once under a clip to the whole rounded rectangle. Each case goes
 * through both helpers onto transparent images of equal size, and the test compares the alpha of
 * the two results.
 */
#include "ui/editor/stage_corners.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr double radius = 12;

// `area` filled inside the stage of `bounds`, piece by piece, on transparency.
QImage paintedInPieces(const QRect bounds, const QRect area)
{
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const StageCorners stage(bounds, radius);
    // The callback fills the full area however often it is called, so any limit to one piece has
    // to come from the painter's state at that moment.
    stage.paint(painter, area, [&] { painter.fillRect(area, Qt::black); });
    return image;
}

// The same with one clip to the whole rounded outline.
QImage paintedWhole(const QRect bounds, const QRect area)
{
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(bounds), radius, radius);
    painter.setClipPath(outline);
    painter.fillRect(area, Qt::black);
    return image;
}

TEST(StageCornersTest, PiecesCoverWhatTheRoundedOutlineDoes)
{
    struct Case {
        const char* name;
        QRect bounds;
        QRect area;
    };
    // The last stage is 20 wide while two corners of 12 need 24, so the outline caps its
    // horizontal radius at 10 and the pieces must do the same.
    const Case cases[] = {
        {"the whole stage", {10, 5, 100, 80}, {10, 5, 100, 80}},
        {"a band across both top corners", {10, 5, 100, 80}, {0, 0, 120, 20}},
        {"a band down the left side", {10, 5, 100, 80}, {10, 5, 7, 80}},
        {"inside, clear of the corners", {10, 5, 100, 80}, {30, 20, 40, 30}},
        {"a stage narrower than two corners", {10, 5, 20, 80}, {10, 5, 20, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage pieces = paintedInPieces(c.bounds, c.area);
        const QImage whole = paintedWhole(c.bounds, c.area);
        // A difference in alpha of up to 2 out of 255 is let through as rounding; from 3 on the
        // pixel counts, and one such pixel fails the case.
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                differing += std::abs(qAlpha(pieces.pixel(x, y)) - qAlpha(whole.pixel(x, y))) > 2;
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
