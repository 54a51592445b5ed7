// The timeline's pure rules: its scale, its window, its drags and its block texts.

#include "ui/editor/timeline/block_texts.h"
#include "ui/editor/timeline/timeline_drags.h"
#include "ui/editor/timeline/timeline_scale.h"
#include "ui/editor/timeline/timeline_window.h"

#include <QFont>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using TimelineWindow::Window;

TEST(TimelineScaleTest, TickStepIsAnEighthOfTheWindowUpTheLadder)
{
    // The step is the first on the ladder that is no smaller than span / 8. 30 / 8 = 3.75 gives 5;
    // 4800 / 8 is exactly 600 and stays there, while 4801 goes up to 1200. That is the top of the
    // ladder, so longer spans keep it.
    const struct {
        double span;
        double step;
    } cases[] = {{30, 5}, {2, 0.5}, {5, 1}, {0.4, 0.1}, {4800, 600}, {4801, 1200}, {100000, 1200}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TimelineScale::tickStep(c.span), c.step) << c.span;
}

TEST(TimelineScaleTest, TicksRunFromTheWindowsFirstStepThroughItsEnd)
{
    EXPECT_EQ(TimelineScale::ticks(0, 30), (std::vector<double>{0, 5, 10, 15, 20, 25, 30}));
    // The arguments are start and span, so the window runs from 7 to 37. Ticks begin at the
    // multiple of 5 at or before 7 and stop at 35, as 40 would lie past the end.
    EXPECT_EQ(TimelineScale::ticks(7, 30), (std::vector<double>{5, 10, 15, 20, 25, 30, 35}));
}

TEST(TimelineScaleTest, LabelsAndSpanTexts)
{
    // The step decides on the decimals, not the time: with a step of 0.5 even a whole 2 reads
    // 0:02.0. Hours appear only once they are needed.
    const struct {
        double time;
        double step;
        const char* label;
    } labels[] = {{61.5, 0.5, "1:01.5"}, {2, 0.5, "0:02.0"}, {3725, 1200, "1:02:05"}, {0.3, 0.1, "0:00.3"},
                  {65, 5, "1:05"}};
    for (const auto& c : labels)
        EXPECT_EQ(TimelineScale::tickLabel(c.time, c.step), QString::fromUtf8(c.label)) << c.time;

    // The unit is chosen before rounding: 59.6 is under a minute and reads 60 s, while 60 itself
    // turns to minutes. Long spans stay in minutes.
    const struct {
        double span;
        const char* text;
    } spans[] = {{59.6, "60 s"}, {60, "1.0 min"}, {90, "1.5 min"}, {5, "5 s"}, {7200, "120.0 min"}};
    for (const auto& c : spans)
        EXPECT_EQ(TimelineScale::spanLabel(c.span), QString::fromUtf8(c.text)) << c.span;
}

TEST(TimelineScaleTest, ThumbnailSlots)
{
    // 64 points per second: a 16:9 picture 46 points high covers 1.28 s.
    const TimelineScale::Slots thirty = TimelineScale::thumbSlots(0, 30, 64);
    // The next ladder step that holds 1.28 s is 2, which puts the last slot at 30 / 2 = 15.
    EXPECT_DOUBLE_EQ(thirty.step, 2);
    EXPECT_EQ(thirty.first, 0);
    EXPECT_EQ(thirty.last, 15);
    // At 0.267 points per second the same picture covers about 307 s, so the step is 600 and the
    // last slot 7200 / 600 = 12.
    const TimelineScale::Slots whole = TimelineScale::thumbSlots(0, 7200, 1920.0 / 7200);
    EXPECT_DOUBLE_EQ(whole.step, 600);
    EXPECT_EQ(whole.last, 12);
}

TEST(TimelineWindowTest, ClampKeepsTheWindowInsideTheVideo)
{
    // The latest start is duration - span, so 90 becomes 70. When the span is longer than the
    // video that limit is negative and 0 wins. A start that is not a number also gives 0.
    const struct {
        double start;
        double span;
        double duration;
        double clamped;
    } cases[] = {{-5, 30, 100, 0}, {90, 30, 100, 70}, {std::nan(""), 30, 100, 0}, {10, 30, 20, 0}, {40, 30, 100, 40}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TimelineWindow::clampStart(c.start, c.span, c.duration), c.clamped) << c.start;
}

