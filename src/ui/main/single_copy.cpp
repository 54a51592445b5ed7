#include "ui/main/single_copy.h"

#include "ui/main/app_name.h"
#include "ui/main/copy_messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process and user at the other end of a local socket, as the kernel
// tells them: nothing a peer says about itself is trusted.
std::optional<ucred> peerOf(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials;
}

std::optional<QByteArray> readLine(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState
            || socket.bytesAvailable() > CopyMessages::maxLineLength)
            return std::nullopt;
        socket.waitForReadyRead(deadline.isForever() ? -1 : int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return socket.readLine(CopyMessages::maxLineLength + 1);
}

bool send(QLocalSocket& socket, const QByteArray& line)
{
    socket.write(line);
    return socket.waitForBytesWritten(2000);
}

// A start from a file manager shows nothing else: the user learns why the
// program didn't come up, and which files it didn't open.
SingleCopy::Failure failureNaming(const QString& message, const QStringList& files)
{
    const QString later = QStringLiteral("It may be busy: try again in a moment.");
    if (files.isEmpty())
        return {message, later};
    QStringList names;
    for (const QString& file : files)
        names << QStringLiteral("“") + QFileInfo(file).fileName() + QStringLiteral("”");
    return {message, names.join(QStringLiteral(", ")) + QStringLiteral(" couldn't be passed on to it. ") + later};
}

}  // namespace

SingleCopyTiming SingleCopyTiming::standard()
{
    SingleCopyTiming timing;
    bool number = false;
    const int wait = qEnvironmentVariableIntValue("KELVO_COPY_WAIT_MS", &number);
    if (number && wait > 0)
        timing.wait = std::chrono::milliseconds(wait);
    return timing;
}

QString SingleCopy::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

qint64 SingleCopy::executableDate()
{
    struct stat status {};
    if (stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &status) != 0)
        return 0;
    return qint64(status.st_ctim.tv_sec) * 1000 + status.st_ctim.tv_nsec / 1'000'000;
}

SingleCopy::SingleCopy(const QString& folder, const qint64 launched, const Timing timing)
    : socketPath_(QDir(folder).filePath(QStringLiteral("kelvo.socket")))
    , launched_(launched)
    , timing_(timing)
    , lock_(QDir(folder).filePath(QStringLiteral("kelvo.lock")))
{
    // A lock is stale only when its process is gone, never for its age.
    lock_.setStaleLockTime(0);
}

SingleCopy::~SingleCopy()
{
    release();
}

void SingleCopy::release()
{
    if (server_)
        server_->close();
    lock_.unlock();
}

bool SingleCopy::claim(const qint64 executableDate, const QStringList& files)
{
    if (lock_.tryLock(0))
        return listen();

    const QDeadlineTimer answerBy(timing_.wait);
    QLocalSocket running;
    while (running.state() != QLocalSocket::ConnectedState) {
        running.connectToServer(socketPath_);
        if (running.waitForConnected(int(timing_.slice.count())))
            break;
        // The running copy may have just ended.
        if (lock_.tryLock(0))
            return listen();
        // The running copy holds the lock but can't be reached (it could not
        // listen): it is not stuck, and may hold unsaved work, so it stays
        // and this copy starts alone.
        if (answerBy.hasExpired()) {
            std::fprintf(stderr, "kelvo: the running copy can't be reached; starting beside it.\n");
            return true;
        }
        QThread::msleep(timing_.slice.count());
    }
    const std::optional<ucred> peer = peerOf(running);
    if (!peer || peer->uid != getuid())
        return false;

    send(running, CopyMessages::hello(executableDate));
    const std::optional<QByteArray> hello = readLine(running, answerBy);
    const std::optional<qint64> launched = hello ? CopyMessages::readLaunched(*hello) : std::nullopt;
    if (!launched) {
        std::fprintf(stderr,
                     "kelvo: the running copy (process %lld) isn't answering; it may be busy. "
                     "Not starting another copy.\n",
                     static_cast<long long>(peer->pid));
        failure_ = failureNaming(appName() + QStringLiteral(" is already open, but it isn't answering."), files);
        return false;
    }
    if (executableDate > *launched)
        return makeWay(running, peer->pid, executableDate, files);

    send(running, CopyMessages::activate(files));
    readLine(running, QDeadlineTimer(timing_.wait));
    return false;
}

