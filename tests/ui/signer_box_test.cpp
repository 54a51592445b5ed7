/*
 * Checks the geometry behind choosing a part of a picture and behind a timeline, as plain
 * calculations without a window. Boxes are fractions of the picture from 0 to 1, while mouse
 * positions are points on the stage, and the picture's rectangle on the stage converts between
 * them. A drag is first classified by where it starts, then turned into a box for each position,
 * and tidied when it ends. The rest covers the magnified inset and the track.
 */
#include "ui/transcribe/signer_box.h"
#include "ui/transcribe/timeline_track.h"
#include "ui/transcribe/zoom_inset.h"

#include <gtest/gtest.h>

namespace {

using namespace SignerBox;

// Compares with a small tolerance, because fractions such as 0.7 have no exact binary form and the
// sums differ in their last digits.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

TEST(SignerBoxFit, ThePictureKeepsItsShapeBetweenEqualBars)
{
    struct Case {
        const char* what;
        QSizeF stage;
        QSizeF picture;
        QRectF fitted;
    };
    // The smaller of the two scales decides. 1920 × 1080 on 1000 × 800 becomes 1000 × 562.5, and
    // the 237.5 left over is split into bars of 118.75. Without a usable picture size the whole
    // stage is taken.
    const Case cases[] = {
        {"wide picture, tall stage", {1000, 800}, {1920, 1080}, {0, 118.75, 1000, 562.5}},
        {"tall picture, wide stage", {1000, 500}, {1080, 1920}, {359.375, 0, 281.25, 500}},
        {"same shape", {640, 480}, {320, 240}, {0, 0, 640, 480}},
        {"no picture size", {1000, 800}, {0, 0}, {0, 0, 1000, 800}},
        {"no height", {1000, 800}, {1920, 0}, {0, 0, 1000, 800}},
    };
    for (const Case& c : cases)
        expectRect(fitRect(c.stage, c.picture), c.fitted, c.what);
    // The box is placed within the fitted picture, not the stage: its top is 118.75 + 0.5 × 562.5
    // = 400.
    expectRect(boxRect({0.25, 0.5, 0.5, 0.25}, {0, 118.75, 1000, 562.5}), {250, 400, 500, 140.625}, "box");
}

TEST(SignerBoxFit, PointsLandOnTheNearestPictureEdge)
{
    const QRectF picture(0, 100, 1000, 500);
    struct Case {
        QPointF stage;
        QPointF picture;
    };
    // The picture starts at 100 and is 500 high, so 350 gives (350 − 100) / 500 = 0.5. Points
    // beyond an edge are held at 0 or 1.
    const Case cases[] = {
        {{500, 350}, {0.5, 0.5}},
        {{500, 20}, {0.5, 0}},      // on the upper bar
        {{-40, 700}, {0, 1}},       // outside the stage
        {{1200, 600}, {1, 1}},
    };
    for (const Case& c : cases) {
        const QPointF p = normalized(c.stage, picture);
        EXPECT_DOUBLE_EQ(p.x(), c.picture.x());
        EXPECT_DOUBLE_EQ(p.y(), c.picture.y());
    }
    // A picture a point wide or less is not divided by.
    EXPECT_EQ(normalized({0.5, 0.25}, {0, 0, 1, 0.5}), QPointF(0.5, 0.25));
    // With no size the divisor is still 1, so 3 stays 3 and is then held at 1.
    EXPECT_EQ(normalized({3, 3}, {0, 0, 0, 0}), QPointF(1, 1));
}

// On a 1000 × 1000 picture at the stage's origin a point is a thousandth.
const QRectF square(0, 0, 1000, 1000);

QPointF at(double x, double y)
{
    return {x * 1000, y * 1000};
}

TEST(SignerBoxDrag, TheStartPointDecidesWhatADragDoes)
{
    const QRectF box(0.2, 0.2, 0.3, 0.3);  // 200…500 on both axes
    struct Case {
        const char* what;
        QRectF area;
        QPointF start;
        int kind;  // index in DragMode
        Corner corner = Corner::topLeft;
    };
    // The distance to a corner is tested before inside or outside: 10 points away resizes even
    // outside the box, 20 points away does not. A box over the whole picture counts as no box, so
    // a drag inside it draws.
    const Case cases[] = {
        {"no box: draws, even inside", {0, 0, 1, 1}, {300, 300}, 0},
        {"outside, 10 points from a corner: resizes", box, {510, 500}, 2, Corner::bottomRight},
        {"outside, 20 points from every corner: draws", box, {520, 500}, 0},
        {"inside near a corner: resizes", box, {205, 495}, 2, Corner::bottomLeft},
        {"near the top right corner", box, {495, 190}, 2, Corner::topRight},
        {"in the middle: moves", box, {350, 350}, 1},
        {"far outside: draws", box, {800, 800}, 0},
    };
    for (const Case& c : cases) {
        const DragMode mode = dragMode(c.start, c.area, square);
        // The numbers follow the order of the variant's alternatives: 0 draws, 1 moves, 2 resizes.
        // Reordering them would change the meaning of this table.
        EXPECT_EQ(int(mode.index()), c.kind) << c.what;
        if (const auto* resize = std::get_if<Resize>(&mode)) {
            EXPECT_EQ(resize->corner, c.corner) << c.what;
            EXPECT_EQ(resize->start, c.area) << c.what;
        }
    }
    // Corners are tried in order: on a tiny box the first one near wins.
    const DragMode tiny = dragMode({300, 300}, {0.3, 0.3, 0.006, 0.006}, square);
    // The box is 6 points wide and high, so its four corners lie within 8.5 points of the start
    // and would each count as near.
    EXPECT_EQ(std::get<Resize>(tiny).corner, Corner::topLeft);
}

TEST(SignerBoxDrag, ADragDrawsMovesOrResizesWithinThePicture)
{
    struct Case {
        const char* what;
        DragMode mode;
        QPointF to;
        std::optional<QRectF> box;
    };
    const QRectF start(0.2, 0.2, 0.3, 0.3);
    // No side may be under 0.06. A drawing with only one short side is widened, one of 0.01 × 0.02
    // is dropped. Moving keeps the size: a box 0.3 wide stops at 1 − 0.3 = 0.7. Resizing holds the
    // opposite corner, so pulling the bottom left past the right edge at 0.5 leaves the left at
    // 0.5 − 0.06 = 0.44.
    const Case cases[] = {
        {"drawn narrow: the width rises to the minimum", Draw{{0.2, 0.2}}, at(0.21, 0.6), QRectF(0.2, 0.2, 0.06, 0.4)},
        {"drawn too small: nothing", Draw{{0.2, 0.2}}, at(0.21, 0.22), std::nullopt},
        {"drawn backwards", Draw{{0.6, 0.7}}, at(0.2, 0.3), QRectF(0.2, 0.3, 0.4, 0.4)},
        {"drawn at the edge: pushed back inside", Draw{{0.98, 0.5}}, at(0.99, 0.7), QRectF(0.94, 0.5, 0.06, 0.2)},
        {"moved far right: stops at the edge", Move{{0.6, 0.6, 0.3, 0.3}, {0.7, 0.7}}, at(5, 0.7),
         QRectF(0.7, 0.6, 0.3, 0.3)},
        {"moved far up left", Move{start, {0.3, 0.3}}, at(-2, -2), QRectF(0, 0, 0.3, 0.3)},
        {"moved a little", Move{start, {0.3, 0.3}}, at(0.4, 0.35), QRectF(0.3, 0.25, 0.3, 0.3)},
        {"bottom right to the top left: the minimum", Resize{Corner::bottomRight, start}, at(0, 0),
         QRectF(0.2, 0.2, 0.06, 0.06)},
        {"top left beyond the picture: clamped at 0", Resize{Corner::topLeft, start}, {-300, -300},
         QRectF(0, 0, 0.5, 0.5)},
        {"top right outwards", Resize{Corner::topRight, start}, at(0.9, 0.1), QRectF(0.2, 0.1, 0.7, 0.4)},
        {"bottom left past the right edge", Resize{Corner::bottomLeft, start}, at(0.8, 0.9),
         QRectF(0.44, 0.2, 0.06, 0.7)},
    };
    for (const Case& c : cases) {
        const std::optional<QRectF> box = dragged(c.mode, c.to, square);
        // Ends the test on a mismatch, because the next lines read both values and one of them
        // would be empty.
        ASSERT_EQ(box.has_value(), c.box.has_value()) << c.what;
        if (box)
            expectRect(*box, *c.box, c.what);
    }
}

TEST(SignerBoxDrag, ABoxOverNearlyAllThePictureIsNoBox)
{
    // Both sides must be nearly full: 0.98 × 0.98 becomes the whole picture, while 0.98 × 0.96 is
    // kept as drawn.
    EXPECT_EQ(dragEnded({0.01, 0.01, 0.98, 0.98}), QRectF(0, 0, 1, 1));
    EXPECT_EQ(dragEnded({0.01, 0.01, 0.98, 0.96}), QRectF(0.01, 0.01, 0.98, 0.96));
    EXPECT_TRUE(isWholePicture(dragEnded({0, 0, 1, 1})));
}

TEST(SignerBoxInset, TheInsetSitsAwayFromTheBox)
{
    struct Case {
        QRectF area;
        Qt::Alignment corner;
    };
    // Each axis is decided by itself from the centre of the box: with a centre at 0.2 across and
    // 0.7 down, the inset goes to the right and the top.
    const Case cases[] = {
        {{0.2, 0.2, 0.2, 0.2}, Qt::AlignRight | Qt::AlignBottom},
        {{0.6, 0.6, 0.2, 0.2}, Qt::AlignLeft | Qt::AlignTop},
        {{0.1, 0.6, 0.2, 0.2}, Qt::AlignRight | Qt::AlignTop},
        {{0.4, 0.2, 0.2, 0.2}, Qt::AlignLeft | Qt::AlignBottom},  // centre at 0.5: the right half
    };
    for (const Case& c : cases)
        EXPECT_EQ(insetCorner(c.area), c.corner);
}

TEST(ZoomInsetCrop, TheCropTakesWholePixelsOfThePicture)
{
    struct Case {
        const char* what;
        QSize image;
        QRectF area;
        std::optional<QRect> crop;
        QSizeF shown;
    };
    // Edges are widened outwards to whole pixels: 333.3 to 666.6 becomes 333 to 667, which is 334
    // wide. The result is then scaled, up or down, to fit 200 × 160 with its shape kept, so 640 ×
    // 360 shows as 200 × 112.5 and 10 × 10 as 160 × 160.
    const Case cases[] = {
        {"a quarter", {1280, 720}, {0.25, 0.25, 0.5, 0.5}, QRect(320, 180, 640, 360), {200, 112.5}},
        {"tall and narrow", {1280, 720}, {0.1, 0.1, 0.1, 0.5}, QRect(128, 72, 128, 360), {128 * 160 / 360.0, 160}},
        {"fractional edges widen", {1000, 500}, {0.3333, 0, 0.3333, 1}, QRect(333, 0, 334, 500), {334 * 0.32, 160}},
        {"past the picture: kept inside", {100, 100}, {0.9, 0.9, 0.3, 0.3}, QRect(90, 90, 10, 10), {160, 160}},
        {"no pixels under the box", {100, 100}, {1.2, 0, 0.1, 0.1}, std::nullopt, {}},
        {"an empty picture", {0, 0}, {0.2, 0.2, 0.3, 0.3}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<QRect> crop = ZoomInset::cropRect(c.image, c.area);
        EXPECT_EQ(crop, c.crop) << c.what;
        if (!crop)
            continue;
        const QSizeF shown = ZoomInset::shownSize(crop->size());
        EXPECT_NEAR(shown.width(), c.shown.width(), 1e-9) << c.what;
        EXPECT_NEAR(shown.height(), c.shown.height(), 1e-9) << c.what;
    }
}

TEST(TimelineTrackGeometry, TimesMapAcrossTheTrack)
{
    struct Case {
        const char* what;
        TimelineTrack track;
        double playhead;
        std::pair<double, double> part;
        std::pair<double, double> progress;
        double knobLeft;
    };
    // Both pairs are a left edge and a width. At 90 s over 900 points a playhead at 30 s lies at
    // 300, and the knob starts 8 points before it. Progress stays within the part: it ends at 40 s
    // though the playhead is at 60, and is 0 wide before the start. One second of an hour would be
    // 0.1 points wide, so the part is raised to 4.
    const Case cases[] = {
        {"90 s, nothing chosen", {90, 900, 0, std::nullopt}, 30, {0, 900}, {0, 300}, 292},
        {"a part from 10 to 40", {100, 1000, 10, 40}, 60, {100, 300}, {100, 300}, 592},
        {"a part too short to see", {3600, 360, 60, 61}, 0, {6, 4}, {6, 0}, -8},
        {"playhead before the part", {100, 1000, 50, std::nullopt}, 20, {500, 500}, {500, 0}, 192},
        {"no video: a length of 1", {std::nullopt, 100, 0, std::nullopt}, 0.5, {0, 100}, {0, 50}, 42},
        {"a length of 0", {0, 100, 0, std::nullopt}, 0, {0, 100}, {0, 0}, -8},
    };
    for (const Case& c : cases) {
        const auto part = c.track.chosenPart();
        const auto progress = c.track.progress(c.playhead);
        EXPECT_NEAR(part.first, c.part.first, 1e-9) << c.what;
        EXPECT_NEAR(part.second, c.part.second, 1e-9) << c.what;
        EXPECT_NEAR(progress.first, c.progress.first, 1e-9) << c.what;
        EXPECT_NEAR(progress.second, c.progress.second, 1e-9) << c.what;
        EXPECT_NEAR(c.track.knobLeft(c.playhead), c.knobLeft, 1e-9) << c.what;
    }
    EXPECT_DOUBLE_EQ(TimelineTrack(60, 600, 0, std::nullopt).scrubTime(300), 30);
    // A track narrower than a point is treated as one point wide: 0.5 / 1 × 60 gives 30, not 60.
    EXPECT_DOUBLE_EQ(TimelineTrack(60, 0.5, 0, std::nullopt).scrubTime(0.5), 30);
    // A length of 0 is raised to 0.001, which keeps the divisions by the length defined.
    EXPECT_DOUBLE_EQ(TimelineTrack(0, 100, 0, std::nullopt).duration, 0.001);
}

}  // namespace
