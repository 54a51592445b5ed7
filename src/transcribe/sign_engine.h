#pragma once

#include "media/playback_clock.h"
#include "platform/serial_queue.h"
#include "transcribe/engine_frame_encoder.h"
#include "transcribe/frame_pacing.h"
#include "transcribe/sign_engine_failure.h"
#include "transcribe/sign_engine_timing.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class RecognitionLink;
struct EngineMessage;

// Hosts the sign engine: a child process that turns pictures of a signing
// person into movement records. It writes the frames of a run to the
// engine's standard input (cropped to the signer box, scaled down, at most
// 15 a second), reads the engine's output lines, and hands every movement
// record to the recognition link it makes at each start. It passes the
// link's events on, reports when the engine is ready, and reports an engine
// that ends without being asked to.
//
// The engine process belongs to the queue "engine.write": frame writes, the
// closing of standard input, the output reader and the notice of the
// process's end all run there, in order. Each process has its own line
// buffer and its own write in flight. A stop takes the process and its link
// from the host: nothing a taken process still says or does (a late
// "ready", a frame, its end) reaches the callbacks or the next engine, and
// nothing a taken link still hears (text, signing, connection, denial)
// reaches the callbacks. The link of an engine that ended by itself is heard
// no more either; the next start or stop ends it.
class SignEngine : public std::enable_shared_from_this<SignEngine> {
public:
    using Failure = SignEngineFailure;

    static std::shared_ptr<SignEngine> create(SignEngineTiming timing = {},
                                              std::shared_ptr<PlaybackClock> clock
                                              = std::make_shared<SteadyPlaybackClock>());
    ~SignEngine();

    SignEngine(const SignEngine&) = delete;
    SignEngine& operator=(const SignEngine&) = delete;

    // Set before the first start. The link's four run on the link's queue;
    // onReady and onExit on "engine.write". onExit carries the exit status,
    // or the number of the signal that ended the engine; it comes after
    // every report of that engine's link. The link's four only hand the
    // event on: they must not start or stop the engine.
    std::function<void(const QString& all, const QString& settled)> onText;
    std::function<void(bool signing)> onSigning;
    std::function<void(bool connected)> onConnection;
    std::function<void()> onReady;
    std::function<void(const QString& reason, const QString& message)> onDenied;
    std::function<void(int status)> onExit;

    // Stops a previous engine, then launches the engine with a new link to the
    // recognition service. Throws Failure when there is no engine to run or it
    // can't be launched.
    void start(bool showOffensive, const QUrl& socketUrl, const QString& token, const QString& version);
    // Stops the engine and its link; never reported through onExit. Without
    // waiting it returns at once: the link is sent "end" and closed a little
    // later, the engine's input is closed behind a frame still being written
    // and the engine is ended if it still runs after a while. With waiting
    // (when quitting) it first lets the link finish, blocking for about a second.
    void stop(bool wait);

    // From the run worker, for every decoded frame; the box is the signer box
    // in the picture's pixels, none for the whole picture. Frames nobody
    // wants (not ready, not accepting, a write still in flight, too early)
    // are dropped.
    void submitFrame(const QImage& picture, const std::optional<QRectF>& box);
    void setAccepting(bool accepting);
    void pingNow();
    void clearText();
    void sendEnd();

    bool isRunning() const;
    bool isReady() const;

    // The engine's standard error, emptied at each start. Creates its folder.
    static QString logPath();
    // The engine to run: $KELVO_SIGN_ENGINE when that is an executable file,
    // else SignEngine/SignEngine in the application's resources when it is.
    static std::optional<QString> executablePath();

private:
    struct Engine;

    SignEngine(SignEngineTiming timing, std::shared_ptr<PlaybackClock> clock);

    std::shared_ptr<RecognitionLink> makeLink(bool showOffensive, const QUrl& socketUrl, const QString& token,
                                              const QString& version);
    std::optional<QString> launch(const std::shared_ptr<Engine>& engine, const QString& program);
    void outputAvailable(const std::shared_ptr<Engine>& engine);
    void handle(const std::shared_ptr<Engine>& engine, const EngineMessage& message);
    void processEnded(const std::shared_ptr<Engine>& engine, int status);
    void writeFrame(const std::shared_ptr<Engine>& engine, const QByteArray& record);
    void writeProgressed(const std::shared_ptr<Engine>& engine);
    // Passes a link's event on while the link is the host's own.
    void passOn(const RecognitionLink* link, const std::function<void()>& report);
    void endAfterAnswers();
    void sendWaitingEnd(const std::shared_ptr<Engine>& engine);
    void withLink(const std::function<void(RecognitionLink&)>& action);

    const SignEngineTiming timing_;
    const std::shared_ptr<PlaybackClock> clock_;
    EngineFrameEncoder encoder_;

    // Held while a link's event is passed on and while a link is taken, so
    // that an event passed on before the taking is handed over before
    // anything that follows it (the engine's end). Taken before `lock_`.
    std::mutex passing_;
    // Guards the fields below; held only to read and write them.
    mutable std::mutex lock_;
    std::shared_ptr<Engine> engine_;  // the running engine, none once it ended or was stopped
    std::shared_ptr<RecognitionLink> link_;
    std::shared_ptr<RecognitionLink> endedLink_;  // of the engine that ended by itself
    bool ready_ = false;
    bool accepting_ = false;
    FramePacing pacing_;

    // Last, so that its thread, and the processes living there, end first.
    SerialQueue writeQueue_;
};
