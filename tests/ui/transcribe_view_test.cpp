/*
 * Runs the transcription screen inside the main window and checks which of its parts are shown and
 * enabled while a video is opened, fails to open or is transcribed. A test changes the model,
 * drops files or clicks, and then settles the window before it reads the widgets. Background work
 * is finished separately through tasks->settle; a test that leaves this out sees the screen in the
 * middle of an opening.
 */
#include "transcribe_screen_fixture.h"

#include "ui/shared/start_card.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/glass_card.h"
#include "ui/shared/save_menu.h"
#include "ui/transcribe/next_steps.h"
#include "ui/transcribe/play_buttons.h"

#include <QLabel>

namespace {

using ScreenHarness::dropFiles;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;

TEST_F(TranscribeScreenTest, TheFaceFollowsTheOpeningOfAVideo)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->emptyFace()->isVisible());
    EXPECT_FALSE(screen->workingFace()->isVisible()) << "no stage, control bar or side column";
    EXPECT_FALSE(screen->failureLine()->isVisible());
    EXPECT_LE(screen->startCard()->width(), 560);
    saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("empty"));

    // Indexing the map is enough to add an entry with default values, which makes the path known
    // to the fake.
    media->videos[QStringLiteral("/videos/signing.mp4")];
    model->openVideo(QStringLiteral("/videos/signing.mp4"));
    // Only the window is settled here. The tasks are still pending, so the checks below see the
    // video half opened.
    settle();
    EXPECT_TRUE(screen->workingFace()->isVisible()) << "at once, while the video is being opened";
    EXPECT_TRUE(screen->videoStage()->isVisible());
    EXPECT_FALSE(screen->timeline()->isVisible());
    EXPECT_FALSE(screen->otherVideoButton()->isEnabled());
    EXPECT_FALSE(screen->playButtons()->startButton()->isEnabled());

    tasks->settle();
    settle();
    EXPECT_TRUE(screen->timeline()->isVisible());
    EXPECT_TRUE(screen->otherVideoButton()->isEnabled());
    EXPECT_TRUE(screen->nextSteps()->isVisible());
    EXPECT_FALSE(screen->saveMenu()->isVisible());
    EXPECT_EQ(screen->nextSteps()->width(), 380);
}

TEST_F(TranscribeScreenTest, OnlyTheFirstFileDroppedOnTheCardIsOpened)
{
    EXPECT_FALSE(dropFiles(screen->startCard(), {})) << "an empty drop";
    EXPECT_EQ(model->loadingVideo(), std::nullopt);

    // The first path is taken although only the second looks like a video. The tasks are not
    // settled, so the loading text is still there to compare.
    EXPECT_TRUE(dropFiles(screen->startCard(), {QStringLiteral("/v/notes.txt"), QStringLiteral("/v/b.mp4")}));
    EXPECT_EQ(model->loadingVideo(), QStringLiteral("Opening notes.txt…")) << "whatever its extension";
}