TEST(TimelineWindowTest, ScrollPansAlongTheLargerAxis)
{
    // 300 points show 30 s, so a point is 0.1 s, and a positive delta moves the window earlier. On
    // a tie the vertical axis counts: -5 gives 10 + 0.5. With dx 6 the horizontal one does: 10 -
    // 0.6. The last two run into the clamp at 0 and at 100 - 30.
    const struct {
        double dx;
        double dy;
        double start;
    } cases[] = {{5, -5, 10.5}, {6, -5, 9.4}, {0, 300, 0}, {0, -3000, 70}};
    for (const auto& c : cases) {
        const Window window = TimelineWindow::scrolled({10, 30}, 100, 0, c.dx, c.dy, std::nullopt, 300);
        EXPECT_DOUBLE_EQ(window.viewStart, c.start) << c.dx << ' ' << c.dy;
        EXPECT_DOUBLE_EQ(window.span, 30);
    }
}

TEST(TimelineWindowTest, ZoomKeepsItsAnchorWithinTheLimits)
{
    // The factor multiplies the span, which stays between 2 s and the video's length, or 10 s if
    // the video is shorter. A playhead in view keeps its share of the window: 16 lies a fifth into
    // {10, 30}, so a span of 20 starts at 16 - 4 = 12. Near the end 95 asks for a start of 57.5,
    // and the clamp makes it 55.
    const struct {
        const char* name;
        Window window;
        double duration;
        double playhead;
        double factor;
        Window zoomed;
    } cases[] = {
        {"out of a short video stops at 10 s", {0, 9}, 4, 0, 1.5, {0, 10}},
        {"out of a long video stops at its length", {0, 90}, 100, 0, 1.5, {0, 100}},
        {"in stops at 2 s", {0, 2.5}, 100, 0, 2.0 / 3.0, {0, 2}},
        {"the playhead stays in place", {10, 30}, 100, 16, 2.0 / 3.0, {12, 20}},
        {"without the playhead the middle stays", {10, 30}, 100, 0, 2.0 / 3.0, {15, 20}},
        {"near the end the clamp moves the anchor", {70, 30}, 100, 95, 1.5, {55, 45}},
    };
    for (const auto& c : cases) {
        // Both deltas are 0, so nothing pans and the width of 1 has no effect.
        const Window zoomed =
            TimelineWindow::scrolled(c.window, c.duration, c.playhead, 0, 0, c.factor, 1);
        EXPECT_NEAR(zoomed.viewStart, c.zoomed.viewStart, 1e-9) << c.name;
        EXPECT_NEAR(zoomed.span, c.zoomed.span, 1e-9) << c.name;
    }
}

TEST(TimelineWindowTest, FollowRevealAndReset)
{
    // The window moves shortly before the playhead reaches its edge: at 27.6 it rests, at 27.7 it
    // scrolls. The playhead then sits a tenth of the span in, 27.7 - 3 = 24.7.
    EXPECT_EQ(TimelineWindow::followed({0, 30}, 100, 27.6), std::nullopt);
    EXPECT_NEAR(*TimelineWindow::followed({0, 30}, 100, 27.7), 24.7, 1e-9);
    // A playhead before the window is followed too, 5 - 3 = 2. For 99 the start would be 96, which
    // the clamp lowers to 70.
    EXPECT_DOUBLE_EQ(*TimelineWindow::followed({10, 30}, 100, 5), 2);
    EXPECT_DOUBLE_EQ(*TimelineWindow::followed({10, 30}, 100, 99), 70);

    // A caption out of view is shown a fifth of the span in, 100 - 6 = 94. One that is already in
    // view moves nothing.
    EXPECT_DOUBLE_EQ(*TimelineWindow::revealed({0, 30}, 200, 100, 102), 94);
    EXPECT_EQ(TimelineWindow::revealed({0, 30}, 200, 10, 12), std::nullopt);
    // Longer than the window: shown from its start.
    EXPECT_DOUBLE_EQ(*TimelineWindow::revealed({0, 30}, 200, 20, 60), 14);

    // The span is the video's length, held between 5 and 30 s.
    const struct {
        double duration;
        Window window;
    } resets[] = {{3, {0, 5}}, {100, {0, 30}}, {12, {0, 12}}};
    for (const auto& c : resets)
        EXPECT_EQ(TimelineWindow::reset(c.duration), c.window) << c.duration;
}

