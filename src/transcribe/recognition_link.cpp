/*
 * Keeps a WebSocket to the recognition service alive and turns its messages into callbacks. Public
 * calls post steps to one queue, whose thread owns the sockets, the timer and the text, so the
 * steps need no lock. connect() opens a socket under a new serial, didOpen() greets the service,
 * and ended() or a missed pong leads through connectionDropped() to a delayed connect(). Text from
 * earlier connections is carried over, so a reconnection loses nothing already shown. Once
 * stopped_ is set, no further connection is made.
 */
#include "transcribe/recognition_link.h"

#include "platform/service_config.h"
#include "platform/system_info.h"
#include "platform/white_space.h"
#include "transcribe/movement_message.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTimer>
#include <QWebSocket>

#include <thread>

namespace {

constexpr quint64 maxIncomingMessageSize = 0x100000;

const QString appIdentifier = QStringLiteral("kelvo");

// Qt 6.4 keeps the HTTP status of a refused handshake only in the socket's
// error text ("... Unhandled http status code: 401 (Unauthorized).").
bool refusesToken(const QString& errorText)
{
    // Matches 401 and 403 only; the word boundary keeps a longer number such as 4010 out.
    static const QRegularExpression status(QStringLiteral("status code: (40[13])\\b"));
    return status.match(errorText).hasMatch();
}

// The word goes in unescaped, so it must contain no quotes or backslashes.
QString commandText(const QString& word)
{
    return QStringLiteral("{\"cmd\": \"") + word + QStringLiteral("\"}");
}

}  // namespace

// Queued steps call shared_from_this(), so the link must be owned by a shared pointer before any
// other method is used.
std::shared_ptr<RecognitionLink> RecognitionLink::create(QUrl url, QString token, bool showOffensive,
                                                         QString version, RecognitionLinkTiming timing)
{
    return std::shared_ptr<RecognitionLink>(
        new RecognitionLink(std::move(url), std::move(token), showOffensive, std::move(version), timing));
}

RecognitionLink::RecognitionLink(QUrl url, QString token, bool showOffensive, QString version,
                                 RecognitionLinkTiming timing)
    : url_(std::move(url)),
      token_(std::move(token)),
      showOffensive_(showOffensive),
      version_(std::move(version)),
      timing_(timing),
      retryDelay_(timing.firstRetry),
      queue_(QStringLiteral("recognition.link"))
{
}

RecognitionLink::~RecognitionLink()
{
    // The sockets and the timer belong to the queue's thread.
    queue_.sync([this] { teardown(); });
}

// The step holds a strong reference, so the link can't be destroyed before it has run.
void RecognitionLink::queued(void (RecognitionLink::*step)())
{
    queue_.async([self = shared_from_this(), step] { (self.get()->*step)(); });
}

void RecognitionLink::start()
{
    queued(&RecognitionLink::connect);
}

void RecognitionLink::close()
{
    queued(&RecognitionLink::teardown);
}

// Blocks the caller until the queue has worked through "end" and the close, or until the wait is
// over. On the queue's own thread it would hold up the very steps it waits for.
void RecognitionLink::finish(std::chrono::milliseconds wait)
{
    Q_ASSERT(!queue_.isCurrent());
    send(QStringLiteral("end"));
    close();
    // Shared with the queued step, which may release it after this wait has already given up.
    const auto marker = std::make_shared<QSemaphore>();
    queue_.async([marker] { marker->release(); });
    marker->tryAcquire(1, int(wait.count()));
    // The close step only begins the closing handshake; this pause comes on top of the wait and
    // gives it time to go out.
    std::this_thread::sleep_for(timing_.finishSettle);
}

void RecognitionLink::send(const QString& word)
{
    queue_.async([self = shared_from_this(), word] { self->sendCommand(word); });
}

void RecognitionLink::setActive(bool active)
{
    queue_.async([self = shared_from_this(), active] { self->changeActive(active); });
}

