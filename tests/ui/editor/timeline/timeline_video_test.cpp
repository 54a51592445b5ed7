// The timeline and the word row on a real generated video opened through the
// model's own open path: drags with their undo names and clamps, zoom
// limits, the window following a real play, and the caption actions.

#include "editor_screen_fixture.h"
#include "lanes_drag.h"

#include "editor/standard_editor_ports.h"
#include "ui/editor/timing/caption_actions.h"
#include "ui/editor/timeline/editor_timeline.h"
#include "ui/editor/panels/split_panel.h"
#include "ui/editor/timeline/timeline_lanes.h"
#include "ui/editor/timing/word_timing_bar.h"
#include "ui/kit/capsule_button.h"

#include <QFile>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

// The macro comes from the build and must be a plain string literal, because QStringLiteral works
// on literals only.
const QString videos = QStringLiteral(KELVO_TEST_VIDEOS);

// The model on FFmpeg and a thread pool, as the application runs it.
class TimelineVideoTest : public EditorScreenTest {
protected:
    // Work finishes on other threads here, so settling the event loop is not enough: tests wait
    // for the model's state with a time limit.
    TimelineVideoTest() : EditorScreenTest(standardEditorPorts()) {}

    TimelineLanes* lanes() const { return view->findChild<TimelineLanes*>(); }
    EditorTimeline* timeline() const { return view->findChild<EditorTimeline*>(); }
    // Looked for inside the word timing bar, so the bar has to exist already; a missing one would
    // be a null pointer here.
    CaptionActions* actions() const { return view->findChild<WordTimingBar*>()->findChild<CaptionActions*>(); }

    // Copies the video beside an .srt file holding `srt` and opens both.
    void openWithCaptions(const QString& video, const QByteArray& srt)
    {
        const QString copy = folder.filePath(QStringLiteral("talk.mp4"));
        // QFile::copy refuses to overwrite, so a copy left by an earlier call in the same test has
        // to go first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(videos + u'/' + video, copy));
        const QString captions = folder.filePath(QStringLiteral("talk.srt"));
        QFile file(captions);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(srt);
        // Closing writes out what is still buffered, so the model reads the complete captions.
        file.close();
        showEditor();
        model.opening().open({copy, captions}, true);
        // Both conditions are needed, as a video can be present while the rest is still loading.
        // The wait runs the event loop, which lets results from the worker threads arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasVideo() && !model.loading(); }, 20000));
        ScreenHarness::settle();
    }

    QPointF at(const double time, const double y) const { return {lanes()->xForTime(time), y}; }

    void drag(const QPointF from, const QPointF to) { dragOnLanes(lanes(), from, to); }

    void click(QAbstractButton* button)
    {
        // A lookup that found no button fails here, before the click would use the null pointer.
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ScreenHarness::settle();
    }

    // Holds the copies a test works on and is deleted with them when the fixture goes, so the
    // shared test videos stay untouched.
    QTemporaryDir folder;
};

// A height that falls within a caption's block, so that the x alone decides between a grip, the
// body and the empty lane.
constexpr double blockMiddle = 110;

// Captions at 1 to 3 and 6 to 8 s. In a 10-second video this leaves room before, between and after
// them for the drags to run into.
const QByteArray twoCaptions = "1\n00:00:01,000 --> 00:00:03,000\none two three\n\n"
                               "2\n00:00:06,000 --> 00:00:08,000\nfour five\n\n";