TEST(TimelineWindowTest, PinchAndWheelFactors)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The factor is 1 / (1 + magnification): 0.25 gives 0.8 and shortens the span. At -1 that
    // would divide by zero and below it turn negative, so there is no factor, nor is there for
    // values that are not finite.
    const struct {
        double magnification;
        std::optional<double> factor;
    } pinches[] = {{0.25, 0.8}, {-0.5, 2}, {0, 1}, {-1, std::nullopt}, {-2, std::nullopt},
                   {std::nan(""), std::nullopt}, {infinity, std::nullopt}};
    for (const auto& c : pinches) {
        const std::optional<double> factor = TimelineWindow::pinchFactor(c.magnification);
        // Stops here on a mismatch, so that the expected value is never read when it is empty.
        ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.magnification;
        if (factor)
            EXPECT_DOUBLE_EQ(*factor, *c.factor) << c.magnification;
    }
    // Only the sign of the wheel counts, not its size: above 0 zooms in, 0 and below zoom out by
    // one equal step.
    EXPECT_DOUBLE_EQ(TimelineWindow::wheelZoomFactor(1), 1 / 1.1);
    EXPECT_DOUBLE_EQ(TimelineWindow::wheelZoomFactor(0), 1.1);
    EXPECT_DOUBLE_EQ(TimelineWindow::wheelZoomFactor(-3), 1.1);
}

TEST(TimelineDragsTest, BlockTimesKeepTheCaptionLongAndInsideTheVideo)
{
    using TimelineDrags::Part;
    const struct {
        const char* name;
        Part part;
        double start;
        double end;
        double dt;
        double duration;
        std::pair<double, double> times;
    } cases[] = {
        {"start grip stops 0.3 s before the end", Part::start, 4, 6, 10, 10, {5.7, 6}},
        {"start grip stops at 0", Part::start, 4, 6, -10, 10, {0, 6}},
        {"end grip stops 0.3 s after the start", Part::end, 4, 6, -10, 10, {4, 4.3}},
        {"end grip stops at the video's end", Part::end, 4, 6, 10, 10, {4, 10}},
        {"body later stops at the end", Part::body, 4, 6, 20, 10, {8, 10}},
        {"body earlier stops at 0", Part::body, 4, 6, -20, 10, {0, 2}},
        {"past the end only moves earlier", Part::body, 9, 11, 1, 10, {9, 11}},
        {"past the end moved earlier", Part::body, 9, 11, -1, 10, {8, 10}},
    };
    for (const auto& c : cases) {
        const auto [start, end] = TimelineDrags::blockTimes(c.part, c.start, c.end, c.dt, c.duration);
        EXPECT_NEAR(start, c.times.first, 1e-9) << c.name;
        EXPECT_NEAR(end, c.times.second, 1e-9) << c.name;
    }
    // Dragging the end grip puts the playhead 0.04 s before the end, 7.5 - 0.04, but not before
    // the start: 5.02 - 0.04 would be 4.98, so it is 5. The other parts use the start.
    EXPECT_NEAR(TimelineDrags::dragPlayhead(Part::end, 5, 7.5), 7.46, 1e-9);
    EXPECT_DOUBLE_EQ(TimelineDrags::dragPlayhead(Part::end, 5, 5.02), 5);
    EXPECT_DOUBLE_EQ(TimelineDrags::dragPlayhead(Part::start, 5, 7.5), 5);
    EXPECT_DOUBLE_EQ(TimelineDrags::dragPlayhead(Part::body, 5, 7.5), 5);
}

TEST(TimelineDragsTest, MarkTimeStaysInsideTheCaption)
{
    // The arguments are the mark's time, the drag's distance, and the earliest and latest time
    // allowed.
    EXPECT_DOUBLE_EQ(TimelineDrags::markTime(10, 5, 9, 11.95), 11.95);
    EXPECT_DOUBLE_EQ(TimelineDrags::markTime(10, -5, 9, 11.95), 9);
    EXPECT_DOUBLE_EQ(TimelineDrags::markTime(10, 0.5, 9, 11.95), 10.5);
    // A caption shorter than the room at its end: the latest time wins.
    EXPECT_DOUBLE_EQ(TimelineDrags::markTime(10, 0, 9, 8.95), 8.95);
}

