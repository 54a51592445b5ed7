// The timeline on the editor screen: drags on grips, blocks and word marks
// through real mouse events, scrubbing, scrolling and pinching, the order
// of its reactions, and its look at two zooms.

#include "editor_screen_fixture.h"
#include "lanes_drag.h"
#include "paint_spy.h"
#include "painted_video.h"

#include "support/manual_tasks.h"
#include "ui/editor/timeline/editor_timeline.h"
#include "ui/editor/timeline/timeline_lanes.h"
#include "ui/editor/timeline/timeline_scale.h"
#include "ui/editor/timing/word_timing_bar.h"
#include "ui/kit/capsule_button.h"

#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace {

// The model's thumbnails painted, made when the test runs its work; made
// before the screen fixture that takes them.
struct PaintedPorts {
    // Borrowed from the ports, which own the task runner once ports() has handed it over. It is
    // null until then and must not be used after the model lets its ports go.
    ManualTasks* workTasks = nullptr;

    EditorModel::Ports ports()
    {
        // The raw pointer is taken before the unique_ptr is moved away, since manual is empty
        // afterwards. Tests reach the queued work only through this pointer.
        auto manual = std::make_unique<ManualTasks>();
        workTasks = manual.get();
        return {.video = std::make_shared<PaintedVideo>(), .tasks = std::move(manual)};
    }
};

// PaintedPorts has to stay the first base. Bases are built in the order listed, so with the order
// turned round ports() would run on an object not yet constructed, and the later construction
// would set workTasks back to null.
class TimelineTest : protected PaintedPorts, public EditorScreenTest {
protected:
    TimelineTest() : EditorScreenTest(ports())
    {
        // Set before a test opens its editor, and removed again in the destructor, so the stored
        // setting does not leak into tests that run afterwards.
        UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false);
    }
    ~TimelineTest() override { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); }

    // Looked up in the widget tree on each call, so it needs an editor that is already shown;
    // findChild gives null when there is no such child.
    TimelineLanes* lanes() const { return view->findChild<TimelineLanes*>(); }
    EditorTimeline* timeline() const { return view->findChild<EditorTimeline*>(); }
    WordTimingBar* bar() const { return view->findChild<WordTimingBar*>(); }

    // Two captions of a 100-second video, the first (4–6 s) selected.
    void openTwo(const bool wordTimed = true)
    {
        Captions captions = document({caption("one two", 4, 6), caption("three four", 20, 22)});
        captions.wordTimed = wordTimed;
        openEditor(captions);
    }

    // The x depends on the window shown at the moment of the call. A point taken before a scroll,
    // zoom or resize no longer stands for the same time.
    QPointF at(const double time, const double y) const { return {lanes()->xForTime(time), y}; }

    void drag(const QPointF from, const QPointF to) { dragOnLanes(lanes(), from, to); }

    // The angle is in eighths of a degree, so 120 is one notch of a common mouse wheel. The pixel
    // delta is left empty, which makes the lanes work from the angle alone.
    void wheel(const QPoint angle, const Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF point(100, 130);
        QWheelEvent event(point, lanes()->mapToGlobal(point), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(lanes(), &event);
        // An ignored wheel event would travel on to the parent widgets, so the lanes have to
        // accept it even when they have nothing to move.
        EXPECT_TRUE(event.isAccepted());
        ScreenHarness::settle();
    }

    // The value is the change in magnification, not the new size: 0.25 means a quarter larger.
    // Unlike wheel(), this does not check acceptance, as broken values are sent through it too.
    void pinch(const double magnification)
    {
        const QPointF point(100, 130);
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, point, point,
                                  lanes()->mapToGlobal(point), magnification, QPointF());
        QApplication::sendEvent(lanes(), &event);
        ScreenHarness::settle();
    }

    // Makes the thumbnails asked for and shows them.
    void makeThumbnails()
    {
        // Showing finished thumbnails can ask for further ones, so work and reactions take turns
        // until the queue is empty. The limit of 50 rounds ends a test whose requests never stop,
        // where an open loop would hang.
        for (int round = 0; round < 50 && !workTasks->work.empty(); ++round) {
            workTasks->settle();
            ScreenHarness::settle();
        }
    }
};

