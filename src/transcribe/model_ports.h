#pragma once

#include "captions/sidecar_files.h"
#include "media/still_frames.h"
#include "media/video_player.h"
#include "service/account_state.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class Account;
class Updates;

// What the transcription model needs of the world outside it, each behind a
// small interface so that the model's logic runs in tests without a process,
// a network or a window. The application passes the standard ones
// (standard_model_ports.h).

// The sign engine host. Safe to use from any thread.
class ModelEngine {
public:
    // What the engine and its link report, each on a thread of their own.
    struct Events {
        std::function<void(const QString& all, const QString& settled)> text;
        std::function<void(bool signing)> signing;
        std::function<void(bool connected)> connection;
        std::function<void()> ready;
        std::function<void(const QString& reason, const QString& message)> denied;
        // The engine ended without being asked to.
        std::function<void()> exited;
    };

    virtual ~ModelEngine() = default;
    // Once, before the first start.
    virtual void setEvents(Events events) = 0;
    // Launches the engine; nothing on success, else the failure's text.
    virtual std::optional<QString> start(bool showOffensive, const QUrl& socketUrl, const QString& token,
                                         const QString& version) = 0;
    // Never reported as an exit. With waiting (when quitting) it lets the
    // link finish first, blocking for about a second.
    virtual void stop(bool wait) = 0;
    virtual bool isRunning() const = 0;
    virtual bool isReady() const = 0;
    // Whether frames are wanted; makes the link active or inactive.
    virtual void setAccepting(bool accepting) = 0;
    // The box is in the picture's pixels; none for the whole picture.
    virtual void submitFrame(const QImage& picture, const std::optional<QRectF>& box) = 0;
    virtual void clearText() = 0;
    virtual void sendEnd() = 0;
    virtual void pingNow() = 0;
    // The engine's error output.
    virtual QString logPath() const = 0;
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
    // Takes the service's refusal: its reason word may sign the user out.
    virtual void apply(const QString& reason, const QString& message) = 0;
    virtual void logout() = 0;
    // `approved` runs on the main thread when an account waiting for
    // approval gets it.
    virtual void setOnApproved(std::function<void()> approved) = 0;
    // `changed` runs on the main thread after each change of the state.
    virtual void setOnStateChanged(std::function<void()> changed) = 0;
    // The account client itself, whose state and forms the screens follow;
    // none when a stand-in takes its place.
    virtual Account* account() const { return nullptr; }
};

// The update checker.
class ModelUpdates {
public:
    virtual ~ModelUpdates() = default;
    // `done` runs on the main thread once the check is over.
    virtual void check(std::function<void()> done) = 0;
    // Checks now and then regularly, for the account's user.
    virtual void start() = 0;
    // The program ends: a running installer download stops and leaves no
    // part of itself behind.
    virtual void abandonDownloads() = 0;
    // The update checker itself, whose offers the screens show; none when a
    // stand-in takes its place.
    virtual Updates* updates() const { return nullptr; }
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
    // Plays the part of the video in real time through the player, as
    // VideoPlayer::play does at rate 1.
    virtual bool play(VideoPlayer& player, const QString& path, double start, std::optional<double> end,
                      const VideoPlayer::FrameCallback& frame) const = 0;
    // The still pictures of one video for a series of seeks, which may keep
    // it open between them; by default each one asks thumbnail() or
    // frameImage() of this media, which must outlive it.
    virtual std::shared_ptr<StillFrames> stillFrames(const QString& path) const;
};

// Panels and alerts, shown modally.
class AppDialogs {
public:
    virtual ~AppDialogs() = default;
    // An open panel for one video file; nothing when cancelled.
    virtual std::optional<QString> chooseVideo(const QString& message, const QString& prompt) = 0;
    // An alert with a confirming button and "Cancel": true for the confirming one.
    virtual bool confirm(const QString& title, const QString& text, const QString& confirmButton) = 0;
    // A save panel offering `suggestedName` in `folder` (none: the panel's
    // own choice) for files with the extension; nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString& suggestedName, const std::optional<QString>& folder,
                                                  const QString& extension) = 0;
    // The question before a save replaces a file the user did not name exactly.
    virtual bool askReplace(const CaptionFile::ReplaceQuestion& question) = 0;
};

// What the desktop does for the model.
class ModelSystem {
public:
    // Keeps the machine and its display awake while it lives.
    class AwakeHold {
    public:
        virtual ~AwakeHold() = default;
    };

    virtual ~ModelSystem() = default;
    // Called on the run's worker thread.
    virtual std::unique_ptr<AwakeHold> keepAwake(const QString& reason) = 0;
    // `woke` runs on the main thread each time the machine wakes from sleep.
    virtual void setOnWake(std::function<void()> woke) = 0;
    // Puts the text on the clipboard, replacing what was there.
    virtual void copyText(const QString& text) = 0;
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