TEST(TimelineDragsTest, CoincidingUnitStartsAreSpread)
{
    using TimelineDrags::UnitStart;
    // Starts within 0.01 s of the first in their run share the room up to the next start, or to
    // the caption's end: 10 to 11.5 for three units makes steps of 0.5. In the second case 10.016
    // is near its neighbour but 0.016 from the first, so it stays out. A drag first pushes the
    // starts it passes along to its own time, and the dragged unit is drawn at that time.
    const struct {
        const char* name;
        std::vector<double> starts;
        double end;
        std::optional<TimelineDrags::MarkDrag> drag;
        std::vector<UnitStart> drawn;
    } cases[] = {
        {"a run of three towards the next start", {10, 10.005, 10.009, 11.5}, 13, std::nullopt,
         {{10, true}, {10.5, true}, {11, true}, {11.5, false}}},
        {"a run is measured from its first start", {10, 10.008, 10.016}, 12, std::nullopt,
         {{10, true}, {10.008, true}, {10.016, false}}},
        {"never timed: spread to the caption's end", {5, 5, 5}, 8, std::nullopt, {{5, true}, {6, true}, {7, true}}},
        {"a drag pushes the later starts along", {1, 2, 3, 4}, 5, TimelineDrags::MarkDrag{2, 4.5},
         {{1, false}, {2, false}, {4.5, true}, {4.75, true}}},
        {"a drag pushes the earlier starts back", {1, 2, 3, 4}, 5, TimelineDrags::MarkDrag{2, 1.5},
         {{1, false}, {1.5, true}, {1.5, true}, {4, false}}},
        {"a drag of a unit that is gone is ignored", {1, 2}, 5, TimelineDrags::MarkDrag{5, 0},
         {{1, false}, {2, false}}},
    };
    for (const auto& c : cases) {
        const std::vector<UnitStart> drawn = TimelineDrags::unitStarts(c.starts, c.end, c.drag);
        // Must stop the test on a mismatch, since the loop indexes both lists by the same number.
        ASSERT_EQ(drawn.size(), c.drawn.size()) << c.name;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].time, c.drawn[i].time, 1e-9) << c.name << " unit " << i;
            EXPECT_EQ(drawn[i].spread, c.drawn[i].spread) << c.name << " unit " << i;
        }
    }
}

TEST(BlockTextsTest, KeepsAtMostItsTexts)
{
    QFont font;
    font.setPixelSize(12);
    BlockTexts texts(font);
    // A drag that changes a block's width a little at each step.
    for (int step = 0; step < BlockTexts::mostTexts + 100; ++step)
        texts.laidOut(QStringLiteral("one caption"), 40 + step / 8.0);
    // Only the bounds are checked, so how room is made for new texts stays open. The loop asks for
    // 100 more widths than the limit.
    EXPECT_GT(texts.count(), 0);
    EXPECT_LE(texts.count(), BlockTexts::mostTexts);
    texts.clear();
    EXPECT_EQ(texts.count(), 0);
}

TEST(BlockTextsTest, ABlockNarrowerThanItsFirstWordShowsItCutAtTheEdgeNotShortened)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    // Measured in the font in use, because a word's width differs between systems and a fixed
    // number would miss the edge.
    const double word = metrics.horizontalAdvance(QStringLiteral("workshop"));
    // A word that fits exactly still wraps; one point less and the text is cut instead.
    const struct {
        double width;
        bool wraps;
    } cases[] = {{word + 20, true}, {word, true}, {word - 1, false}, {4, false}};
    BlockTexts texts(font);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(blockTextWraps(QStringLiteral("workshop today"), c.width, metrics), c.wraps);
        // A reference to the stored layout, so it is read before laidOut is called again.
        const QStaticText& laid = texts.laidOut(QStringLiteral("workshop today"), c.width);
        EXPECT_EQ(laid.text(), QStringLiteral("workshop today"));  // never "work…"
        // Wrapped text stays inside its frame; cut text runs on past it, to be clipped there.
        if (c.wraps) {
            // One point of leeway for the layout's own rounding.
            EXPECT_LE(laid.size().width(), c.width + 1);
        } else {
            EXPECT_GT(laid.size().width(), c.width);
        }
    }
    // The same text at the same width is laid out once.
    EXPECT_EQ(&texts.laidOut(QStringLiteral("workshop today"), 4), &texts.laidOut(QStringLiteral("workshop today"), 4));
}

}  // namespace
