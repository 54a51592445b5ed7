/*
 * Plays the opened video in real time and feeds its frames to the sign engine, from the checks
 * before a run to its clean-up. start() queues playAndFeed() on work_, while pause(), resume() and
 * stop() steer that task through the shared player. The task touches the model's state on the main
 * thread by posting to it: previews during play, then beginFinishing(), then runEnded() once the
 * last text has settled. The frame time in clock_ and the crop box in areaShared_ are shared
 * between the two sides.
 */
#include "transcribe/app_model.h"

#include "captions/sidecar_files.h"
#include "platform/main_thread.h"
#include "platform/time_texts.h"

#include <utility>

namespace {

const QString gettingReady = QStringLiteral("Sign recognition is getting ready. Try again in a moment.");
const QString transcribing = QStringLiteral("Transcribing. The video plays in real time.");

constexpr int previewWidth = 1280;

}  // namespace

void AppModel::start()
{
    if (!video_ || isActive(run_) || busy_)
        return;
    if (ports_.account->state().kind != AccountState::Kind::signedIn) {
        setStatus(QStringLiteral("Sign in to start."));
        return;
    }
    if (!ports_.engine->isReady()) {
        // Set before warmUp(), which replaces it when it starts the engine and leaves it when the
        // engine is already on its way.
        setStatus(gettingReady);
        warmUp();
        return;
    }
    // Asked last, so nobody is asked to give up a transcript for a run that can't start.
    if (!confirmDiscard(QStringLiteral("Start over?"), false))
        return;
    clearTranscript();

    const auto player = std::make_shared<VideoPlayer>(ports_.clock);
    // The task on work_ drives this player, so its callbacks post to the main thread instead of
    // touching the model directly.
    player->onResume = [self = self_](const double time, const QString&) {
        postToMain(self, [time](AppModel& model) { model.decoderHiccup(time); });
    };
    player->onStarted = [self = self_] { postToMain(self, [](AppModel& model) { model.playbackStarted(); }); };
    player_ = player;
    cancelPreview();
    setRun(RunState::running);
    setStatus(trimStart_ > 0 ? QStringLiteral("Getting ") + playTimeText(trimStart_) + QStringLiteral(" in the video…")
                             : QStringLiteral("Starting…"));
    ports_.engine->clearText();
    ports_.engine->setAccepting(true);
    startUsageTimer();
    setPlayhead(trimStart_);
    // The queue, and with it this task, goes before the model does.
    work_.async([this, path = video_->playURL, start = trimStart_, end = trimEnd_, player] {
        playAndFeed(path, start, end, player);
    });
}

void AppModel::pause()
{
    if (run_ != RunState::running)
        return;
    if (player_)
        player_->setPaused(true);
    ports_.engine->setAccepting(false);
    setRun(RunState::paused);
    setStatus(QStringLiteral("Paused."));
}

void AppModel::resume()
{
    if (run_ != RunState::paused)
        return;
    // The engine may have gone away during the pause. The run then stays paused, and resume() has
    // to be called again.
    if (!ports_.engine->isReady()) {
        setStatus(gettingReady);
        warmUp();
        return;
    }
    if (player_)
        player_->setPaused(false);
    ports_.engine->setAccepting(true);
    setRun(RunState::running);
    setStatus(transcribing);
}

void AppModel::stop()
{
    if (run_ != RunState::running && run_ != RunState::paused)
        return;
    // Only flags are set here. run_ keeps its value until play() returns and the task posts
    // beginFinishing() and runEnded(). The pause is lifted too, so that the player isn't left
    // paused while it is being cancelled.
    if (player_) {
        player_->setPaused(false);
        player_->setCancelled(true);
    }
    setStatus(QStringLiteral("Stopping…"));
}

void AppModel::playAndFeed(const QString& path, const double start, const std::optional<double> end,
                           const std::shared_ptr<VideoPlayer>& player)
{
    // Held until this function returns, so it also covers the wait for the final text.
    const std::unique_ptr<ModelSystem::AwakeHold> awake =
        ports_.system->keepAwake(QStringLiteral("Transcribing a video in real time"));
    bool playedToEnd = false;
    QString error;
    double lastPreview = 0;
    try {
        playedToEnd = ports_.media->play(*player, path, start, end, [&](const QImage& picture, const double time) {
            handleFrame(picture, time, lastPreview);
        });
    } catch (const VideoFailure& failure) {
        // playedToEnd is still false here, so runEnded() treats a failure as a stopped run and
        // shows this text.
        error = failure.description();
    }
    postToMain(self_, [](AppModel& model) { model.beginFinishing(); });
    ports_.engine->sendEnd();
    waitForFinalText();
    const std::optional<double> clock = clock_.value();
    postToMain(self_, [=](AppModel& model) { model.runEnded(playedToEnd, end, clock, error); });
}

