/*
 * Paints with StageCorners into plain images and compares the result pixel by pixel with what it
 * should be. The first test sets its piecewise painting against a single clip to the rounded
 * outline, by alpha alone. The second copies a framed picture onto a stage at several screen
 * scales and works out the expected colour of each device pixel, leaving out the margins where
 * rounded corners blend.
 */
#include "ui/editor/video/stage_corners.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double radius = 12;

// `area` filled inside the stage of `bounds`, piece by piece, on transparency.
QImage paintedInPieces(const QRect bounds, const QRect area)
{
    // The canvas is larger than any stage in the cases, so paint that spills over the outline
    // shows up as alpha where there should be none.
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const StageCorners stage(bounds, radius);
    // The callback fills the whole area and leaves the cutting to the clip that is set around it.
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
    // The top band reaches past the stage on three sides, so it also checks that nothing is
    // painted outside. In the last case the width of 20 is less than two radii, 24, so the corners
    // meet.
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
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            // Each comparison adds 0 or 1. A difference of up to 2 in 255 is allowed, since
            // blending several clipped pieces can round differently from blending once.
            for (int x = 0; x < whole.width(); ++x)
                differing += std::abs(qAlpha(pieces.pixel(x, y)) - qAlpha(whole.pixel(x, y))) > 2;
        }
        EXPECT_EQ(differing, 0);
    }
}

// A played picture copied onto a stage at a screen's scale: every device
// pixel of the stage is either black or the picture's own, and the
// picture's outermost rows and columns all show.
TEST(StageCornersTest, APictureOnWholeDevicePixelsLeavesNoSeamAtAnyScale)
{
    const QRgb background = qRgb(28, 28, 31);
    const QRgb edge = qRgb(255, 255, 255);
    const QRgb inside = qRgb(50, 100, 200);
    const QRect bounds(0, 0, 100, 80);
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        for (const int offset : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "scale " << ratio << ", offset " << offset);
            // The shown picture, in device pixels, with a frame of white.
            const QRect shown(QPoint(3 + offset, 17 + offset), QSize(qRound(90 * ratio) - offset, 41 + 3 * offset));
            QImage picture(shown.size(), QImage::Format_RGB32);
            picture.fill(edge);
            // Filling all but the outermost pixel leaves a white frame one pixel wide. The painter
            // is a temporary, so it has finished before the picture is used.
            QPainter(&picture).fillRect(picture.rect().adjusted(1, 1, -1, -1), inside);

            // At scale 1.25 the stage of 100 by 80 becomes 125 by 100 device pixels, while the
            // painter below still works in logical units.
            QImage screen(bounds.size() * ratio, QImage::Format_RGB32);
            screen.setDevicePixelRatio(ratio);
            screen.fill(background);
            {
                // The painter lives in its own block so that it has ended before the pixels are
                // read.
                QPainter painter(&screen);
                painter.setRenderHint(QPainter::Antialiasing);
                StageCorners(bounds, radius)
                    .paintPicture(painter, QRectF(QPointF(shown.topLeft()) / ratio, QSizeF(shown.size()) / ratio),
                                  picture);
            }
            // Clear of the rounded corners, whose edges blend by design.
            const int corner = int(std::ceil(radius * ratio));
            int wrong = 0;
            for (int y = corner; y < screen.height() - corner; ++y) {
                for (int x = corner; x < screen.width() - corner; ++x) {
                    // Around the picture the stage must be pure black. The background is a
                    // slightly different dark grey, so a stage pixel that was left unpainted
                    // counts as wrong.
                    const QRgb want = !shown.contains(x, y) ? qRgb(0, 0, 0)
                                      : x == shown.left() || x == shown.right() || y == shown.top()
                                              || y == shown.bottom()
                                          ? edge
                                          : inside;
                    wrong += screen.pixel(x, y) != want;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace
