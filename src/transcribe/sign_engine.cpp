#include "transcribe/sign_engine.h"

#include "platform/child_process.h"
#include "platform/folders.h"
#include "transcribe/engine_message.h"
#include "transcribe/recognition_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <csignal>

// One engine process. The process, its reader and its line buffer live on
// "engine.write"; `writing` is guarded by the host's lock.
struct SignEngine::Engine {
    QPointer<QProcess> process;
    EngineLineBuffer lines;
    bool writing = false;  // a frame is on its way to this engine
    // On "engine.write": frames written that the engine has not answered
    // yet, and whether "end" waits for their answers.
    int unanswered = 0;
    bool endWaiting = false;
};

namespace {

const QString engineLogName = QStringLiteral("engine.log");

bool isExecutableFile(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

}  // namespace

std::shared_ptr<SignEngine> SignEngine::create(SignEngineTiming timing, std::shared_ptr<PlaybackClock> clock)
{
    return std::shared_ptr<SignEngine>(new SignEngine(timing, std::move(clock)));
}

SignEngine::SignEngine(SignEngineTiming timing, std::shared_ptr<PlaybackClock> clock)
    : timing_(timing), clock_(std::move(clock)), writeQueue_(QStringLiteral("engine.write"))
{
}

SignEngine::~SignEngine()
{
    // A link waiting to reconnect would keep itself alive for good.
    for (const std::shared_ptr<RecognitionLink>& link : {link_, endedLink_}) {
        if (link)
            link->close();
    }
    // A host that goes leaves no engine behind, the stopped ones included.
    writeQueue_.sync([context = writeQueue_.context()] {
        for (QProcess* const process : context->findChildren<QProcess*>()) {
            process->disconnect();
            process->kill();
            process->waitForFinished();
        }
    });
}

QString SignEngine::logPath()
{
    const QString folder = Folders::appState();
    QDir().mkpath(folder);
    return folder + u'/' + engineLogName;
}

std::optional<QString> SignEngine::executablePath()
{
    // Absolute, so that a bare name is never looked up along PATH.
    const QString chosen = qEnvironmentVariable("KELVO_SIGN_ENGINE");
    if (!chosen.isEmpty() && isExecutableFile(chosen))
        return QFileInfo(chosen).absoluteFilePath();
    const QString bundled = Folders::resources() + QStringLiteral("/SignEngine/SignEngine");
    if (isExecutableFile(bundled))
        return bundled;
    return std::nullopt;
}

void SignEngine::start(bool showOffensive, const QUrl& socketUrl, const QString& token, const QString& version)
{
    stop(false);
    const std::optional<QString> program = executablePath();
    if (!program)
        throw Failure::missingEngine();
    // Writing to an engine that has gone away must fail, not end the application.
    std::signal(SIGPIPE, SIG_IGN);

    const std::shared_ptr<RecognitionLink> link = makeLink(showOffensive, socketUrl, token, version);
    const auto engine = std::make_shared<Engine>();
    std::optional<QString> launchError;
    // On the engine's own queue, so that nothing it says can come before the
    // host knows it as its engine.
    writeQueue_.sync([&] {
        launchError = launch(engine, *program);
        if (launchError)
            return;
        const std::lock_guard lock(lock_);
        engine_ = engine;
        link_ = link;
        ready_ = false;
    });
    if (launchError)
        throw Failure(QStringLiteral("The sign engine can't start (%1).").arg(*launchError));
    link->start();
}

std::shared_ptr<RecognitionLink> SignEngine::makeLink(bool showOffensive, const QUrl& socketUrl,
                                                      const QString& token, const QString& version)
{
    const auto link = RecognitionLink::create(socketUrl, token, showOffensive, version, timing_.link);
    // Passes an event of this link on to the host's callback of the same
    // name, while the host exists, the link is still its own and the
    // callback is set.
    const auto forwarder = [host = weak_from_this(), link = link.get()](auto callback) {
        return [host, link, callback](const auto&... args) {
            const auto self = host.lock();
            if (!self)
                return;
            self->passOn(link, [&] {
                if (self.get()->*callback)
                    (self.get()->*callback)(args...);
            });
        };
    };
    link->onText = forwarder(&SignEngine::onText);
    link->onSigning = forwarder(&SignEngine::onSigning);
    link->onConnection = forwarder(&SignEngine::onConnection);
    link->onDenied = forwarder(&SignEngine::onDenied);
    return link;
}

// On the link's queue. A replaced link still hears the service until it
// closes (the answer to its "end", a late update); the model has moved on
// to the next link's text by then.
void SignEngine::passOn(const RecognitionLink* link, const std::function<void()>& report)
{
    const std::lock_guard passing(passing_);
    {
        const std::lock_guard lock(lock_);
        if (link_.get() != link)
            return;
    }
    report();
}

// On "engine.write". Gives the system's reason when the engine can't be launched.
std::optional<QString> SignEngine::launch(const std::shared_ptr<Engine>& engine, const QString& program)
{
    auto* const process = new QProcess(writeQueue_.context());
    engine->process = process;
    process->setProgram(program);

    // Emptied here; the engine appends, so that a replaced engine still
    // writing leaves no hole in the new log.
    QFile log(logPath());
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        log.close();
        process->setStandardErrorFile(log.fileName(), QIODevice::Append);
    } else {
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    endWithThisProgram(*process);

    const std::weak_ptr<SignEngine> host = weak_from_this();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [host, engine] {
        if (const auto self = host.lock())
            self->outputAvailable(engine);
    });
    QObject::connect(process, &QProcess::bytesWritten, process, [host, engine] {
        if (const auto self = host.lock())
            self->writeProgressed(engine);
    });
    QObject::connect(process, &QProcess::finished, process, [host, engine](int status) {
        if (engine->process)
            engine->process->deleteLater();
        if (const auto self = host.lock())
            self->processEnded(engine, status);
    });
    process->start(QIODevice::ReadWrite);
    if (process->waitForStarted(-1))
        return std::nullopt;
    const QString reason = process->errorString();
    delete process;
    return reason;
}

