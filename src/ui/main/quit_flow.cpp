/*
 * Carries a quit from the first request to the terminate port. request() ends editing, confirms,
 * tells the waiting peers the outcome, then stops the export and lets the model quit. asking_ and
 * shuttingDown_ keep a repeated request from starting over, and replied_ lets only the first of
 * the model's callback and the fallback timer terminate.
 */
#include "ui/main/quit_flow.h"

#include "editor/editor_video_export.h"
#include "transcribe/app_model.h"
#include "ui/main/app_name.h"

#include <QPointer>
#include <QTimer>

#include <utility>

QuitFlow::QuitFlow(AppModel& model, EditorVideoExport& videoExport, Ports ports,
                   const std::chrono::milliseconds fallback, QObject* parent)
    : QObject(parent)
    , model_(model)
    , videoExport_(videoExport)
    , ports_(std::move(ports))
    , fallback_(fallback)
{
}

bool QuitFlow::wouldAsk() const
{
    return savingVideo() || hasUnsavedWork();
}

bool QuitFlow::savingVideo() const
{
    return videoExport_.exportProgress().has_value();
}

bool QuitFlow::hasUnsavedWork() const
{
    return (model_.unsaved() && model_.hasTranscript()) || ports_.captionChanges();
}

void QuitFlow::request()
{
    if (shuttingDown_) {
        answerPeers(true);
        return;
    }
    // A question under way answers the peers when it ends.
    if (asking_)
        return;
    if (ports_.finishEditing)
        ports_.finishEditing();
    const bool quitting = confirm();
    answerPeers(quitting);
    if (!quitting)
        return;
    shuttingDown_ = true;
    videoExport_.stopExport();
    // The model may call back after this object is gone, so the callback checks a guarded pointer.
    // The timer below needs none: with this as its context, it is dropped on destruction.
    const QPointer<QuitFlow> self(this);
    model_.quit([self] {
        if (self)
            self->replyTerminate();
    });
    QTimer::singleShot(fallback_, this, [this] { replyTerminate(); });
}

void QuitFlow::requestFromPeer(std::function<void(bool quitting)> answer)
{
    peers_.push_back(std::move(answer));
    QTimer::singleShot(0, this, [this] { request(); });
}

void QuitFlow::answerPeers(const bool quitting)
{
    // The list is emptied before the calls, so that an answer which adds a peer doesn't change the
    // vector being walked, and no peer is answered twice.
    for (const std::function<void(bool)>& answer : std::exchange(peers_, {}))
        answer(quitting);
}

bool QuitFlow::confirm()
{
    if (!wouldAsk())
        return true;
    asking_ = true;
    // Cancel at the first question skips the second. During a save with unsaved work, quitting
    // takes "Quit" twice.
    const bool quit = (!savingVideo() || askToStopSaving()) && askToLoseChanges();
    asking_ = false;
    return quit;
}

bool QuitFlow::askToStopSaving()
{
    // Quitting by mistake would throw away the work of the whole save.
    return ports_.ask(QStringLiteral("Quit and stop saving the video?"),
                      QStringLiteral("The video with captions isn't finished. It isn't kept when ") + appName()
                          + QStringLiteral(" quits."),
                      Ports::Default::cancel);
}

bool QuitFlow::askToLoseChanges()
{
    if (!hasUnsavedWork())
        return true;
    const bool captions = ports_.captionChanges();
    const QString message = captions ? QStringLiteral("Quit without saving your caption changes?")
                                     : QStringLiteral("Quit without saving the transcript?");
    const QString informative = captions
        ? QStringLiteral("Your caption changes aren't saved. They're lost when ") + appName() + QStringLiteral(" quits.")
        : QStringLiteral("The transcript isn't saved. It's lost when ") + appName() + QStringLiteral(" quits.");
    return ports_.ask(message, informative, Ports::Default::quit);
}

void QuitFlow::replyTerminate()
{
    if (replied_)
        return;
    replied_ = true;
    ports_.terminate();
}
