/*
 * Plays mouse drags, clicks, double-clicks and Escape on the video stage and checks the area that
 * ends up in the model. Positions and areas are fractions of the picture from 0 to 1: point()
 * turns them into stage pixels for the mouse, and expectArea() compares the model's area with
 * them. An area of (0, 0, 1, 1) is the whole picture and means there is no box. The last test
 * leaves the mouse aside and checks the border colour for a series of model states.
 */
#include "ui/kit/capsule_button.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/video_stage.h"
#include "ui/transcribe/zoom_inset.h"

#include "transcribe_fixture.h"

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// A 1280 × 720 picture on an 800 × 500 stage: 800 × 450 with bars of 25
// above and below.
class VideoStageTest : public TranscribeScreenTest {
protected:
    // The stage is built and shown before there is a video, so a test that needs a picture calls
    // open() first.
    VideoStageTest()
    {
        stage = std::make_unique<VideoStage>(*model);
        stage->setFixedSize(800, 500);
        stage->show();
        settle();
    }

    QPoint point(QPointF normalized) const
    {
        const QRectF picture = stage->pictureRect();
        // With the bars of 25, {0.5, 0.5} becomes (0 + 0.5 × 800, 25 + 0.5 × 450) = (400, 250).
        return (picture.topLeft() + QPointF(normalized.x() * picture.width(), normalized.y() * picture.height()))
            .toPoint();
    }

    // A press, moves in steps and a release, as a hand would drag; checks
    // what the stage shows halfway.
    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(stage.get(), Qt::LeftButton, {}, point(from));
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(stage.get(), point(from + (to - from) * step / 4.0));
            if (step == 2) {
                draggingHalfway = stage->dragging();
                clearShownHalfway = stage->clearButton()->isVisible();
            }
        }
        QTest::mouseRelease(stage.get(), Qt::LeftButton, {}, point(to));
        settle();
    }

    void expectArea(QRectF expected)
    {
        // A pixel of the 800 × 450 picture.
        const QRectF area = model->area();
        // One pixel is 1/800 = 0.00125 across and 1/450, about 0.0022, down. The mouse positions
        // are rounded to whole pixels, so an exact comparison would fail.
        EXPECT_NEAR(area.x(), expected.x(), 0.003);
        EXPECT_NEAR(area.y(), expected.y(), 0.003);
        EXPECT_NEAR(area.width(), expected.width(), 0.003);
        EXPECT_NEAR(area.height(), expected.height(), 0.003);
    }

    std::unique_ptr<VideoStage> stage;
    // Both flags start as the opposite of what the drag test expects, so a drag that never reached
    // its halfway step would fail there.
    bool draggingHalfway = false;
    bool clearShownHalfway = true;
};

TEST_F(VideoStageTest, DragsDrawMoveAndResizeTheBox)
{
    open();
    EXPECT_EQ(stage->pictureRect(), QRectF(0, 25, 800, 450));
    EXPECT_FALSE(stage->clearButton()->isVisible());
    EXPECT_FALSE(stage->inset()->isVisible());
    saveScreen(*stage, QStringLiteral("video-stage"), QStringLiteral("no-box"));

    drag({0.3, 0.2}, {0.6, 0.9});
    expectArea({0.3, 0.2, 0.3, 0.7});
    EXPECT_TRUE(draggingHalfway);
    EXPECT_FALSE(clearShownHalfway);
    EXPECT_FALSE(stage->dragging());
    EXPECT_TRUE(stage->clearButton()->isVisible());
    EXPECT_EQ(model->areaShared().value(), model->area());

    // The box moves by the drag's (0.1, -0.1) and keeps its size: the corner goes from (0.3, 0.2)
    // to (0.4, 0.1).
    drag({0.45, 0.5}, {0.55, 0.4});  // inside: moves
    expectArea({0.4, 0.1, 0.3, 0.7});

    // The corner lies at (0.4 + 0.3, 0.1 + 0.7) = (0.7, 0.8). Pulled to (0.9, 0.95), it leaves a
    // box of 0.5 × 0.85.
    drag({0.7, 0.8}, {0.9, 0.95});  // on the bottom right handle: resizes
    expectArea({0.4, 0.1, 0.5, 0.85});

    // The dragged corner stops at 0, while the opposite one stays at (0.9, 0.95).
    drag({0.4, 0.1}, {-0.5, -0.5});  // the top left handle past the picture
    expectArea({0, 0, 0.9, 0.95});

    // The inset sits away from the box's centre (0.45, 0.475): bottom right.
    ASSERT_TRUE(stage->inset()->isVisible());
    const QRect inset = stage->inset()->geometry();
    // QRect::right() is x + width - 1, hence the extra 1 beside the margin of 12.
    EXPECT_EQ(inset.right(), 800 - 12 - 1);
    EXPECT_EQ(inset.bottom(), 500 - 12 - 1);
    EXPECT_FALSE(stage->inset()->crop().isNull());
}