// On "engine.write".
void SignEngine::outputAvailable(const std::shared_ptr<Engine>& engine)
{
    if (!engine->process)
        return;
    const QByteArray bytes = engine->process->readAllStandardOutput();
    {
        const std::lock_guard lock(lock_);
        if (engine_ != engine)
            return;  // a stopped engine's output is read only to keep its pipe flowing
    }
    for (const QByteArray& line : engine->lines.take(bytes)) {
        if (const std::optional<EngineMessage> message = EngineMessage::parse(line))
            handle(engine, *message);
    }
}

void SignEngine::handle(const std::shared_ptr<Engine>& engine, const EngineMessage& message)
{
    std::shared_ptr<RecognitionLink> link;
    {
        const std::lock_guard lock(lock_);
        if (engine_ != engine)
            return;
        if (message.kind == EngineMessage::Kind::ready && message.sandboxed)
            ready_ = true;
        link = link_;
    }
    switch (message.kind) {
    case EngineMessage::Kind::ready:
        if (!message.sandboxed) {
            // Reported through onExit once it has ended.
            if (engine->process)
                engine->process->terminate();
            return;
        }
        if (onReady)
            onReady();
        return;
    case EngineMessage::Kind::frame:
        if (link) {
            link->queue().async([link, record = message.record, flag = message.flag, time = message.time] {
                link->sendFrame(record, flag, time);
            });
        }
        if (engine->unanswered > 0 && --engine->unanswered == 0)
            sendWaitingEnd(engine);
        return;
    }
}

// On "engine.write", once the process has ended and its output has been read.
// Its link is heard no more: the next start makes its own.
void SignEngine::processEnded(const std::shared_ptr<Engine>& engine, int status)
{
    {
        const std::lock_guard passing(passing_);
        const std::lock_guard lock(lock_);
        engine->writing = false;
        if (engine_ != engine)
            return;  // stopped: its end was asked for
        engine_.reset();
        ready_ = false;
        endedLink_ = std::exchange(link_, nullptr);
    }
    if (onExit)
        onExit(status);
}

void SignEngine::stop(bool wait)
{
    std::shared_ptr<Engine> engine;
    std::shared_ptr<RecognitionLink> links[2];
    {
        const std::lock_guard passing(passing_);
        const std::lock_guard lock(lock_);
        ready_ = false;
        accepting_ = false;
        engine = std::exchange(engine_, nullptr);
        links[0] = std::exchange(link_, nullptr);
        links[1] = std::exchange(endedLink_, nullptr);
    }
    for (const std::shared_ptr<RecognitionLink>& link : links) {
        if (!link)
            continue;
        if (wait) {
            link->finish(timing_.finishWait);
        } else {
            link->send(QStringLiteral("end"));
            // The link's own queue holds it until then, whatever becomes of this host.
            link->queue().after(timing_.linkCloseDelay, [link] { link->close(); });
        }
    }
    if (engine) {
        // Behind a frame still being written; an engine that has stopped
        // reading never sees its input closed and is ended on time below.
        writeQueue_.async([engine] {
            if (engine->process)
                engine->process->closeWriteChannel();
        });
        writeQueue_.after(timing_.terminateDelay, [engine] {
            if (engine->process && engine->process->state() != QProcess::NotRunning)
                engine->process->terminate();
        });
    }
}