TEST_F(TimelineVideoTest, DragsOnARealVideoClampToItAndNameTheirSteps)
{
    openWithCaptions(QStringLiteral("keyframes.mp4"), twoCaptions);
    ASSERT_EQ(model.document().lines().size(), 2u);
    EXPECT_EQ(model.duration(), 10);
    // A 10-second video is shown whole from the start, so every grip used below is on screen
    // without scrolling.
    EXPECT_EQ(model.timeline().span(), 10);
    EXPECT_EQ(model.timeline().viewStart(), 0);
    // Thumbnails arrive one after another from the background, so the picture is saved only once
    // several are there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.thumbnails().thumbCount() >= 5; }, 20000));
    ScreenHarness::settle();
    ScreenHarness::saveScreen(*view, QStringLiteral("editor-timeline"), QStringLiteral("real-video"));
    // Twenty seconds' worth of points, twice the length of the video, so that each drag overshoots
    // and the clamp alone decides the result. It is read after loading, because the scale depends
    // on the window.
    const double far = 20 * lanes()->pointsPerSecond();

    // The start grip far to the left stops at 0.
    drag(at(1, blockMiddle), at(1, blockMiddle) - QPointF(far, 0));
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Change Start")});
    EXPECT_NEAR(model.document().lines()[0].start, 0, 1e-6);
    EXPECT_NEAR(model.playback().playhead(), 0, 1e-6);

    // The last caption's end grip far to the right stops at the video's end.
    model.select(1, false);
    // Only a selected caption can be dragged, so the selection has to reach the lanes before the
    // next press.
    ScreenHarness::settle();
    drag(at(8, blockMiddle), at(8, blockMiddle) + QPointF(far, 0));
    EXPECT_EQ(stepNames().last(), QStringLiteral("Change End"));
    EXPECT_NEAR(model.document().lines()[1].end, 10, 1e-6);
    // After an end drag the playhead stands 0.04 s before the new end: 10 - 0.04 = 9.96.
    EXPECT_NEAR(model.playback().playhead(), 9.96, 1e-6);

    // Its body moved far back keeps its length and stops at its neighbour
    // or refuses; far forward it cannot go past the end.
    drag(at(7, blockMiddle), at(7, blockMiddle) + QPointF(far, 0));
    // The caption now fills 6 to 10 s, so it has no room to the right. A move that changes nothing
    // adds no undo step, and the count stays at two.
    EXPECT_EQ(stepNames().size(), 2);
    EXPECT_NEAR(model.document().lines()[1].start, 6, 1e-6);

    stack.undo();
    ScreenHarness::settle();
    // Undo takes back the end drag alone, 10 to 8 s. The refused move left nothing on the stack
    // that would have to be undone first.
    EXPECT_NEAR(model.document().lines()[1].end, 8, 1e-6);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Change Start"));
}

TEST_F(TimelineVideoTest, ZoomStopsAtItsLimitsAndKeepsThePlayheadInPlace)
{
    // A 3-second video opens with a 5-second window.
    openWithCaptions(QStringLiteral("clip.mp4"), "1\n00:00:01,000 --> 00:00:02,000\nhello there\n\n");
    // Five seconds is the shortest opening window, even though it is wider than the video.
    EXPECT_EQ(model.timeline().span(), 5);
    for (int i = 0; i < 4; ++i)
        click(timeline()->zoomOutButton());
    // Widening by half each time gives 7.5 and then 11.25, which is cut to 10. The remaining
    // clicks must leave it there. With 3 seconds of video in a 10-second window there is nothing
    // to scroll.
    EXPECT_DOUBLE_EQ(model.timeline().span(), 10);
    EXPECT_FALSE(timeline()->slider()->isEnabled());
    for (int i = 0; i < 10; ++i)
        click(timeline()->zoomInButton());
    // The ten clicks are more than it takes to reach the narrowest window, 2 seconds. That is
    // shorter than the video, so the slider works again.
    EXPECT_DOUBLE_EQ(model.timeline().span(), 2);
    EXPECT_TRUE(timeline()->slider()->isEnabled());

    // Ctrl+wheel out from 2 s keeps the playhead where it is on screen.
    model.playback().seek(1.5);
    // The playhead at 1.5 s now stands in the middle of the window from 0.5 to 2.5 s.
    model.timeline().setViewStart(0.5);
    ScreenHarness::settle();
    // Taken before the zoom, as the place the playhead has to keep. The wheel turns at another x,
    // so a zoom centred on the pointer would generally shift it.
    const double x = lanes()->xForTime(model.playback().playhead());
    const QPointF point(100, 130);
    QWheelEvent wheel(point, lanes()->mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lanes(), &wheel);
    ScreenHarness::settle();
    // One notch outwards makes 2 × 1.1 = 2.2 seconds. For the playhead to stay in the middle, the
    // window has to begin at 1.5 - 1.1 = 0.4 s.
    EXPECT_NEAR(model.timeline().span(), 2.2, 1e-9);
    EXPECT_NEAR(lanes()->xForTime(model.playback().playhead()), x, 1e-6);
}

TEST_F(TimelineVideoTest, TheWindowFollowsARealPlay)
{
    openWithCaptions(QStringLiteral("keyframes.mp4"), twoCaptions);
    // The window is shorter than the three seconds played, so the playhead must run out of it and
    // make it page.
    model.timeline().setSpan(2);
    model.playback().seek(0);
    ScreenHarness::settle();
    model.playback().play(0, 3, 1);
    // Playback starts with a delay. Without this first wait the second one could succeed before
    // the play had begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.playback().playing(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.playback().playing(); }, 10000));
    ScreenHarness::settle();
    EXPECT_GT(model.timeline().viewStart(), 0.5);
    EXPECT_LE(model.timeline().viewStart(), model.playback().playhead());
    // The window pages once the playhead is past 92 percent of it, here 1.84 s into a 2-second
    // window, so the playhead never rests beyond that. The tiny addition allows for rounding.
    EXPECT_LE(model.playback().playhead(), model.timeline().viewStart() + 0.92 * model.timeline().span() + 1e-9);
}

