#pragma once

#include "main_window_fixture.h"

#include "ui/transcribe/transcribe_view.h"

#include <QMimeData>

// The main window in transcription mode, its screen at hand, over the fake
// engine, media and dialogs of the window's tests.
class TranscribeScreenTest : public MainWindowTest {
protected:
    TranscribeScreenTest()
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

    // Drags the files over the widget and drops them, as the window system
    // would; whether the drop was taken.
    static bool dropFiles(QWidget* target, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        ScreenHarness::settle();
        return drop.isAccepted();
    }

    TranscribeView* screen = nullptr;
};