// Without this the card would swallow the failure: the working face, whose
// status line tells it, is gone as soon as the opening ends.
TEST_F(TranscribeScreenTest, AFailedOpeningIsToldOnTheEmptyFace)
{
    struct Case {
        const char* what;
        // Only starts the opening; the loop below finishes its tasks.
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"caption file dropped on the card",
         [&] { dropFiles(screen->startCard(), {QStringLiteral("/v/captions.srt")}); }},
        {"conversion failure",
         [&] {
             // The entry needs both a reason to convert and the message the conversion fails with,
             // and both must be set before the model opens the path.
             media->videos[QStringLiteral("/v/odd.mkv")].reason = QStringLiteral("odd codec");
             media->videos[QStringLiteral("/v/odd.mkv")].conversionFailure = QStringLiteral("This computer can't convert it.");
             model->openVideo(QStringLiteral("/v/odd.mkv"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        tasks->settle();
        settle();
        EXPECT_TRUE(screen->emptyFace()->isVisible());
        EXPECT_TRUE(screen->failureLine()->isVisible());
        EXPECT_EQ(screen->failureLine()->text(), model->status());
        // Without this check the comparison above would also pass with two empty texts.
        EXPECT_FALSE(model->status().isEmpty());
    }
    saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("failed-opening"));

    openVideo();
    // Leaving the screen and coming back makes it show its faces afresh, which must not bring the
    // old failure back.
    model->setMode(AppMode::home);
    model->setMode(AppMode::transcribe);
    settle();
    EXPECT_FALSE(screen->failureLine()->isVisible()) << "a video opened since";
}

TEST_F(TranscribeScreenTest, ANewOpeningIsShownWithoutTheOldFailure)
{
    dropFiles(screen->startCard(), {QStringLiteral("/v/captions.srt")});
    tasks->settle();
    settle();
    // Makes sure that there is an old failure to get rid of; otherwise the checks below would
    // prove nothing.
    ASSERT_TRUE(screen->failureLine()->isVisible());

    media->videos[QStringLiteral("/videos/huge.mp4")];
    model->openVideo(QStringLiteral("/videos/huge.mp4"));
    // The tasks stay pending, so the working face is up and its status line is where a leftover
    // message would appear.
    settle();
    ASSERT_TRUE(screen->workingFace()->isVisible());
    EXPECT_FALSE(screen->statusLine()->isVisible()) << screen->statusLine()->text().toStdString();
    saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("opening-after-a-failure"));
}

TEST_F(TranscribeScreenTest, TheStatusLineTakesNoRoomWhenEmpty)
{
    openVideo();
    model->setStatus(QStringLiteral("Drag a box around the signer, then click Start."));
    settle();
    EXPECT_TRUE(screen->statusLine()->isVisible());
    EXPECT_EQ(screen->statusLine()->text(), model->status());
    model->setStatus(QString());
    settle();
    EXPECT_FALSE(screen->statusLine()->isVisible());
    // QRect::bottom() is top + height - 1, so the 1 leads to the first row below the timeline and
    // 12 is the gap. A timeline at 500 with a height of 40 has its bottom at 539, and the control
    // bar must start at 552. A hidden status line that still took room would push it further down.
    EXPECT_EQ(screen->controlBar()->geometry().top(), screen->timeline()->geometry().bottom() + 1 + 12);
}

// One row of the table below: the run, text and signer fields set the model up, and the last three
// fields say what the screen must show for it.
struct SideCase {
    const char* what;
    RunState run;
    // Whether the transcript holds text when the run state is set.
    bool text;
    // Whether a signer has been finished before the run state is set. This brings its own text,
    // which nextSigner then takes out of the transcript.
    bool signer;
    bool guide;     // the step guide, else the transcript panel
    bool saveMenu;  // shown
    bool otherVideo;  // enabled
};

TEST_F(TranscribeScreenTest, TheSideColumnAndSaveMenuFollowTheRunAndItsText)
{
    // The row with a finished signer comes last, so no other row starts with a signer already
    // kept.
    const std::vector<SideCase> cases = {
        {"fresh", RunState::idle, false, false, true, false, true},
        {"running before any text", RunState::running, false, false, false, false, false},
        {"paused", RunState::paused, false, false, false, false, false},
        {"finishing", RunState::finishing, false, false, false, false, false},
        {"stopped without text", RunState::stopped, false, false, true, false, true},
        {"finished with text", RunState::finished, true, false, false, true, true},
        {"a finished signer, no text now", RunState::idle, false, true, true, true, true},
    };
    openVideo();
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one model and one video, so the text of the row before has to go first.
        model->clearTranscript();
        if (c.text || c.signer)
            runWithText();
        if (c.signer)
            model->nextSigner();
        // This has to come last, because runWithText leaves the run finished. The last row, for
        // example, goes through finished and nextSigner and only then to idle.
        model->setRun(c.run);
        settle();
        EXPECT_EQ(screen->nextSteps()->isVisible(), c.guide);
        // The guide and the transcript panel share the side column, so exactly one of them shows.
        EXPECT_EQ(screen->transcriptPanel()->isVisible(), !c.guide);
        EXPECT_EQ(screen->saveMenu()->isVisible(), c.saveMenu);
        EXPECT_EQ(screen->otherVideoButton()->isEnabled(), c.otherVideo);
    }
}

TEST_F(TranscribeScreenTest, ClosingDisablesTheWholeControlBar)
{
    openVideo();
    runWithText();
    // After a finished run with text the other-video button is enabled, as the table above shows,
    // so here it is the busy flag that has to disable it.
    model->setBusy(true);
    settle();
    // A braced list in a range-based for needs a single element type, hence the casts to QWidget*.
    for (QWidget* control : {static_cast<QWidget*>(screen->playButtons()->startAgainButton()),
                             static_cast<QWidget*>(screen->otherVideoButton()),
                             static_cast<QWidget*>(screen->saveMenu()->saveButton())})
        EXPECT_FALSE(control->isEnabled());
}

TEST_F(TranscribeScreenTest, OtherVideoAsksTheModelToChoose)
{
    openVideo();
    // The answer of the fake dialog must be in place before the click that asks for it, and the
    // chosen path must be known to the media for the opening to succeed.
    dialogs->chosen = QStringLiteral("/videos/other.mp4");
    media->videos[*dialogs->chosen];
    QTest::mouseClick(screen->otherVideoButton(), Qt::LeftButton);
    tasks->settle();
    settle();
    ASSERT_TRUE(model->video());
    EXPECT_EQ(model->video()->url, QStringLiteral("/videos/other.mp4"));
}

}  // namespace