void RecognitionLink::pingNow()
{
    queued(&RecognitionLink::ping);
}

// Empties the text at once, even without a connection, and then tells the service if one is open.
void RecognitionLink::clear()
{
    queued(&RecognitionLink::resetText);
    send(QStringLiteral("clear"));
}

// Frames that come while the connection is down are dropped, not saved for later.
void RecognitionLink::sendFrame(const QByteArray& record, quint8 flag, double time)
{
    Q_ASSERT(queue_.isCurrent());
    if (open_ && task_)
        task_->sendBinaryMessage(movementMessage(record, flag, time));
}

void RecognitionLink::connect()
{
    // A retry planned before a teardown still fires and must end here.
    if (stopped_)
        return;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, queue_.context());
    socket->setMaxAllowedIncomingMessageSize(maxIncomingMessageSize);
    task_ = socket;
    // Each attempt gets its own number, so late signals and timeouts of an earlier socket can be
    // told from those of the current one.
    const quint64 serial = ++taskSerial_;
    watch(socket, serial);
    if (!isAcceptableSocketUrl(url_)) {
        // The token must not travel unencrypted beyond this computer.
        if (serial == 1)
            qWarning("The recognition service address is refused: it must use wss.");
        // Takes the same way as a failed connection, so the retries go on with growing delays,
        // while the warning appears just for the first attempt. Queued so that ended() runs after
        // connect() has returned.
        queue_.async([link = weak_from_this(), serial] {
            if (const auto self = link.lock())
                self->ended(serial);
        });
        return;
    }
    QNetworkRequest request(url_);
    request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    socket->open(request);
}

// The socket's signals arrive on the queue's thread; each is handled in a
// step of its own, after whatever step emitted it. A failing socket reports
// one or two errors and a disconnection: the first of them ends the
// connection and the others find it no longer current.
void RecognitionLink::watch(QWebSocket* socket, quint64 serial)
{
    // Weak, so that a socket's connections don't keep the link alive; `this` is used only after
    // the lock has succeeded.
    const std::weak_ptr<RecognitionLink> link = weak_from_this();
    const auto hop = [this, link, serial](void (RecognitionLink::*step)(quint64)) {
        return [this, link, serial, step] {
            if (const auto self = link.lock())
                queue_.async([self, serial, step] { (self.get()->*step)(serial); });
        };
    };
    QObject::connect(socket, &QWebSocket::connected, socket, hop(&RecognitionLink::didOpen));
    QObject::connect(socket, &QWebSocket::disconnected, socket, hop(&RecognitionLink::ended));
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                     hop(&RecognitionLink::ended));
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [link, serial](const QString& text) {
        if (const auto self = link.lock(); self && self->isCurrent(serial))
            self->handleText(text);
    });
    QObject::connect(socket, &QWebSocket::pong, socket, [link, serial](quint64, const QByteArray& payload) {
        if (const auto self = link.lock())
            self->pongReceived(serial, payload);
    });
    // Qt sets no limit on the handshake.
    auto* handshakeTimer = new QTimer(socket);
    handshakeTimer->setSingleShot(true);
    handshakeTimer->setTimerType(Qt::PreciseTimer);
    // The abort may report a disconnection as well; whichever step comes second finds the
    // connection no longer current.
    QObject::connect(handshakeTimer, &QTimer::timeout, socket, [socket, hop = hop(&RecognitionLink::ended)] {
        socket->abort();
        hop();
    });
    QObject::connect(socket, &QWebSocket::connected, handshakeTimer, &QTimer::stop);
    handshakeTimer->start(timing_.handshakeTimeout);
}