// Inside a block, above its word chips.
constexpr double blockMiddle = 110;

TEST_F(TimelineTest, KeepsPicturesOnlyForTheSlotsOfTheWindowAndItsZoomLevel)
{
    openTwo();
    // Worked out anew on each call, because the allowed number follows the window and the zoom.
    // The last slot is included, hence the one added: slots 3 to 7 are five.
    const auto slotsShown = [&] {
        const TimelineScale::Slots shown = TimelineScale::thumbSlots(
            model.timeline().viewStart(), model.timeline().span(), lanes()->pointsPerSecond());
        return shown.last - shown.first + 1;
    };
    makeThumbnails();
    // Without at least one picture the upper limits below would hold for an empty store and prove
    // nothing.
    ASSERT_GT(lanes()->fittedThumbCount(), 0);
    // Panned across the whole video, a window at a time.
    for (double start = 0; start <= model.duration(); start += model.timeline().span() / 2) {
        // With 100 seconds and a 30-second window the steps are 15 seconds, so neighbouring
        // windows share half their slots. Old pictures must be dropped while the shared ones may
        // stay.
        model.timeline().setViewStart(start);
        ScreenHarness::settle();
        makeThumbnails();
        EXPECT_LE(lanes()->fittedThumbCount(), slotsShown()) << start;
    }
    // Zoomed in: the pictures of the wider level are gone, on screen and in the model.
    model.timeline().setSpan(5);
    // The reaction has to run before the new thumbnails are made, since it is what asks for those
    // of the new zoom level.
    ScreenHarness::settle();
    makeThumbnails();
    EXPECT_GT(lanes()->fittedThumbCount(), 0);
    EXPECT_LE(lanes()->fittedThumbCount(), slotsShown());
    EXPECT_LE(model.thumbnails().thumbCount(), slotsShown());
}

TEST_F(TimelineTest, GripAndBodyDragsAreOneNamedStepEach)
{
    // The caption starts out at 4 to 6 s. Its end pulled 1.5 s later gives 7.5, and the playhead
    // goes 0.04 s before that, to 7.46. For the start grip and the body the playhead goes to the
    // new start, so moving the body 2 s gives 6 for both.
    const struct {
        const char* name;
        double grab;  // where the pointer takes the block, a time
        double seconds;
        const char* step;
        double start;
        double end;
        double playhead;
    } cases[] = {
        {"end grip", 6, 1.5, "Change End", 4, 7.5, 7.46},
        {"start grip", 4, -1, "Change Start", 3, 6, 3},
        {"body", 5, 2, "Move Caption", 6, 8, 6},
    };
    for (const auto& c : cases) {
        // Every case begins with an empty undo stack and fresh captions. Otherwise the step names
        // would pile up and the expected times would build on the drag before.
        stack.clear();
        openTwo();
        const double pointsPerSecond = lanes()->pointsPerSecond();
        const QPointF from = at(c.grab, blockMiddle);
        drag(from, from + QPointF(c.seconds * pointsPerSecond, 0));
        EXPECT_EQ(stepNames(), QStringList{QString::fromUtf8(c.step)}) << c.name;
        // One and a half points expressed in seconds, so the tolerance keeps its size on screen
        // whatever the width of the lanes.
        const double slack = 1.5 / pointsPerSecond;
        EXPECT_NEAR(model.document().lines()[0].start, c.start, slack) << c.name;
        EXPECT_NEAR(model.document().lines()[0].end, c.end, slack) << c.name;
        EXPECT_NEAR(model.playback().playhead(), c.playhead, slack) << c.name;
        // The drag in progress must be cleared on release, or the lanes would go on treating the
        // caption as held.
        EXPECT_FALSE(lanes()->drag()) << c.name;
    }
}

