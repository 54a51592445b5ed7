/*
 * Gets the engine ready, chooses the status text and answers questions derived from the model's
 * state. warmUp() starts the engine with the account's token, refreshStatus() words the state at
 * rest, and checkMinutes() warns during a run when captioning time is short. The name, colour and
 * display state are worked out on each call from the run, the connection flags and the stored
 * signers.
 */
#include "transcribe/app_model.h"

#include "platform/app_version.h"
#include "platform/white_space.h"

#include <QPointer>

#include <cmath>

namespace {

constexpr std::array signerPalette{"FFD60A", "64D2FF", "7CE38B", "FF9FD6", "FFB340", "BF9BFF"};

// Below this many minutes left, a running transcription warns.
constexpr double minutesWarning = 30;

}  // namespace

void AppModel::warmUp()
{
    // Repeated calls are harmless: an engine that is starting or running isn't started again.
    if (warming_ || ports_.engine->isRunning() || quitting_)
        return;
    const AccountState account = ports_.account->state();
    if (account.kind == AccountState::Kind::signedIn) {
        const std::optional<QString> token = ports_.account->storedToken();
        if (!token)
            return;
        setWarming(true);
        setModelReady(false);
        setConnected(false);
        setConnectionLost(false);
        // A kept status stays on screen through the warm-up, but a failure below drops it so that
        // its own message is seen.
        if (!keptStatus_)
            setStatus(QStringLiteral("Getting sign recognition ready…"));
        restartAfterRun_ = false;  // the new engine takes the setting as it is now
        const std::optional<QString> failure =
            ports_.engine->start(showOffensive_, ports_.account->socketUrl(), *token, appVersion());
        if (failure) {
            setWarming(false);
            keptStatus_.reset();
            setStatus(*failure);
        }
    } else if (account.kind == AccountState::Kind::signedOut) {
        setStatus(QStringLiteral("Sign in to start."));
    }
}

void AppModel::refreshStatus()
{
    // In these states another message has priority, such as the progress of a run or a sign-in
    // problem.
    if (warming_ || quitting_ || ports_.account->state().kind != AccountState::Kind::signedIn || isActive(run_))
        return;
    if (!video_)
        setStatus(QStringLiteral("Choose a video of someone signing."));
    else if (run_ == RunState::finished)
        setStatus(QStringLiteral("Done. Save the transcript."));
    else if (run_ == RunState::stopped)
        setStatus(hasTranscript() ? QStringLiteral("Stopped. Save the transcript, or start again.")
                                  : QStringLiteral("Stopped."));
    else if (modelReady_)
        setStatus(QString());
}

void AppModel::checkMinutes()
{
    if (ports_.account->state().kind != AccountState::Kind::signedIn)
        return;
    // The answer may come after the model is gone or the run has paused or ended, so the pointer
    // and run_ are both checked again.
    ports_.account->refresh([model = QPointer(this)] {
        if (!model || model->run_ != RunState::running)
            return;
        const std::optional<double> left = model->ports_.account->minutesLeft();
        // An unknown balance gives no warning, nor do 30 minutes or more. Rounding up makes 12.3
        // read as 13, and 0.4 gets the "almost used up" text.
        if (!left || *left >= minutesWarning)
            return;
        if (*left < 1)
            model->setStatus(QStringLiteral("Your captioning time is almost used up."));
        else
            model->setStatus(QStringLiteral("About %1 minutes of captioning time left.").arg(qint64(std::ceil(*left))));
    });
}

void AppModel::checkForUpdates(std::function<void()> done)
{
    ports_.updates->check(std::move(done));
}

bool AppModel::hasTranscript() const
{
    // Looks at the current run only; stored signers don't count.
    return !lines_.empty() || !inProgress_.isEmpty();
}

QString AppModel::nextSignerName() const
{
    const QStringView name = trimmedSpacesAndTabs(signerName_);
    if (!name.isEmpty())
        return name.toString();
    // Numbered after the stored signers: with two stored, a name left blank becomes "Signer 3".
    return QStringLiteral("Signer %1").arg(signers_.size() + 1);
}

QString AppModel::nextSignerColor() const
{
    // The colours repeat after the sixth signer, so the seventh gets the first one again.
    return QString::fromLatin1(signerPalette[signers_.size() % signerPalette.size()]);
}

EngineDisplay AppModel::engine() const
{
    // The order of these checks decides what is shown. During a run a lost connection reads as
    // reconnecting, and only at rest as offline. A ready model that is neither connected nor
    // marked as lost falls through to warming.
    if (run_ == RunState::running || run_ == RunState::finishing)
        return connected_ ? EngineDisplay::transcribing : EngineDisplay::reconnecting;
    if (run_ == RunState::paused)
        return EngineDisplay::paused;
    if (warming_)
        return EngineDisplay::warming;
    if (!modelReady_)
        return EngineDisplay::off;
    if (connectionLost_)
        return EngineDisplay::offline;
    if (connected_)
        return EngineDisplay::ready;
    return EngineDisplay::warming;
}
