#pragma once

#include "media/video_player.h"
#include "service/account_state.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

// What the transcription model needs of the world outside it, each behind a
// small interface so that the model's logic runs in tests without a process,
// a network or a window. The application passes the standard ones
// (standard_model_ports.h).

// The sign engine host.
class ModelEngine {
public:
    virtual ~ModelEngine() = default;
    // Launches the engine; nothing on success, else the failure's text.
    virtual std::optional<QString> start(bool showOffensive, const QUrl& socketUrl, const QString& token,
                                         const QString& version) = 0;
    virtual bool isRunning() const = 0;
};

// The service account.
class ModelAccount {
public:
    virtual ~ModelAccount() = default;
    virtual AccountState state() const = 0;
    virtual std::optional<QString> storedToken() const = 0;
    virtual QUrl socketUrl() const = 0;
    // None without a limit.
    virtual std::optional<double> minutesLeft() const = 0;
    // `done` runs on the main thread once the state is up to date.
    virtual void refresh(std::function<void()> done) = 0;
};

// The update checker.
class ModelUpdates {
public:
    virtual ~ModelUpdates() = default;
    // `done` runs on the main thread once the check is over.
    virtual void check(std::function<void()> done) = 0;
};

// Reading videos. Every call blocks while it reads or converts: the model
// makes them off the main thread.
class VideoMedia {
public:
    virtual ~VideoMedia() = default;
    // Throws VideoFailure.
    virtual VideoPlayer::Probe probe(const QString& path) const = 0;
    virtual std::optional<QString> conversionReason(const QString& path) const = 0;
    // Throws ConversionFailure.
    virtual QString compatibleCopy(const QString& path) const = 0;
    virtual std::optional<VideoPlayer::Thumbnail> thumbnail(const QString& path, double time, int largestSide) const = 0;
    // Null when there is none or once `stop` is requested.
    virtual QImage frameImage(const QString& path, double time, std::stop_token stop) const = 0;
};

// Panels and alerts, shown modally.
class AppDialogs {
public:
    virtual ~AppDialogs() = default;
    // An open panel for one video file; nothing when cancelled.
    virtual std::optional<QString> chooseVideo(const QString& message, const QString& prompt) = 0;
    // An alert with a confirming button and "Cancel": true for the confirming one.
    virtual bool confirm(const QString& title, const QString& text, const QString& confirmButton) = 0;
};

// Where the model's slow steps run.
class ModelTasks {
public:
    // Runs on the main thread with the work's result.
    using Continuation = std::function<void()>;

    virtual ~ModelTasks() = default;
    // Runs `work` off the main thread, then the continuation it returns on
    // the main thread. A continuation due after the model is gone is dropped.
    virtual void offMain(std::function<Continuation()> work) = 0;
    // Runs `task` on the main thread once the delay has passed.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};