TEST_F(TimelineTest, BothGripsOfANarrowBlockStayWithinReach)
{
    // A 0.3-second caption of a 2-hour video seen whole: its block is 4 points wide.
    openEditor(document({caption("tiny", 50, 50.3)}), 7200);
    model.timeline().setSpan(7200);
    model.timeline().setViewStart(0);
    ScreenHarness::settle();
    // True to scale, lanes 1000 points wide would give this caption about 0.04 points, so the
    // block has a least width. Its right edge therefore lies far later than 50.3 s, and the grips
    // are found from the rectangle, not from the times.
    const QRectF block = lanes()->blockRect(model.document().lines()[0]);
    ASSERT_LT(block.width(), 5);
    // Both presses land one point outside the block, where the side alone tells the grips apart.
    // The rectangle is measured once: dragging the end first leaves the left edge in place for the
    // second case.
    const struct {
        const char* name;
        double x;
        double by;
        const char* step;
    } cases[] = {{"end grip", block.right() + 1, 100, "Change End"},
                 {"start grip", block.left() - 1, -50, "Change Start"}};
    for (const auto& c : cases) {
        const QPointF from(c.x, blockMiddle);
        drag(from, from + QPointF(c.by, 0));
        // Stops here when nothing was recorded, because last() must not be called on an empty
        // list.
        ASSERT_FALSE(stepNames().isEmpty()) << c.name;
        EXPECT_EQ(stepNames().last(), QString::fromUtf8(c.step)) << c.name;
    }
}

TEST_F(TimelineTest, ALittleMovementOrAnotherCaptionRecordsNothing)
{
    openTwo();
    // One point sideways is too little to count as a drag, and the eight points downwards do not
    // add to it. The press alone must not move the playhead either.
    drag(at(5, blockMiddle), at(5, blockMiddle) + QPointF(1, 8));
    EXPECT_TRUE(stepNames().isEmpty());
    EXPECT_EQ(model.playback().playhead(), 0);

    // Dragging a caption that is not selected only selects it.
    drag(at(21, blockMiddle), at(21, blockMiddle) + QPointF(60, 0));
    // Sixty points would be plenty to move a selected caption. The selection is settled by the
    // press, and the rest of that same gesture must not become a move.
    EXPECT_EQ(model.selection(), 1);
    EXPECT_TRUE(stepNames().isEmpty());
    EXPECT_EQ(model.document().lines()[1].start, 20);
    EXPECT_EQ(model.playback().playhead(), 0);
}

TEST_F(TimelineTest, AWordMarkDragMovesOneWordAndAChipClickPicksItsUnit)
{
    openEditor(document({caption("alpha beta gamma delta", 10, 14)}));
    ASSERT_TRUE(model.wordTiming().showsWordTiming());
    const QPointF mark = lanes()->markCentre(2);
    // A null point means that the mark is not there. Going on would press the top left corner of
    // the lanes instead.
    ASSERT_FALSE(mark.isNull());
    drag(mark, mark + QPointF(lanes()->pointsPerSecond(), 0));
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Move Word")});
    // One second's worth of points takes the third word from 10.4 to 11.4 s. The tolerance covers
    // whole-pixel pointer positions; the playhead is then compared with the stored time itself and
    // has to match it almost exactly.
    EXPECT_NEAR(model.document().captions().words[2].t, 11.4, 1.5 / lanes()->pointsPerSecond());
    EXPECT_NEAR(model.playback().playhead(), model.document().captions().words[2].t, 1e-9);
    EXPECT_FALSE(lanes()->wordDrag());

    QTest::mouseClick(lanes(), Qt::LeftButton, {}, lanes()->chipCentre(1).toPoint());
    ScreenHarness::settle();
    EXPECT_EQ(model.pickedWords(), std::set<int>{1});
    EXPECT_EQ(bar()->state(), WordTimingBar::State::picked);
    // Picking a word is not an undo step, so the list still holds only the earlier move.
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Move Word")});
}