void SignEngine::submitFrame(const QImage& picture, const std::optional<QRectF>& box)
{
    const double now = clock_->now();
    std::shared_ptr<Engine> engine;
    {
        const std::lock_guard lock(lock_);
        if (!accepting_ || !ready_ || !engine_ || engine_->writing || !pacing_.admit(now))
            return;
        engine = engine_;
        engine->writing = true;
    }
    std::optional<QByteArray> record = encoder_.encode(picture, box, now);
    if (!record) {
        const std::lock_guard lock(lock_);
        engine->writing = false;
        return;
    }
    writeQueue_.async([host = weak_from_this(), engine, record = std::move(*record)] {
        if (const auto self = host.lock())
            self->writeFrame(engine, record);
    });
}

// On "engine.write". The write is buffered; `writing` clears once the whole
// record has gone into the pipe, so a slow engine lowers the frame rate
// instead of building a backlog.
void SignEngine::writeFrame(const std::shared_ptr<Engine>& engine, const QByteArray& record)
{
    if (!engine->process || engine->process->write(record) != record.size()) {
        const std::lock_guard lock(lock_);
        engine->writing = false;
        return;
    }
    ++engine->unanswered;
    writeProgressed(engine);
}

// On "engine.write".
void SignEngine::writeProgressed(const std::shared_ptr<Engine>& engine)
{
    if (engine->process && engine->process->bytesToWrite() > 0)
        return;
    const std::lock_guard lock(lock_);
    engine->writing = false;
}

void SignEngine::setAccepting(bool accepting)
{
    std::shared_ptr<RecognitionLink> link;
    {
        const std::lock_guard lock(lock_);
        accepting_ = accepting;
        pacing_.reset();
        link = link_;
    }
    if (link)
        link->setActive(accepting);
}

void SignEngine::withLink(const std::function<void(RecognitionLink&)>& action)
{
    std::shared_ptr<RecognitionLink> link;
    {
        const std::lock_guard lock(lock_);
        link = link_;
    }
    if (link)
        action(*link);
}

void SignEngine::pingNow()
{
    withLink([](RecognitionLink& link) { link.pingNow(); });
}

void SignEngine::clearText()
{
    withLink([](RecognitionLink& link) { link.clear(); });
}

void SignEngine::sendEnd()
{
    // Behind the frames on their way: the service must get the last frame's
    // movement record before it hears that the video has ended.
    writeQueue_.async([host = weak_from_this()] {
        if (const auto self = host.lock())
            self->endAfterAnswers();
    });
}

// On "engine.write".
void SignEngine::endAfterAnswers()
{
    std::shared_ptr<Engine> engine;
    {
        const std::lock_guard lock(lock_);
        engine = engine_;
    }
    if (!engine || engine->unanswered == 0) {
        withLink([](RecognitionLink& link) { link.send(QStringLiteral("end")); });
        return;
    }
    engine->endWaiting = true;
    // An engine that has stopped answering doesn't hold the end back for long.
    writeQueue_.after(timing_.answerWait, [host = weak_from_this(), engine] {
        if (const auto self = host.lock())
            self->sendWaitingEnd(engine);
    });
}

// On "engine.write": the end that waited for the engine's answers, once.
void SignEngine::sendWaitingEnd(const std::shared_ptr<Engine>& engine)
{
    if (!std::exchange(engine->endWaiting, false))
        return;
    std::shared_ptr<RecognitionLink> link;
    {
        const std::lock_guard lock(lock_);
        if (engine_ == engine)  // a stopped engine's link had its end from the stop
            link = link_;
    }
    if (link)
        link->send(QStringLiteral("end"));
}

bool SignEngine::isRunning() const
{
    const std::lock_guard lock(lock_);
    return engine_ != nullptr;
}

bool SignEngine::isReady() const
{
    const std::lock_guard lock(lock_);
    return ready_;
}
