/*
 * Builds and tears down the model, carries its background work and sets its published fields. Most
 * setters go through assign, which stores the value and signals a change; pictures and signers
 * decide for themselves what counts as one. The settings are read from the user defaults at
 * construction and written back by their setters, and the signer box is mirrored for the run's
 * worker. Background work comes back to the main thread as a continuation that is dropped once the
 * model is gone.
 */
#include "transcribe/app_model.h"

#include "platform/user_defaults.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

// The keys under which the settings are stored: with a key changed, a value saved earlier is no
// longer found and the default applies.
const QString lagKey = QStringLiteral("lagSeconds");
const QString showOffensiveKey = QStringLiteral("showOffensive");
const QString showTimesKey = QStringLiteral("showTimes");

// Compares ids alone, in order and number: the same two signers the other way round count as a
// change.
bool sameSigners(const std::vector<SignerRun>& a, const std::vector<SignerRun>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SignerRun& x, const SignerRun& y) { return x.id == y.id; });
}

}  // namespace

// A setting with no stored value starts at its default: a lag of 1.5 seconds, and both switches
// on.
AppModel::AppModel(Ports ports, UserDefaults& defaults, const AppModelTiming timing, QObject* parent)
    : QObject(parent)
    , ports_(std::move(ports))
    , defaults_(defaults)
    , timing_(timing)
    , lagSeconds_(defaults.doubleValue(lagKey).value_or(1.5))
    , showOffensive_(defaults.boolValue(showOffensiveKey).value_or(true))
    , showTimes_(defaults.boolValue(showTimesKey).value_or(true))
{
}

// Runs before the members go. The work queue's thread ends first among them, so whatever its
// worker may be waiting for has to be broken off here.
AppModel::~AppModel()
{
    previewStop_.request_stop();
    // Set before the clock is woken, so that a worker roused from its wait finds it set and
    // doesn't wait again.
    closing_ = true;
    if (player_)
        player_->setCancelled(true);
    ports_.clock->wake();
}

// The work runs even when the model has gone meanwhile, so it must use only what it captured by
// value; touching members is for the continuation.
void AppModel::offMain(std::function<ModelTasks::Continuation()> work)
{
    ports_.tasks->offMain([model = QPointer(this), work = std::move(work)]() -> ModelTasks::Continuation {
        // The work is done here, off the main thread; the pointer is tested only when the
        // continuation runs, on the thread where the model is destroyed.
        return [model, continuation = work()] {
            if (model)
                continuation();
        };
    });
}

void AppModel::setStatus(const QString& status) { assign(status_, status, &AppModel::statusChanged); }
void AppModel::setMode(const AppMode mode) { assign(mode_, mode, &AppModel::modeChanged); }
void AppModel::setModelReady(const bool ready) { assign(modelReady_, ready, &AppModel::modelReadyChanged); }
void AppModel::setWarming(const bool warming) { assign(warming_, warming, &AppModel::warmingChanged); }
void AppModel::setConnected(const bool connected) { assign(connected_, connected, &AppModel::connectedChanged); }
void AppModel::setConnectionLost(const bool lost) { assign(connectionLost_, lost, &AppModel::connectionLostChanged); }
void AppModel::setBusy(const bool busy) { assign(busy_, busy, &AppModel::busyChanged); }
// This and the end time are plain state without a change signal; nothing on screen can follow
// them.
void AppModel::setQuitting(const bool quitting) { quitting_ = quitting; }
void AppModel::setEndedAt(const std::optional<double> time) { endedAt_ = time; }
void AppModel::setRun(const RunState run) { assign(run_, run, &AppModel::runChanged); }
void AppModel::setSignerName(const QString& name) { assign(signerName_, name, &AppModel::signerNameChanged); }
void AppModel::setPlayhead(const double seconds) { assign(playhead_, seconds, &AppModel::playheadChanged); }
void AppModel::setInProgress(const QString& text) { assign(inProgress_, text, &AppModel::inProgressChanged); }
void AppModel::setUnsaved(const bool unsaved) { assign(unsaved_, unsaved, &AppModel::unsavedChanged); }
void AppModel::setLines(std::vector<TranscriptLine> lines) { assign(lines_, std::move(lines), &AppModel::linesChanged); }

void AppModel::setVideo(std::optional<VideoItem> video)
{
    assign(video_, std::move(video), &AppModel::videoChanged);
}

void AppModel::setLoadingVideo(std::optional<QString> text)
{
    assign(loadingVideo_, std::move(text), &AppModel::loadingVideoChanged);
}

void AppModel::setOpeningFailure(const QString& failure)
{
    assign(openingFailure_, failure, &AppModel::openingFailureChanged);
}

void AppModel::setFrame(const QImage& frame)
{
    // Comparing pictures pixel by pixel costs more than a needless repaint.
    if (frame.isNull() && frame_.isNull())
        return;
    frame_ = frame;
    emit frameChanged();
}

void AppModel::setSigners(std::vector<SignerRun> signers)
{
    if (sameSigners(signers_, signers))
        return;
    signers_ = std::move(signers);
    emit signersChanged();
}

void AppModel::setArea(const QRectF& area)
{
    assign(area_, area, &AppModel::areaChanged);
    // The worker reads this copy under its lock, as area_ belongs to the main thread.
    areaShared_.setValue(area_);
}

void AppModel::setLagSeconds(const double seconds)
{
    assign(lagSeconds_, seconds, &AppModel::lagSecondsChanged);
    defaults_.setValue(lagKey, seconds);
}

void AppModel::setShowOffensive(const bool show)
{
    // Taken before assign overwrites the old value; afterwards the two would compare equal and the
    // engine would not restart.
    const bool changed = show != showOffensive_;
    assign(showOffensive_, show, &AppModel::showOffensiveChanged);
    defaults_.setValue(showOffensiveKey, show);
    if (!changed)
        return;
    // A new engine's link starts with no text, which would replace the
    // lines the active run has made so far: restart once the run is over,
    // and not at all when the setting is back where it was.
    if (isActive(run_))
        restartAfterRun_ = !restartAfterRun_;
    else
        restartEngine();
}

void AppModel::setShowTimes(const bool show)
{
    assign(showTimes_, show, &AppModel::showTimesChanged);
    defaults_.setValue(showTimesKey, show);
}
