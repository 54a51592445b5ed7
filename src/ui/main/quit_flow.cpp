#include "ui/main/quit_flow.h"

#include "transcribe/app_model.h"
#include "ui/main/app_name.h"

#include <QPointer>
#include <QTimer>

#include <utility>

QuitFlow::QuitFlow(AppModel& model, Ports ports, const std::chrono::milliseconds fallback, QObject* parent)
    : QObject(parent)
    , model_(model)
    , ports_(std::move(ports))
    , fallback_(fallback)
{
}

bool QuitFlow::wouldAsk() const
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
    for (const std::function<void(bool)>& answer : std::exchange(peers_, {}))
        answer(quitting);
}

bool QuitFlow::confirm()
{
    if (!wouldAsk())
        return true;
    const bool captions = ports_.captionChanges();
    const QString message = captions ? QStringLiteral("Quit without saving your caption changes?")
                                     : QStringLiteral("Quit without saving the transcript?");
    const QString informative = captions
        ? QStringLiteral("Your caption changes aren't saved. They're lost when ") + appName() + QStringLiteral(" quits.")
        : QStringLiteral("The transcript isn't saved. It's lost when ") + appName() + QStringLiteral(" quits.");
    asking_ = true;
    const bool quit = ports_.ask(message, informative);
    asking_ = false;
    return quit;
}

void QuitFlow::replyTerminate()
{
    if (replied_)
        return;
    replied_ = true;
    ports_.terminate();
}