// The running copy of an older executable is asked to quit. Its user may be
// answering its quit question: this copy waits for the outcome as long as
// that takes, then starts in its place, or hands its files over when the
// user kept it or another new copy took its place first.
bool SingleCopy::makeWay(QLocalSocket& running, const qint64 pid, const qint64 executableDate, const QStringList& files)
{
    send(running, CopyMessages::quit());
    const std::optional<QByteArray> reply = readLine(running, QDeadlineTimer(QDeadlineTimer::Forever));
    const std::optional<bool> quitting = reply ? CopyMessages::readQuitting(*reply) : std::nullopt;
    if (quitting == false) {
        send(running, CopyMessages::activate(files));
        readLine(running, QDeadlineTimer(timing_.wait));
        return false;
    }
    // Quitting, or gone without a word: the lock is free once it has ended.
    switch (waitForLock(pid, quitting.has_value() ? std::nullopt : std::optional(timing_.wait))) {
    case Wait::locked:
        return listen();
    case Wait::taken:
        return claim(executableDate, files);
    case Wait::held:
        break;
    }
    std::fprintf(stderr, "kelvo: the running copy didn't quit; not starting another copy.\n");
    failure_ = failureNaming(QStringLiteral("The open ") + appName()
                                 + QStringLiteral(" didn't quit when asked, so this one can't start."),
                             files);
    return false;
}

SingleCopy::Wait SingleCopy::waitForLock(const qint64 holder, const std::optional<std::chrono::milliseconds> limit)
{
    const QDeadlineTimer deadline = limit ? QDeadlineTimer(*limit) : QDeadlineTimer(QDeadlineTimer::Forever);
    for (;;) {
        if (lock_.tryLock(0))
            return Wait::locked;
        qint64 pid = 0;
        if (lock_.getLockInfo(&pid, nullptr, nullptr) && pid != holder)
            return Wait::taken;
        if (deadline.hasExpired())
            return Wait::held;
        QThread::msleep(timing_.slice.count());
    }
}

bool SingleCopy::listen()
{
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        // Without the socket this copy still runs; later copies start alone.
        std::fprintf(stderr, "kelvo: can't listen for other copies: %s\n", qPrintable(server_->errorString()));
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleCopy::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const std::optional<ucred> peer = peerOf(*socket);
    if (!peer || peer->uid != getuid()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine(CopyMessages::maxLineLength + 1);
            // A longer line comes in pieces: its tail must never pass for a command.
            if (!line.endsWith('\n')) {
                socket->abort();
                return;
            }
            answer(socket, line);
        }
        if (socket->bytesAvailable() > CopyMessages::maxLineLength)
            socket->abort();
    });
}

void SingleCopy::answer(QLocalSocket* socket, const QByteArray& line)
{
    const std::optional<CopyMessages::Command> command = CopyMessages::readCommand(line);
    if (!command)
        return;
    switch (command->kind) {
    case CopyMessages::Command::Kind::hello:
        socket->write(CopyMessages::launchedReply(launched_));
        break;
    case CopyMessages::Command::Kind::quit: {
        const QPointer<QLocalSocket> peer(socket);
        const auto reply = [peer](const bool quitting) {
            if (!peer)
                return;
            peer->write(CopyMessages::quittingReply(quitting));
            peer->flush();
        };
        if (onQuit)
            onQuit(reply);
        else
            reply(true);
        return;
    }
    case CopyMessages::Command::Kind::activate:
        socket->write(CopyMessages::activatedReply());
        QTimer::singleShot(0, this, [this, paths = command->paths] {
            if (onActivate)
                onActivate(paths);
        });
        break;
    }
    socket->flush();
}