TEST_F(TimelineVideoTest, CaptionActionsRunTheirStepsOnTheRealModel)
{
    openWithCaptions(QStringLiteral("keyframes.mp4"), twoCaptions);
    click(actions()->join());
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Join Captions")});
    ASSERT_EQ(model.document().lines().size(), 1u);
    // With one caption left there is no neighbour to join, so the button has to be disabled.
    EXPECT_FALSE(actions()->join()->isEnabled());

    click(actions()->split());
    EXPECT_TRUE(model.splitting());
    // The split panel takes the timeline's place while splitting, so the two are never visible
    // together here. Clearing the state brings the timeline back for the steps that follow.
    EXPECT_TRUE(view->findChild<SplitPanel*>()->isVisible());
    EXPECT_FALSE(timeline()->isVisible());
    model.setSplitting(std::nullopt);
    ScreenHarness::settle();

    // The joined caption ends at 8 s, so 9 s is free for a new one.
    model.playback().seek(9);
    ScreenHarness::settle();
    click(actions()->add());
    // The optional is checked before it is read below. At this point the caption is only being
    // written; the undo step comes with the Return key.
    ASSERT_TRUE(model.newAt());
    EXPECT_NEAR(*model.newAt(), 9, 1e-6);
    QTest::keyClicks(box(), QStringLiteral("fresh"));
    QTest::keyClick(box(), Qt::Key_Return);
    ScreenHarness::settle();
    EXPECT_EQ(stepNames().last(), QStringLiteral("Add Caption"));
    ASSERT_EQ(model.document().lines().size(), 2u);

    // Captions are kept in order of time, so the new one at 9 s has index 1, after the joined one.
    model.select(1, false);
    ScreenHarness::settle();
    click(actions()->remove());
    EXPECT_EQ(stepNames().last(), QStringLiteral("Delete Caption"));
    EXPECT_EQ(model.document().lines().size(), 1u);
}

// A word-timed transcription of the 10-second video handed to the editor.
class TimelineWordsTest : public TimelineVideoTest {
protected:
    // Runs before the editor is shown and is undone in the destructor, so the setting lasts for
    // one test only.
    TimelineWordsTest() { UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false); }
    ~TimelineWordsTest() override { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); }

    void openTranscription()
    {
        showEditor();
        Captions captions = document({caption("alpha beta gamma delta", 2, 6), caption("later on", 8, 9)});
        // Set before the captions are handed over, since the word marks depend on it.
        captions.wordTimed = true;
        const QString video = videos + QStringLiteral("/keyframes.mp4");
        model.opening().openTranscription({video, video, 10, QSizeF(320, 240)}, captions, {{1, 5}}, 10);
        // The length and the picture size are passed in with the captions, so there is no wait for
        // loading as in openWithCaptions().
        ScreenHarness::settle();
    }
    WordTimingBar* bar() const { return view->findChild<WordTimingBar*>(); }
};

