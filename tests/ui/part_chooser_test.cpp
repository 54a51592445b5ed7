/*
 * Drives a timeline with simulated mouse input and checks both ends: the playhead and trim points
 * in the model, and the texts and buttons in the widget. Each test first opens a video of a given
 * size and length in seconds, then builds the timeline on that model. Widget state that follows a
 * model change is read after settle(), once the pending updates have run.
 */
#include "ui/kit/capsule_button.h"
#include "ui/transcribe/timeline.h"

#include "transcribe_fixture.h"

#include <QLabel>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;

class TimelineTest : public TranscribeScreenTest {
protected:
    void make()
    {
        timeline = new Timeline(*model);
        timeline->setFixedWidth(760);
        window = std::make_unique<Backdrop>(timeline);
    }

    // Turns a share of the video's length into a point at mid-height of the track. On a track 416
    // wide, 0.75 gives 8 + 300 = 308. The conversion to int drops any part of a pixel.
    QPoint onTrack(double fraction) const
    {
        // The track leaves 8 points at either end for the knob.
        QWidget* track = timeline->track();
        return QPoint(8 + int(fraction * (track->width() - 16)), track->height() / 2);
    }

    Timeline* timeline = nullptr;
    std::unique_ptr<Backdrop> window;
};

TEST_F(TimelineTest, PressesAndDragsOnTheTrackMoveThePlayhead)
{
    open({1280, 720}, 60);
    make();
    QTest::mousePress(timeline->track(), Qt::LeftButton, {}, onTrack(0.5));
    // Read without settle(): the press has to move the model's playhead at once.
    EXPECT_DOUBLE_EQ(model->playhead(), 30);
    QTest::mouseMove(timeline->track(), onTrack(0.75));
    EXPECT_DOUBLE_EQ(model->playhead(), 45);
    // The pointer is now 80 points beyond the right end with the button still down; the playhead
    // has to stop at the video's length, 60.
    QTest::mouseMove(timeline->track(), QPoint(timeline->track()->width() + 80, 10));
    QTest::mouseRelease(timeline->track(), Qt::LeftButton, {}, QPoint(timeline->track()->width() + 80, 10));
    settle();
    EXPECT_DOUBLE_EQ(model->playhead(), 60);
    EXPECT_EQ(timeline->positionText()->text(), QStringLiteral("1:00 / 1:00"));
}

TEST_F(TimelineTest, TheButtonsChooseThePartAndWholeVideoResetsIt)
{
    open({1280, 720}, 90);
    make();
    model->seek(30);
    settle();
    EXPECT_EQ(timeline->positionText()->text(), QStringLiteral("0:30 / 1:30"));
    EXPECT_FALSE(timeline->rangeText()->isVisible());
    EXPECT_FALSE(timeline->wholeVideo()->isVisible());
    EXPECT_EQ(timeline->startHere()->toolTip(), QStringLiteral("Begin transcribing at the playhead"));
    EXPECT_EQ(timeline->endHere()->toolTip(), QStringLiteral("Stop transcribing at the playhead"));
    saveScreen(*timeline, QStringLiteral("part-chooser"), QStringLiteral("whole-video"));

    QTest::mouseClick(timeline->startHere(), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(model->trimStart(), 30);
    // With only a start chosen, the part runs to the end of the video, 90 seconds or 1:30.
    EXPECT_EQ(timeline->rangeText()->text(), QStringLiteral("Transcribes 0:30 to 1:30"));
    model->seek(70);
    QTest::mouseClick(timeline->endHere(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->trimEnd(), 70);
    EXPECT_EQ(timeline->rangeText()->text(), QStringLiteral("Transcribes 0:30 to 1:10"));
    ASSERT_TRUE(timeline->wholeVideo()->isVisible());
    saveScreen(*timeline, QStringLiteral("part-chooser"), QStringLiteral("part"));

    QTest::mouseClick(timeline->wholeVideo(), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(model->trimStart(), 0);
    // No chosen end is an empty optional, not the video's length, whereas the start goes back to a
    // plain 0.
    EXPECT_EQ(model->trimEnd(), std::nullopt);
    EXPECT_FALSE(timeline->wholeVideo()->isVisible());
    EXPECT_FALSE(timeline->rangeText()->isVisible());
}

TEST_F(TimelineTest, DuringARunTheTrackTakesNoInputAndTheButtonsGo)
{
    // 3725 seconds are 3600 + 120 + 5, which brings the hours into the text: 1:02:05.
    open({1280, 720}, 3725);
    make();
    EXPECT_TRUE(timeline->positionText()->text().endsWith(QStringLiteral(" / 1:02:05")));
    model->seek(600);
    // A trimmed start would normally show the whole-video button, so its absence below is due to
    // the run, and it can be expected back afterwards.
    model->markTrimStart();
    model->setRun(RunState::running);
    settle();
    for (QWidget* button : {timeline->startHere(), timeline->endHere(), timeline->wholeVideo()})
        EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(timeline->track()->isEnabled());
    // Had the track taken this click, the playhead would be near 3352 instead of 600.
    QTest::mouseClick(timeline->track(), Qt::LeftButton, {}, onTrack(0.9));
    EXPECT_DOUBLE_EQ(model->playhead(), 600);

    model->setRun(RunState::stopped);
    settle();
    EXPECT_TRUE(timeline->startHere()->isVisible());
    EXPECT_TRUE(timeline->wholeVideo()->isVisible());
    EXPECT_TRUE(timeline->track()->isEnabled());
}

}  // namespace