void RecognitionLink::didOpen(quint64 serial)
{
    if (!isCurrent(serial))
        return;
    open_ = true;
    // Only a completed handshake sets the delay back, so a service that keeps refusing is asked
    // less and less often.
    retryDelay_ = timing_.firstRetry;
    // The new connection's texts start afresh, so all that was shown before moves into the carried
    // part, the unsettled piece included. Clearing the other two keeps publishText() from showing
    // it twice.
    carry_ = joinedNonEmpty({carry_, done_, current_});
    done_.clear();
    current_.clear();

    const QJsonObject hello{
        {QStringLiteral("cmd"), QStringLiteral("hello")},
        {QStringLiteral("show_offensive"), showOffensive_},
        {QStringLiteral("version"), version_},
        {QStringLiteral("app"), appIdentifier},
        {QStringLiteral("os"), systemVersion()},
        {QStringLiteral("model"), hardwareModel()},
    };
    task_->sendTextMessage(QString::fromUtf8(QJsonDocument(hello).toJson(QJsonDocument::Compact)));
    // changeActive() sends nothing while the connection is down, so a wish to be active is passed
    // on here, after the greeting.
    if (active_)
        task_->sendTextMessage(commandText(QStringLiteral("start")));
    call(onConnection, true);
    // Opening counts as a ping, so the first real one waits for the full age.
    lastPing_ = Clock::now();
    startPingTimer();
}

// A closed connection, a failed one and a handshake that timed out all end here.
void RecognitionLink::ended(quint64 serial)
{
    if (!isCurrent(serial))
        return;
    // Kept aside because connectionDropped() clears task_ before the socket is closed.
    QWebSocket* const socket = task_;
    // A refused token would be refused again, so this stops for good instead of planning a retry.
    // The error text is consulted only for a connection that never opened.
    if (!open_ && refusesToken(socket->errorString())) {
        stopped_ = true;
        task_ = nullptr;
        socket->abort();
        socket->deleteLater();
        call(onDenied, QStringLiteral("signed_out"), QStringLiteral("Please sign in again."));
        return;
    }
    connectionDropped();
    cancel(socket, QWebSocketProtocol::CloseCodeNormal);
}

// Text that isn't a JSON object with a string "type" is ignored, as are unknown types. Missing
// strings read as empty and missing flags as false.
void RecognitionLink::handleText(const QString& text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue type = message.value(u"type");
    if (!type.isString())
        return;
    const auto text_ = [&message](QStringView key) { return message.value(key).toString(); };
    const QString kind = type.toString();
    if (kind == u"text") {
        // Each message replaces both parts; nothing is appended to the previous ones.
        done_ = text_(u"done");
        current_ = text_(u"current");
        publishText();
    } else if (kind == u"signing") {
        call(onSigning, message.value(u"value").toBool(false));
    } else if (kind == u"connection") {
        call(onConnection, message.value(u"ok").toBool(false));
    } else if (kind == u"denied") {
        // The socket stays as it is; the flag makes connectionDropped() skip the retry when it
        // ends.
        stopped_ = true;
        call(onDenied, text_(u"reason"), text_(u"message"));
    }
}

// With A carried, B done and C current, the settled text joins A and B, and the full text adds C.
void RecognitionLink::publishText()
{
    const QString settled = joinedNonEmpty({carry_, done_});
    call(onText, joinedNonEmpty({settled, current_}), settled);
}

void RecognitionLink::resetText()
{
    carry_.clear();
    done_.clear();
    current_.clear();
    publishText();
}

void RecognitionLink::changeActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (!open_ || !task_)
        return;
    task_->sendTextMessage(commandText(active ? QStringLiteral("start") : QStringLiteral("stop")));
    // Checks the connection right away, so a dead one is noticed after the pong timeout and not
    // only at some later tick.
    if (active)
        ping();
}

void RecognitionLink::sendCommand(const QString& word)
{
    if (open_ && task_)
        task_->sendTextMessage(commandText(word));
}

void RecognitionLink::startPingTimer()
{
    // Removes any earlier timer, so that two never tick side by side.
    stopPingTimer();
    pingTimer_ = new QTimer(queue_.context());
    pingTimer_->setTimerType(Qt::PreciseTimer);
    pingTimer_->setInterval(timing_.keepAliveTick);
    const std::weak_ptr<RecognitionLink> link = weak_from_this();
    QObject::connect(pingTimer_, &QTimer::timeout, pingTimer_, [link] {
        if (const auto self = link.lock())
            self->pingTick();
    });
    pingTimer_->start();
}

