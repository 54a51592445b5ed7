/*
 * Joins the ports that the model works against to the real engine, account, update checker, FFmpeg
 * player and desktop. The adapters pass calls on and add work of their own where the two sides
 * differ: an exception becomes an optional text, a signal becomes a callback, an exit code is
 * dropped. PooledModelTasks sets the threads: slow work runs on a pool thread, and what it returns
 * runs on the application's thread.
 */
#include "transcribe/standard_model_ports.h"

#include "media/playable_copy.h"
#include "media/still_frame_reader.h"
#include "platform/inhibitor.h"
#include "platform/wake_watcher.h"
#include "service/account.h"
#include "service/updates.h"
#include "transcribe/sign_engine.h"
#include "transcribe/sign_engine_failure.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>

SignEngineControl::SignEngineControl(std::shared_ptr<SignEngine> engine) : engine_(std::move(engine)) {}

// A later call replaces the whole set, since each callback is a single slot on the engine. One
// left empty in `events` empties its slot too.
void SignEngineControl::setEvents(Events events)
{
    engine_->onText = std::move(events.text);
    engine_->onSigning = std::move(events.signing);
    engine_->onConnection = std::move(events.connection);
    engine_->onReady = std::move(events.ready);
    engine_->onDenied = std::move(events.denied);
    // The engine hands over an int that the port has no place for. This wrapper is never empty
    // itself, so it has to test `exited`: calling an empty std::function throws
    // std::bad_function_call.
    engine_->onExit = [exited = std::move(events.exited)](int) {
        if (exited)
            exited();
    };
}

// No value means that the engine's start returned normally; a text is the description of its
// failure. Only SignEngineFailure is turned into text, so another exception would pass through to
// the caller.
std::optional<QString> SignEngineControl::start(const bool showOffensive, const QUrl& socketUrl, const QString& token,
                                                const QString& version)
{
    try {
        engine_->start(showOffensive, socketUrl, token, version);
        return std::nullopt;
    } catch (const SignEngineFailure& failure) {
        return failure.description();
    }
}

void SignEngineControl::stop(const bool wait) { engine_->stop(wait); }
bool SignEngineControl::isRunning() const { return engine_->isRunning(); }
bool SignEngineControl::isReady() const { return engine_->isReady(); }
void SignEngineControl::setAccepting(const bool accepting) { engine_->setAccepting(accepting); }

void SignEngineControl::submitFrame(const QImage& picture, const std::optional<QRectF>& box)
{
    engine_->submitFrame(picture, box);
}

void SignEngineControl::clearText() { engine_->clearText(); }
void SignEngineControl::sendEnd() { engine_->sendEnd(); }
void SignEngineControl::pingNow() { engine_->pingNow(); }
QString SignEngineControl::logPath() const { return SignEngine::logPath(); }

AccountAccess::AccountAccess(std::unique_ptr<Account> account) : account_(std::move(account)) {}
// Defined here, where Account is a complete type: the header only declares it, and unique_ptr
// can't delete an incomplete type. The other adapters that hold a unique_ptr do the same.
AccountAccess::~AccountAccess() = default;
AccountState AccountAccess::state() const { return account_->state(); }
std::optional<QString> AccountAccess::storedToken() const { return account_->storedToken(); }
QUrl AccountAccess::socketUrl() const { return account_->socketUrl(); }
std::optional<double> AccountAccess::minutesLeft() const { return account_->minutesLeft(); }
void AccountAccess::refresh(std::function<void()> done) { account_->refresh(std::move(done)); }
void AccountAccess::apply(const QString& reason, const QString& message) { account_->apply(reason, message); }
void AccountAccess::logout() { account_->logout(); }
// A single slot: setting it again replaces the callback, unlike setOnStateChanged(), where each
// call adds one more.
void AccountAccess::setOnApproved(std::function<void()> approved) { account_->onApproved = std::move(approved); }
void AccountAccess::setOnStateChanged(std::function<void()> changed)
{
    // The account is both sender and context, so the connection ends with it. `changed` is called
    // without a test and must not be empty.
    QObject::connect(account_.get(), &Account::stateChanged, account_.get(), [changed = std::move(changed)] {
        changed();
    });
}