void AppModel::handleFrame(const QImage& picture, const double time, double& lastPreview)
{
    // Stored before the frame is submitted, so text or signing reported for this frame is never
    // timed by an earlier one.
    clock_.setValue(time);
    const QRectF box = areaShared_.value();
    std::optional<QRectF> crop;
    // The box is in fractions of the picture, and the whole picture needs no crop. A box of (0.25,
    // 0.5, 0.5, 0.25) on 1920 × 1080 gives (480, 540, 960, 270) in pixels.
    if (box != QRectF(0, 0, 1, 1)) {
        const double width = picture.width();
        const double height = picture.height();
        crop = QRectF(box.x() * width, box.y() * height, box.width() * width, box.height() * height);
    }
    ports_.engine->submitFrame(picture, crop);

    // Only previews are thinned out; the engine has already been given the frame. With an interval
    // of 0.05, a preview at 10.00 means a frame at 10.03 isn't shown and one at 10.06 is.
    const double now = ports_.clock->now();
    if (now - lastPreview < timing_.previewInterval)
        return;
    const QImage preview = VideoPlayer::makeImage(picture, previewWidth);
    if (preview.isNull())
        return;  // the next frame tries again
    lastPreview = now;
    postToMain(self_, [preview, time](AppModel& model) { model.showPreview(preview, time); });
}

// The service may still be settling the last sentence after the video's
// end: wait until the text has been quiet for a while, within a limit.
void AppModel::waitForFinalText()
{
    PlaybackClock& clock = *ports_.clock;
    QString text = recorder_.lastText();
    double changed = clock.now();
    const double deadline = changed + timing_.finalTextLimit;
    // With the default timing, text that never changes ends the wait after about 2 seconds, a last
    // change seen at 3 ends it at about 5, and text that keeps changing ends it at about 12.
    // Closing the model ends it at the next check.
    while (!closing_ && clock.now() < deadline) {
        clock.waitUntil(clock.now() + timing_.finalTextPoll);
        const QString latest = recorder_.lastText();
        if (latest != text) {
            text = latest;
            changed = clock.now();
        }
        if (clock.now() - changed >= timing_.finalTextQuiet)
            break;
    }
}

void AppModel::showPreview(const QImage& picture, const double time)
{
    setFrame(picture);
    setPlayhead(time);
}

void AppModel::decoderHiccup(const double time)
{
    setStatus(QStringLiteral("The video decoder hiccuped at ") + playTimeText(time) + QStringLiteral(". Carried on."));
}

void AppModel::playbackStarted()
{
    if (run_ == RunState::running)
        setStatus(transcribing);
}

void AppModel::beginFinishing()
{
    setRun(RunState::finishing);
    // A run stopped because the account can't be used keeps saying so.
    if (ports_.account->state().kind == AccountState::Kind::signedIn)
        setStatus(QStringLiteral("Finishing the last sentence…"));
}

void AppModel::runEnded(const bool playedToEnd, const std::optional<double> trimEnd,
                        const std::optional<double> clock, const QString& error)
{
    ports_.engine->setAccepting(false);
    usageTimer_.reset();
    player_.reset();

    if (playedToEnd) {
        // A 60-second video trimmed to end at 40 ends at 40, and untrimmed at 60. A run stopped at
        // 25.2 ends at the last frame's time, 25.2. This must be set before retimeLines(), which
        // builds its cues up to endedAt_.
        endedAt_ = trimEnd ? trimEnd : video_ ? std::optional(video_->duration) : clock;
        setRun(RunState::finished);
    } else {
        endedAt_ = clock;
        setRun(RunState::stopped);
    }
    setInProgress(QString());
    // Signing still going on at the end is closed at the last frame, before the spans are
    // collected for the file below.
    if (signingSince_ && clock && *clock > *signingSince_)
        signingSpans_.push_back({*signingSince_, *clock});
    signingSince_.reset();
    retimeLines();
    textCarry_.clear();

    if (video_) {
        std::vector<CaptionFile::SigningSpan> spans;
        for (const SigningSpan& span : allSigningSpans())
            spans.push_back({span.lower, span.upper});
        CaptionFile::writeSigning(spans, video_->url);
    }
    if (!error.isEmpty())
        setStatus(error);
    else
        refreshStatus();
    if (playedToEnd && hasTranscript() && requestAttention)
        requestAttention();
    ports_.account->refresh({});

    // The flag is cleared before the restart, so one request restarts the engine once.
    if (std::exchange(restartAfterRun_, false))
        restartKeepingStatus();
}

void AppModel::startUsageTimer()
{
    // The timer keeps ticking through a pause and goes in runEnded().
    usageTimer_ = std::make_unique<QTimer>();
    usageTimer_->setInterval(timing_.usageInterval);
    // The timer dies with the model, so its ticks never outlive it.
    connect(usageTimer_.get(), &QTimer::timeout, this, &AppModel::checkMinutes);
    usageTimer_->start();
}
