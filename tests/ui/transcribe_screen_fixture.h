#pragma once

#include "main_window_fixture.h"

#include "ui/transcribe/transcribe_view.h"

// The main window in transcription mode, signed in (so no account card
// covers it), its screen at hand, over the fake engine, media and dialogs of
// the window's tests.
class TranscribeScreenTest : public MainWindowTest {
protected:
    TranscribeScreenTest()
        : MainWindowTest(true, QStringLiteral("token"))
    {
        model->setMode(AppMode::transcribe);
        ScreenHarness::settle();
        screen = view->transcriptionScreen()->findChild<TranscribeView*>();
    }

    // Opens a video the fake media knows and lets the loading finish.
    void openVideo(const QString& path = QStringLiteral("/videos/signing.mp4"))
    {
        media->videos[path];
        model->openVideo(path);
        tasks->settle();
        ScreenHarness::settle();
    }

    // A run under way, then how it ended, with some text.
    void runWithText(const RunState ending = RunState::finished)
    {
        model->setRun(RunState::running);
        model->receiveText(QStringLiteral("Hello there. And"), QStringLiteral("Hello there."));
        model->setRun(ending);
        ScreenHarness::settle();
    }

    TranscribeView* screen = nullptr;
};
