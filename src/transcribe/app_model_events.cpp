#include "transcribe/app_model.h"

#include "platform/main_thread.h"
#include "platform/white_space.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Unexpected exits in a row, without a ready in between, that are restarted.
constexpr int restartsInARow = 3;

}  // namespace

void AppModel::wireUp()
{
    // The engine reports on threads of its own, and may outlive the model:
    // every report is handled on the main thread, and only while the model
    // exists.
    ModelEngine::Events events;
    events.ready = [self = self_] { postToMain(self, [](AppModel& model) { model.engineReady(); }); };
    events.text = [self = self_](const QString& all, const QString& settled) {
        postToMain(self, [all, settled](AppModel& model) { model.receiveEngineText(all, settled); });
    };
    events.signing = [self = self_](const bool signing) {
        postToMain(self, [signing](AppModel& model) { model.signingChanged(signing); });
    };
    events.connection = [self = self_](const bool connected) {
        postToMain(self, [connected](AppModel& model) { model.connectionChanged(connected); });
    };
    events.exited = [self = self_] { postToMain(self, [](AppModel& model) { model.engineExited(); }); };
    events.denied = [self = self_](const QString& reason, const QString& message) {
        postToMain(self, [reason, message](AppModel& model) { model.accessDenied(reason, message); });
    };
    ports_.engine->setEvents(std::move(events));
    ports_.system->setOnWake([model = QPointer(this)] {
        if (model)
            model->didWake();
    });
    ports_.account->setOnApproved([model = QPointer(this)] {
        if (model)
            model->accountApproved();
    });
    ports_.account->setOnStateChanged([model = QPointer(this)] {
        if (model)
            model->accountChanged();
    });
    QMetaObject::invokeMethod(this, &AppModel::startUp, Qt::QueuedConnection);
}

void AppModel::startUp()
{
    ports_.account->refresh([model = QPointer(this)] {
        if (!model)
            return;
        if (model->ports_.account->state().kind == AccountState::Kind::signedIn)
            model->warmUp();
        else
            model->setStatus(QStringLiteral("Sign in to start."));
        model->ports_.updates->start();
    });
}

void AppModel::engineReady()
{
    setWarming(false);
    setModelReady(true);
    engineFailures_ = 0;
    ports_.engine->setAccepting(run_ == RunState::running);
    // A restarted engine feeds the running run again, which the warm-up's
    // status would otherwise deny for the rest of the run.
    if (run_ == RunState::running)
        playbackStarted();
    else if (!keptStatus_ || status_ != *keptStatus_)
        refreshStatus();
    keptStatus_.reset();
}

void AppModel::connectionChanged(const bool connected)
{
    setConnected(connected);
    setConnectionLost(!connected);
}

void AppModel::didWake()
{
    ports_.engine->pingNow();
}

void AppModel::receiveEngineText(const QString& all, const QString& settled)
{
    if (textCarry_.isEmpty())
        receiveText(all, settled);
    else
        receiveText(joinedNonEmpty({textCarry_, all}), joinedNonEmpty({textCarry_, settled}));
}

void AppModel::engineExited()
{
    engineOff();
    if (quitting_)
        return;
    // The next engine's link starts from nothing; what this one recognised
    // stays at the front of the run's text.
    if (isActive(run_))
        textCarry_ = recorder_.lastText();
    ++engineFailures_;
    if (engineFailures_ > restartsInARow) {
        pause();
        setStatus(QStringLiteral("Sign recognition keeps stopping. Quit and reopen the app. (Details: ")
                  + ports_.engine->logPath() + QStringLiteral(")"));
        return;
    }
    setStatus(QStringLiteral("Sign recognition stopped unexpectedly. Restarting…"));
    ports_.tasks->after(timing_.restartDelay, [model = QPointer(this)] {
        if (model)
            model->warmUp();
    });
}

void AppModel::engineOff()
{
    keptStatus_.reset();
    setWarming(false);
    setModelReady(false);
    assign(signing_, false, &AppModel::signingStateChanged);
    setConnected(false);
    setConnectionLost(false);
}

void AppModel::stopEngine()
{
    ports_.engine->stop(false);
    engineOff();
}

void AppModel::restartEngine()
{
    if (!ports_.engine->isRunning() && !warming_)
        return;
    ports_.engine->stop(false);
    setWarming(false);
    setModelReady(false);
    warmUp();
}

// After a run: the user has still to read how it ended, or why it failed.
void AppModel::restartKeepingStatus()
{
    keptStatus_ = status_;
    restartEngine();
    if (!warming_)
        keptStatus_.reset();  // nothing was running, or the start failed and says why
}

void AppModel::accessDenied(const QString& reason, const QString& message)
{
    if (isActive(run_))
        stop();
    ports_.account->apply(reason, message);
    stopEngine();
    setStatus(message.isEmpty() ? QStringLiteral("Sign in to start.") : message);
}

void AppModel::signOut()
{
    if (isActive(run_))
        stop();
    stopEngine();
    ports_.account->logout();
    setStatus(QStringLiteral("Sign in to start."));
}

void AppModel::refreshAccount(std::function<void()> done)
{
    ports_.account->refresh([model = QPointer(this), done = std::move(done)] {
        if (model && model->ports_.account->state().kind == AccountState::Kind::signedIn)
            model->warmUp();
        if (done)
            done();
    });
}

// An account that can't be used any more (blocked, or signed out by the
// service, say after a password change elsewhere) transcribes nothing: the
// run stops, the engine with it, and the status asks for a sign-in. One that
// can be used again (a denial that a later check no longer gives) gets sign
// recognition back, as a sign-in does.
void AppModel::accountChanged()
{
    const AccountState::Kind kind = ports_.account->state().kind;
    if (kind == AccountState::Kind::checking || quitting_)
        return;
    if (kind == AccountState::Kind::signedIn) {
        warmUp();
        return;
    }
    if (isActive(run_))
        stop();
    stopEngine();
    setStatus(QStringLiteral("Sign in to start."));
}

void AppModel::accountApproved()
{
    warmUp();
    checkForUpdates();
}

void AppModel::quit(std::function<void()> reply)
{
    quitting_ = true;
    setBusy(true);
    setStatus(QStringLiteral("Closing…"));
    if (player_)
        player_->setCancelled(true);
    // The process ends without unwinding: a half-downloaded installer would
    // stay in the user's Downloads folder.
    ports_.updates->abandonDownloads();
    // Behind the run's worker, last text included.
    work_.async([this, reply = std::move(reply)] { finishQuit(reply); });
}

void AppModel::finishQuit(const std::function<void()>& reply)
{
    ports_.engine->stop(true);
    QMetaObject::invokeMethod(QCoreApplication::instance(), reply, Qt::QueuedConnection);
}