void RecognitionLink::stopPingTimer()
{
    delete pingTimer_;
    pingTimer_ = nullptr;
}

void RecognitionLink::pingTick()
{
    // The timer's tick stays the same and only the age limit changes with activity, so switching
    // needs no restart. Pings fall on ticks: with a 5-second tick and a 12-second limit, one goes
    // out about every 15 seconds.
    const auto threshold = active_ ? timing_.activePingAge : timing_.idlePingAge;
    if (!lastPing_ || Clock::now() - *lastPing_ >= threshold)
        ping();
}

void RecognitionLink::ping()
{
    // At most one ping is unanswered at a time; pongReceived() or pingTimedOut() allows the next.
    if (!open_ || pinging_ || !task_)
        return;
    pinging_ = true;
    const qint64 id = ++pingId_;
    lastPing_ = Clock::now();
    // The pong echoes the payload, which ties it to this ping.
    task_->ping(QByteArray::number(id));
    const std::weak_ptr<RecognitionLink> link = weak_from_this();
    queue_.after(timing_.pongTimeout, [link, serial = taskSerial_, id] {
        if (const auto self = link.lock())
            self->pingTimedOut(serial, id);
    });
}

void RecognitionLink::pongReceived(quint64 serial, const QByteArray& payload)
{
    bool isNumber = false;
    const qint64 id = payload.toLongLong(&isNumber);
    if (isCurrent(serial) && pinging_ && isNumber && id == pingId_)
        pinging_ = false;
}

// Timeouts aren't cancelled when a pong arrives, so each checks that its own ping is still the
// open one. If ping 7 was answered and ping 8 is waiting, the timeout of 7 does nothing.
void RecognitionLink::pingTimedOut(quint64 serial, qint64 id)
{
    if (!isCurrent(serial) || !pinging_ || id != pingId_)
        return;
    pinging_ = false;
    QWebSocket* const socket = task_;
    connectionDropped();
    cancel(socket, QWebSocketProtocol::CloseCodeGoingAway);
}

// Resets the connection's state before any callback runs. Signing is reported as over because no
// further message from this connection will say so.
void RecognitionLink::connectionDropped()
{
    open_ = false;
    task_ = nullptr;
    pinging_ = false;
    stopPingTimer();
    call(onSigning, false);
    if (stopped_)
        return;
    call(onConnection, false);
    const auto delay = retryDelay_;
    // Doubles up to the limit: starting at 1 second with a limit of 10, the waits are 1, 2, 4, 8,
    // then 10.
    retryDelay_ = std::min(2 * delay, timing_.longestRetry);
    call(timing_.onRetryWait, delay);
    queue_.after(delay, [self = shared_from_this()] { self->connect(); });
}

// Closes a connection that is no longer current; once its closing handshake
// is over, or has taken too long, the socket goes.
void RecognitionLink::cancel(QWebSocket* socket, int closeCode)
{
    // Without an established connection there is no closing handshake to wait for.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // Tied to the socket, so it never fires once the socket is deleted. It covers a peer that has
    // gone silent and won't answer the close.
    QTimer::singleShot(timing_.closingGrace, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close(QWebSocketProtocol::CloseCode(closeCode));
    // Writes out what it can of the buffered data now, without waiting for the event loop.
    socket->flush();
}

// Final: connect() refuses from here on, so a later start() has no effect. It makes no callbacks
// and may run twice, as it does when close() is followed by the destructor.
void RecognitionLink::teardown()
{
    stopped_ = true;
    stopPingTimer();
    if (task_)
        cancel(task_, QWebSocketProtocol::CloseCodeNormal);
    task_ = nullptr;
    open_ = false;
}
