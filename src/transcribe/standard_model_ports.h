#pragma once

#include "transcribe/model_ports.h"

#include <memory>

class Account;
class Inhibitor;
class SignEngine;
class Updates;
class WakeWatcher;

// The ports of the running application: the real sign engine, account and
// update checker, FFmpeg for videos and a thread pool for slow steps. The
// dialogs are the screens' to give.

class SignEngineControl final : public ModelEngine {
public:
    explicit SignEngineControl(std::shared_ptr<SignEngine> engine);
    void setEvents(Events events) override;
    std::optional<QString> start(bool showOffensive, const QUrl& socketUrl, const QString& token,
                                 const QString& version) override;
    void stop(bool wait) override;
    bool isRunning() const override;
    bool isReady() const override;
    void setAccepting(bool accepting) override;
    void submitFrame(const QImage& picture, const std::optional<QRectF>& box) override;
    void clearText() override;
    void sendEnd() override;
    void pingNow() override;
    QString logPath() const override;
    SignEngine& engine() const { return *engine_; }

private:
    std::shared_ptr<SignEngine> engine_;
};

class AccountAccess final : public ModelAccount {
public:
    explicit AccountAccess(std::unique_ptr<Account> account);
    ~AccountAccess() override;
    AccountState state() const override;
    std::optional<QString> storedToken() const override;
    QUrl socketUrl() const override;
    std::optional<double> minutesLeft() const override;
    void refresh(std::function<void()> done) override;
    void apply(const QString& reason, const QString& message) override;
    void logout() override;
    void setOnApproved(std::function<void()> approved) override;
    void setOnStateChanged(std::function<void()> changed) override;
    Account* account() const override { return account_.get(); }

private:
    std::unique_ptr<Account> account_;
};

// Checks for the account's user; the account must outlive it.
class UpdatesAccess final : public ModelUpdates {
public:
    UpdatesAccess(std::unique_ptr<Updates> updates, Account& account);
    ~UpdatesAccess() override;
    void check(std::function<void()> done) override;
    void start() override;
    void abandonDownloads() override;
    Updates* updates() const override { return updates_.get(); }

private:
    std::unique_ptr<Updates> updates_;
    Account& account_;
};

class FFmpegVideoMedia final : public VideoMedia {
public:
    VideoPlayer::Probe probe(const QString& path) const override;
    std::optional<QString> conversionReason(const QString& path) const override;
    QString compatibleCopy(const QString& path) const override;
    std::optional<VideoPlayer::Thumbnail> thumbnail(const QString& path, double time, int largestSide) const override;
    QImage frameImage(const QString& path, double time, std::stop_token stop) const override;
    bool play(VideoPlayer& player, const QString& path, double start, std::optional<double> end,
              const VideoPlayer::FrameCallback& frame) const override;
    // Keeps the video open from one seek to the next, and reads a seek's
    // quick picture on to the one on screen at the time.
    std::shared_ptr<StillFrames> stillFrames(const QString& path) const override;
};

// Keeps the machine and its display awake through D-Bus while it lives.
class InhibitorHold final : public ModelSystem::AwakeHold {
public:
    explicit InhibitorHold(const QString& reason);
    ~InhibitorHold() override;

private:
    std::unique_ptr<Inhibitor> inhibitor_;
};

// The desktop through D-Bus and the application's clipboard; needs a
// QGuiApplication for the clipboard.
class DesktopModelSystem final : public ModelSystem {
public:
    DesktopModelSystem();
    ~DesktopModelSystem() override;
    std::unique_ptr<AwakeHold> keepAwake(const QString& reason) override;
    void setOnWake(std::function<void()> woke) override;
    void copyText(const QString& text) override;

private:
    std::unique_ptr<WakeWatcher> wakeWatcher_;
};

// Slow steps on the global thread pool; continuations and delayed tasks on
// the application's main thread.
class PooledModelTasks final : public ModelTasks {
public:
    void offMain(std::function<Continuation()> work) override;
    void after(std::chrono::milliseconds delay, std::function<void()> task) override;
};
