// A whole run made from the transcription screen, as the user makes it: the
// screen's own buttons and save menu over the application below it, with
// the real sign engine host running the stand-in engine and the stand-in
// service recognising the movement, on a generated video played in real
// time. The saved captions are read back with the application's reader.

#include "captions/caption_file.h"
#include "e2e/transcription_stack.h"
#include "e2e/transcription_window.h"
#include "service/motion_recogniser.h"
#include "ui/transcribe/play_buttons.h"
#include "ui/kit/capsule_button.h"

#include <gtest/gtest.h>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

TEST(TranscriptionScreen, RunsAVideoFromStartToSavedCaptions)
{
    TranscriptionStack stack(QStringLiteral(KELVO_SIGN_ENGINE_PATH));
    ASSERT_TRUE(stack.listening);
    stack.service.setRecogniserFactory([] { return std::make_unique<MotionRecogniser>(); });
    TranscriptionWindow screen(stack);
    AppModel& model = screen.model;
    MainWindow& window = screen.window;
    TranscribeView* view = screen.view;
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(stack.openAndGetReady(QStringLiteral(KELVO_E2E_VIDEOS "/long.mp4")));
    settle();
    PlayButtons& buttons = *view->playButtons();
    ASSERT_TRUE(buttons.startButton()->isVisible());
    ASSERT_TRUE(buttons.startButton()->isEnabled());
    saveScreen(window, QStringLiteral("transcribe-run"), QStringLiteral("ready"));

    QTest::mouseClick(buttons.startButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(model.run(), RunState::running);
    EXPECT_TRUE(buttons.pauseButton()->isVisible());
    EXPECT_TRUE(buttons.stopButton()->isVisible());
    EXPECT_TRUE(view->transcriptPanel()->isVisible()) << "before any text arrives";

    ASSERT_TRUE(TranscriptionStack::waitFor([&] { return !model.lines().empty(); }));
    settle();
    EXPECT_EQ(model.run(), RunState::running) << "the video is longer than its first sentence";
    EXPECT_TRUE(view->saveMenu()->isVisible());
    QTest::qWait(600);  // past the glow's fade-in, for the picture
    saveScreen(window, QStringLiteral("transcribe-run"), QStringLiteral("running"));

    QTest::mouseClick(buttons.stopButton(), Qt::LeftButton);
    ASSERT_TRUE(TranscriptionStack::waitFor([&] { return model.run() == RunState::stopped; }));
    settle();
    EXPECT_TRUE(buttons.startAgainButton()->isVisible()) << "the glass Start again, with text";
    EXPECT_TRUE(view->transcriptPanel()->isVisible());
    QTest::qWait(600);
    saveScreen(window, QStringLiteral("transcribe-run"), QStringLiteral("finished"));

    const QString path = stack.folder.filePath(QStringLiteral("run.srt"));
    stack.dialogs->saveAs = path;
    QAction* srt = menuItem(*view->saveMenu(), QStringLiteral("Captions for most apps (.srt)"));
    ASSERT_NE(srt, nullptr);
    srt->trigger();
    settle();
    EXPECT_EQ(model.status(), QStringLiteral("Saved run.srt."));
    EXPECT_FALSE(model.unsaved());

    const std::vector<Captions::ImportedCue> cues = CaptionFile::load(path).cues;
    ASSERT_FALSE(cues.empty());
    QStringList saved, shown;
    for (const Captions::ImportedCue& cue : cues) {
        saved << cue.text;
        EXPECT_GE(cue.start, 0);
        EXPECT_GT(cue.end, cue.start);
    }
    for (const TranscriptLine& line : model.lines())
        shown << line.text;
    if (!model.inProgress().isEmpty())
        shown << model.inProgress();
    EXPECT_EQ(saved.join(u' ').simplified(), shown.join(u' ').simplified());
}

}  // namespace