TEST_F(VideoStageTest, DrawingAtTheEdgeAndOverNearlyEverything)
{
    open();
    // Just 0.01 wide as drawn, the box is widened to 0.06 and pushed left to stay in the picture:
    // 1 - 0.06 = 0.94.
    drag({0.98, 0.5}, {0.99, 0.7});
    expectArea({0.94, 0.5, 0.06, 0.2});

    drag({0.1, 0.1}, {0.12, 0.11});  // away from the box, too small: the box stays
    expectArea({0.94, 0.5, 0.06, 0.2});

    // Covering 0.98 of both sides counts as the whole picture, so the area is compared exactly.
    drag({0.01, 0.01}, {0.99, 0.99});
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));

    // A click without movement is no drag.
    QTest::mouseClick(stage.get(), Qt::LeftButton, {}, point({0.5, 0.5}));
    settle();
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));
}

TEST_F(VideoStageTest, TheBoxIsClearedByTheButtonEscapeAndADoubleClick)
{
    open();
    QApplication::setActiveWindow(stage.get());
    const QRectF box(0.2, 0.2, 0.4, 0.4);
    model->setArea(box);
    settle();
    saveScreen(*stage, QStringLiteral("video-stage"), QStringLiteral("box"));

    QTest::mouseClick(stage->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));
    EXPECT_FALSE(stage->clearButton()->isVisible());

    model->setArea(box);
    settle();
    QTest::keyClick(stage.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));

    model->setArea(box);
    settle();
    // The box ends at 0.6 both ways, so this double-click lands outside it and still clears it.
    QTest::mouseDClick(stage.get(), Qt::LeftButton, {}, point({0.9, 0.9}));
    settle();
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));
}

// The stage is off screen while the window shows another mode, and the model
// goes on changing meanwhile (the engine, the run): back on screen, Escape
// still clears the box that the button offers to clear.
TEST_F(VideoStageTest, EscapeClearsTheBoxAfterTheStageWasAway)
{
    open();
    model->setArea({0.2, 0.2, 0.4, 0.4});
    settle();
    stage->hide();
    model->setRun(RunState::stopped);
    settle();
    stage->show();
    QApplication::setActiveWindow(stage.get());
    settle();
    ASSERT_TRUE(stage->clearButton()->isVisible());
    QTest::keyClick(stage.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));
}

TEST_F(VideoStageTest, WithoutAVideoThereIsNoBoxGesture)
{
    QTest::mouseDClick(stage.get(), Qt::LeftButton, {}, QPoint(400, 250));
    // No video has been opened yet, so neither gesture may change the area.
    drag({0.2, 0.2}, {0.6, 0.6});
    EXPECT_EQ(model->area(), QRectF(0, 0, 1, 1));
    EXPECT_FALSE(stage->loadingView()->isVisible());

    model->openVideo(QStringLiteral("/videos/waiting.mp4"));
    settle();
    EXPECT_TRUE(stage->loadingView()->isVisible());
    saveScreen(*stage, QStringLiteral("video-stage"), QStringLiteral("loading"));
}

TEST_F(VideoStageTest, APictureWithoutASizeFillsTheStage)
{
    // A size of 0 × 0 gives no proportions to fit, so there are no bars and the fractions apply to
    // the full 800 × 500.
    open(QSizeF(0, 0));
    EXPECT_EQ(stage->pictureRect(), QRectF(0, 0, 800, 500));
    drag({0.5, 0.5}, {0.75, 0.9});
    expectArea({0.5, 0.5, 0.25, 0.4});
}

TEST_F(VideoStageTest, TheBoxCanBeDrawnDuringARun)
{
    open();
    model->setRun(RunState::running);
    settle();
    drag({0.2, 0.2}, {0.5, 0.5});
    expectArea({0.2, 0.2, 0.3, 0.3});
}

TEST_F(VideoStageTest, TheBorderTakesTheEngineStatesColour)
{
    struct Case {
        const char* what;
        std::function<void(AppModel&)> set;
        QColor colour;
        double opacity;
    };
    // Opacity separates a run from the rest: 0.9 for the rows that set a run state, 0.25 for those
    // that don't.
    const Case cases[] = {
        {"off", [](AppModel&) {}, Theme::gray, 0.25},
        {"warming", [](AppModel& m) { m.setWarming(true); }, Theme::orange, 0.25},
        {"ready",
         [](AppModel& m) {
             m.setModelReady(true);
             m.setConnected(true);
         },
         Theme::green, 0.25},
        {"offline",
         [](AppModel& m) {
             m.setModelReady(true);
             m.setConnectionLost(true);
         },
         Theme::orange, 0.25},
        {"transcribing",
         [](AppModel& m) {
             m.setConnected(true);
             m.setRun(RunState::running);
         },
         Theme::green, 0.9},
        {"reconnecting", [](AppModel& m) { m.setRun(RunState::finishing); }, Theme::purple, 0.9},
        {"paused", [](AppModel& m) { m.setRun(RunState::paused); }, Theme::yellow, 0.9},
    };
    for (const Case& c : cases) {
        // Every row gets its own model, so flags set by one row can't colour the next. The view
        // refers to that model and, declared after it, is destroyed first.
        TranscribeScreen fresh;
        VideoStage view(*fresh.model);
        c.set(*fresh.model);
        settle();
        QColor expected = c.colour;
        // Set through setAlphaF() so that the colour compared carries the opacity as QColor stores
        // it.
        expected.setAlphaF(c.opacity);
        EXPECT_EQ(view.borderTarget(), expected) << c.what;
    }
}

}  // namespace