TEST_F(TimelineWordsTest, MarkDragsStayInsideTheCaption)
{
    openTranscription();
    ASSERT_TRUE(model.wordTiming().showsWordTiming());
    const double far = 20 * lanes()->pointsPerSecond();
    // The limits are the caption's own, 2 to 6 s: a mark can go right to the start but stops 0.05
    // s before the end, at 5.95.
    const struct {
        const char* name;
        double by;
        double playhead;
    } cases[] = {{"before the start", -far, 2.0}, {"past the end", far, 5.95}};
    for (const auto& c : cases) {
        // Read again for each case, as the drag before has moved the mark.
        const QPointF mark = lanes()->markCentre(2);
        ASSERT_FALSE(mark.isNull()) << c.name;
        QTest::mousePress(lanes(), Qt::LeftButton, {}, mark.toPoint());
        const QPointF to = mark + QPointF(c.by, 0);
        // The move is sent by hand, without the drag helper, because the state is checked while
        // the button is still down. A move event names no button of its own; the held one goes
        // into the list of pressed buttons.
        QMouseEvent move(QEvent::MouseMove, to, lanes()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(lanes(), &move);
        ScreenHarness::settle();
        // wordDrag() holds a value only between press and release, so it is checked here before it
        // is read.
        ASSERT_TRUE(lanes()->wordDrag()) << c.name;
        EXPECT_NEAR(lanes()->wordDrag()->t, c.playhead, 1e-9) << c.name;
        EXPECT_NEAR(model.playback().playhead(), c.playhead, 1e-9) << c.name;
        QTest::mouseRelease(lanes(), Qt::LeftButton, {}, to.toPoint());
        ScreenHarness::settle();
        EXPECT_EQ(stack.undoText(), QStringLiteral("Move Word")) << c.name;
        EXPECT_FALSE(lanes()->wordDrag()) << c.name;
    }
}

TEST_F(TimelineWordsTest, TapAlongOnARealPlayShowsTheNextWordAndStopsWithoutAStep)
{
    openTranscription();
    // The baseline for the checks below: neither tapping nor the pointer may add to it.
    const int steps = stack.count();
    ASSERT_EQ(bar()->state(), WordTimingBar::State::wordTiming);
    click(bar()->button(QStringLiteral("Time words by signing along")));
    ASSERT_EQ(bar()->state(), WordTimingBar::State::tapping);
    // The button's name carries the word that comes next, so finding it by that name shows how far
    // the tapping has got.
    EXPECT_TRUE(bar()->button(QStringLiteral("Tap: alpha")));
    click(bar()->button(QStringLiteral("Tap: alpha")));
    EXPECT_TRUE(bar()->button(QStringLiteral("Tap: beta")));
    // The word layer ignores the pointer while tapping: a click or a drag
    // over its chips neither picks a word nor moves the caption, and the
    // tapping goes on.
    const QPointF chip = lanes()->chipCentre(2);
    drag(chip, chip + QPointF(40, 0));
    EXPECT_TRUE(model.pickedWords().empty());
    // The drag ran over the third word's chip, which at other times would pick that word or move
    // the selected caption.
    ASSERT_TRUE(model.tapAlong());
    EXPECT_EQ(stack.count(), steps);
    EXPECT_NEAR(model.document().lines()[0].start, 2, 1e-9);
    click(bar()->button(QStringLiteral("Stop")));
    // Stopping ends both the tapping and the playback. The tap already made for the first word is
    // thrown away, so nothing is left to undo.
    EXPECT_FALSE(model.tapAlong());
    EXPECT_FALSE(model.playback().playing());
    EXPECT_EQ(stack.count(), steps);
}

// A transcription handed over with the default lag of 1.5 s begins before the
// video: its first word, 0.27 s into the document, would be shown at -1.23 s.
TEST_F(TimelineWordsTest, ACaptionBeforeTheVideoShowsFromZeroWithBothGripsInReach)
{
    showEditor();
    Captions captions = document({caption("so very good.", 0.27, 2.87), caption("later on", 8, 9)});
    // Shown times are the stored ones less the offset of 1.5 s. This word falls at -0.5 s, so two
    // of the three lie before the video.
    captions.words[1].t = 1.0;
    captions.words[2].t = 1.7;  // shown at 0.2 s
    captions.wordTimed = true;
    captions.offset = 1.5;
    const QString video = videos + QStringLiteral("/keyframes.mp4");
    model.opening().openTranscription({video, video, 10, QSizeF(320, 240)}, captions, {}, 10);
    ScreenHarness::settle();
    ASSERT_EQ(model.selection(), 0);
    ScreenHarness::saveScreen(*view, QStringLiteral("editor-timeline"), QStringLiteral("caption-before-zero"));

    const QRectF block = lanes()->blockRect(model.document().lines()[0]);
    // The block is cut at zero although its first word falls at -1.23 s. Its end is 2.87 - 1.5 =
    // 1.37 s.
    EXPECT_NEAR(block.left(), lanes()->xForTime(0), 1e-6);
    EXPECT_NEAR(block.right(), lanes()->xForTime(1.37), 1e-6);
    // The start grip moves with the cut edge. At -1.23 s it would lie outside the video and could
    // not be reached.
    EXPECT_EQ(lanes()->hitAt(at(0, blockMiddle)).target, TimelineLanes::Target::startGrip);
    EXPECT_NEAR(lanes()->markCentre(2).x(), lanes()->xForTime(0.2), 0.5) << "the word layer lies on the block";

    // Its end grip dragged later leaves its start where it was.
    drag(at(1.37, blockMiddle), at(2, blockMiddle));
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Change End")});
    EXPECT_NEAR(model.document().lines()[0].start, 0, 1e-9);
    EXPECT_NEAR(model.document().lines()[0].end, 2, 0.05);
    // The cut at zero applies to what is shown. The word keeps its stored 0.27 s, so changing the
    // end does not quietly retime the beginning.
    EXPECT_NEAR(model.document().captions().words[0].t, 0.27, 1e-9);
}

}  // namespace