UpdatesAccess::UpdatesAccess(std::unique_ptr<Updates> updates, Account& account)
    : updates_(std::move(updates))
    , account_(account)
{
}

UpdatesAccess::~UpdatesAccess() = default;
void UpdatesAccess::check(std::function<void()> done) { updates_->check(std::move(done)); }
void UpdatesAccess::start() { updates_->start(account_); }
void UpdatesAccess::abandonDownloads() { updates_->abandonDownloads(); }

VideoPlayer::Probe FFmpegVideoMedia::probe(const QString& path) const { return VideoPlayer::probe(path); }

std::optional<QString> FFmpegVideoMedia::conversionReason(const QString& path) const
{
    // The leading :: is needed here and in compatibleCopy(). Without it the name would find this
    // method first, which would call itself without end.
    return ::conversionReason(path);
}

QString FFmpegVideoMedia::compatibleCopy(const QString& path) const { return ::compatibleCopy(path); }

std::optional<VideoPlayer::Thumbnail> FFmpegVideoMedia::thumbnail(const QString& path, const double time,
                                                                  const int largestSide) const
{
    return VideoPlayer::thumbnail(path, time, largestSide);
}

QImage FFmpegVideoMedia::frameImage(const QString& path, const double time, std::stop_token stop) const
{
    return VideoPlayer::frameImage(path, time, std::move(stop));
}

bool FFmpegVideoMedia::play(VideoPlayer& player, const QString& path, const double start,
                            const std::optional<double> end, const VideoPlayer::FrameCallback& frame) const
{
    return player.play(path, start, end, 1.0, frame);
}

std::shared_ptr<StillFrames> FFmpegVideoMedia::stillFrames(const QString& path) const
{
    // Each call makes a reader of its own, so two callers don't disturb each other's position in
    // the video.
    return std::make_shared<StillFrameReader>(path, StillFrameReader::ThumbnailReach::atTime);
}

InhibitorHold::InhibitorHold(const QString& reason)
    : inhibitor_(std::make_unique<Inhibitor>(QStringLiteral("Kelvo"), reason))
{
}

InhibitorHold::~InhibitorHold() = default;

DesktopModelSystem::DesktopModelSystem() : wakeWatcher_(std::make_unique<WakeWatcher>()) {}
DesktopModelSystem::~DesktopModelSystem() = default;

// The caller owns the hold and must keep it: a result dropped at once ends the hold at once.
std::unique_ptr<ModelSystem::AwakeHold> DesktopModelSystem::keepAwake(const QString& reason)
{
    return std::make_unique<InhibitorHold>(reason);
}

void DesktopModelSystem::setOnWake(std::function<void()> woke)
{
    // Callbacks add up over repeated calls, and their connections end with the watcher.
    QObject::connect(wakeWatcher_.get(), &WakeWatcher::woke, wakeWatcher_.get(), std::move(woke));
}

void DesktopModelSystem::copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void PooledModelTasks::offMain(std::function<Continuation()> work)
{
    QThreadPool::globalInstance()->start([work = std::move(work)] {
        // work() is an argument of this call, so it runs to its end on the pool thread before
        // anything is posted. The queued call then leaves the returned continuation to the event
        // loop of the application's thread. Widgets may be touched in the continuation, but not in
        // `work`.
        QMetaObject::invokeMethod(QCoreApplication::instance(), work(), Qt::QueuedConnection);
    });
}

void PooledModelTasks::after(const std::chrono::milliseconds delay, std::function<void()> task)
{
    // With the application object as context the task runs in that object's thread, and is dropped
    // if the object goes first. A delay of 0 still waits for the event loop, so the task doesn't
    // run inside this call.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
}