TEST_F(TimelineTest, PressesAndRightClicksMoveThePlayhead)
{
    openTwo();
    const double pointsPerSecond = lanes()->pointsPerSecond();
    // The height chooses the lane and the time chooses what lies there: 15 s falls in the gap
    // between the captions at 4 to 6 and 20 to 22 s, while 5 s is inside the selected one. Only
    // the right button moves the playhead from a caption here.
    const struct {
        const char* name;
        Qt::MouseButton button;
        double time;
        double y;
    } cases[] = {{"ruler", Qt::LeftButton, 12, 10},
                 {"thumbnails", Qt::LeftButton, 3, 40},
                 {"caption lane background", Qt::LeftButton, 15, blockMiddle},
                 {"right click on a caption", Qt::RightButton, 5, blockMiddle}};
    for (const auto& c : cases) {
        QTest::mouseClick(lanes(), c.button, {}, at(c.time, c.y).toPoint());
        ScreenHarness::settle();
        // QTest clicks on whole points, so the time can be off by up to half a point; one point is
        // allowed.
        EXPECT_NEAR(model.playback().playhead(), c.time, 1 / pointsPerSecond) << c.name;
    }
    EXPECT_EQ(model.selection(), 0);
    EXPECT_TRUE(stepNames().isEmpty());
}

// During playback the playhead moves every frame: within the window only the
// strips it leaves and enters are painted again; a move that pages the
// window paints it all.
TEST_F(TimelineTest, APlayheadMoveRepaintsOnlyWhereThePlayheadWas)
{
    openTwo();
    model.playback().seek(2);
    // The repaint of this first move has to be over before the spy is attached, or it would count
    // towards the next move.
    ScreenHarness::settle();
    const double span = model.timeline().span();
    PaintSpy spy(lanes());
    // Inside the second caption and well away from 2 and 10 s, so it is painted only if more than
    // the two strips is.
    const QPoint farBlock = at(21, blockMiddle).toPoint();

    model.playback().seek(10);
    ScreenHarness::settle();
    EXPECT_TRUE(spy.painted.contains(at(2, blockMiddle).toPoint()));
    EXPECT_TRUE(spy.painted.contains(at(10, blockMiddle).toPoint()));
    EXPECT_FALSE(spy.painted.contains(farBlock));

    // Starts the record afresh, so that the region below comes from the paging move alone.
    spy.painted = {};
    // The move goes to 28.5 s of a 30-second window, close enough to its right edge for the window
    // to follow.
    model.playback().seek(span * 0.95);
    ScreenHarness::settle();
    ASSERT_GT(model.timeline().viewStart(), 0) << "the move should have paged the window";
    EXPECT_TRUE(spy.painted.contains(lanes()->rect()));
}

TEST_F(TimelineTest, ScrollingPansAndCtrlScrollingOrPinchingZooms)
{
    openTwo();
    model.timeline().setViewStart(40);
    const double width = lanes()->width();
    wheel(QPoint(0, -120));
    // One notch pans by 30 points, which is 30 × span / width seconds: on lanes 900 points wide,
    // one second. The zoom stays as it was.
    EXPECT_NEAR(model.timeline().viewStart(), 40 + 30 * 30 / width, 1e-9);
    EXPECT_EQ(model.timeline().span(), 30);

    model.timeline().setViewStart(40);
    wheel(QPoint(0, 120), Qt::ControlModifier);
    // One notch changes the span by a factor of 1.1, so 30 becomes about 27.27, and the opposite
    // notch brings back 30.
    EXPECT_NEAR(model.timeline().span(), 30 / 1.1, 1e-9);
    wheel(QPoint(0, -120), Qt::ControlModifier);
    EXPECT_NEAR(model.timeline().span(), 30, 1e-9);

    pinch(0.25);
    // The span is divided by one plus the magnification: 30 / 1.25 is 24.
    EXPECT_NEAR(model.timeline().span(), 24, 1e-9);
    // These give a factor that is not a number, zero or negative. Dividing by it would ruin the
    // span, so such a pinch has to leave the window alone.
    for (const double broken : {std::nan(""), -1.0, -3.0}) {
        pinch(broken);
        EXPECT_NEAR(model.timeline().span(), 24, 1e-9) << broken;
    }
}

TEST_F(TimelineTest, HeaderZoomsAndItsSliderMovesTheWindow)
{
    openTwo();
    EXPECT_EQ(timeline()->spanText()->text(), QStringLiteral("30 s shown"));
    QTest::mouseClick(timeline()->zoomOutButton(), Qt::LeftButton);
    ScreenHarness::settle();
    // The button widens the window by half, from 30 to 45 seconds.
    EXPECT_EQ(model.timeline().span(), 45);
    EXPECT_EQ(timeline()->spanText()->text(), QStringLiteral("45 s shown"));
    timeline()->slider()->setValue(timeline()->slider()->maximum());
    ScreenHarness::settle();
    // The slider's far end is the last start that still fills the window: 100 - 45 = 55.
    EXPECT_NEAR(model.timeline().viewStart(), 55, 1e-9);

    model.timeline().setSpan(200);
    ScreenHarness::settle();
    // A window wider than the video leaves nowhere to scroll. The slider is disabled, yet its
    // range keeps at least one step.
    EXPECT_FALSE(timeline()->slider()->isEnabled());
    EXPECT_GE(timeline()->slider()->maximum(), 1);
}

TEST_F(TimelineTest, ReactionsRunResetThenRevealThenFollow)
{
    openEditor(numberedDocument(120), 100);
    // One update: a longer video, a caption at 100 s selected, the playhead at 150 s.
    model.setDuration(300);
    model.select(50, false);
    model.playback().seek(150);
    ScreenHarness::settle();
    // Reset gives 0–30 s, reveal 94 s, follow 147 s; any other order ends elsewhere.
    EXPECT_EQ(model.timeline().span(), 30);
    // The caption at 100 s is revealed a fifth into the window, 100 - 6 = 94. That window ends at
    // 124, before the playhead, so following puts the playhead a tenth in: 150 - 3 = 147. Were
    // reveal to run last, the window would stay at 94.
    EXPECT_NEAR(model.timeline().viewStart(), 147, 1e-9);
}

TEST_F(TimelineTest, OpeningAVideoOfTheSameLengthKeepsTheWindow)
{
    openTwo();
    model.timeline().setViewStart(20);
    model.setDuration(100);
    ScreenHarness::settle();
    EXPECT_EQ(model.timeline().viewStart(), 20);
    model.setDuration(12);
    ScreenHarness::settle();
    // A new length resets the window. It shows the whole of a short video, here 12 seconds, where
    // the longer ones in these tests open at 30.
    EXPECT_EQ(model.timeline().viewStart(), 0);
    EXPECT_EQ(model.timeline().span(), 12);
}

TEST_F(TimelineTest, LooksRightAtThirtySecondsAndAtTheWholeVideo)
{
    // Forty captions of a 130-second video, one every three seconds, their
    // words half a second apart; the first in a colour of its own.
    static const char* const texts[] = {"today we build a bird house", "first measure the wood",
                                        "cut every piece to size", "sand each edge smooth",
                                        "then glue the sides together"};
    Captions captions;
    captions.offset = 0;
    for (int c = 0; c < 40; ++c) {
        // The times made by caption() are replaced just below. Caption 2 gets words at 6.4, 6.85,
        // 7.3, 7.75 and 8.2 s.
        std::vector<Word> words = caption(texts[c % 5], 3.0 * c + 0.4, 3.0 * c + 2.8);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i].t = 3.0 * c + 0.4 + 0.45 * double(i);
        captions.words.insert(captions.words.end(), words.begin(), words.end());
    }
    captions.words[0].a = LineInfo{.color = QStringLiteral("FFD60A")};
    openEditor(captions, 130);
    model.setVideoURL(QStringLiteral("/videos/Talk.mov"));
    // Caption 2 runs from 6.4 s, so the playhead at 7.3 stands inside the selected caption, at the
    // start of its third word, with the second one picked.
    model.select(2, false);
    model.playback().seek(7.3);
    model.setPickedWords({1});
    ScreenHarness::settle();
    makeThumbnails();
    // Makes sure that the saved picture has thumbnails in it.
    ASSERT_GT(model.thumbnails().thumbCount(), 0);
    ScreenHarness::saveScreen(*view, QStringLiteral("editor-timeline"), QStringLiteral("30s"));

    model.setPickedWords({});
    // The new zoom level needs thumbnails of its own, so they are made again before the second
    // picture is saved.
    model.timeline().setSpan(model.duration());
    model.timeline().setViewStart(0);
    ScreenHarness::settle();
    makeThumbnails();
    ScreenHarness::saveScreen(*view, QStringLiteral("editor-timeline"), QStringLiteral("whole"));
}

}  // namespace
