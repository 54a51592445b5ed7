/*
 * Runs a loopback HTTP and WebSocket server on one QTcpServer, driven by socket signals. Each
 * connection goes from accept() to readRequest(), which waits for one whole request, then to
 * dispatch(), which tries the interceptor, the WebSocket endpoint, the stream routes and the plain
 * routes in that order. upgrade() turns a socket into a RecognitionSession kept in sessions_; the
 * send methods go through that list, so they do nothing while it is empty. Sessions call back
 * through record() and scriptEvent(), which fill the event log and use up the script.
 */
#include "service/stand_in_service.h"

#include "service/recognition_session.h"
#include "service/websocket_frames.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr qsizetype maxHeadSize = 64 * 1024;
constexpr qsizetype maxBodySize = 1024 * 1024;

const QString apiPrefix = QStringLiteral("/api/app/");
const QString socketEndpoint = QStringLiteral("ws");

// disconnectFromHost() lets the written bytes go out before it closes; the disconnected signal
// then deletes the socket through the connection made in accept().
void respond(QTcpSocket* socket, const HttpResponse& response)
{
    socket->write(response.bytes());
    socket->disconnectFromHost();
}

HttpResponse failure(int status, const QString& message)
{
    return HttpResponse::json(status, {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}});
}

}  // namespace

StandInService::StandInService(QObject* parent)
    : QObject(parent), server_(new QTcpServer(this))
{
    clock_.start();
    connect(server_, &QTcpServer::newConnection, this, &StandInService::accept);
}

StandInService::~StandInService()
{
    // Sessions and sockets report to this object: they go while it is whole.
    for (RecognitionSession* session : std::exchange(sessions_, {})) {
        // Cut first, so that a session ending during its deletion can't run the finished handler
        // from upgrade(), which would call deleteLater() on it.
        session->disconnect(this);
        delete session;
    }
    delete server_;
}

bool StandInService::listen(quint16 port)
{
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 StandInService::port() const
{
    return server_->serverPort();
}

QUrl StandInService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port()));
}

QUrl StandInService::socketUrl() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2%3").arg(port()).arg(apiPrefix, socketEndpoint));
}

// A token sits in at most one of the two sets, as each of these methods takes it out of the other;
// the last call decides.
void StandInService::acceptToken(const QString& token)
{
    forbiddenTokens_.remove(token);
    acceptedTokens_.insert(token);
}

void StandInService::forbidToken(const QString& token)
{
    acceptedTokens_.remove(token);
    forbiddenTokens_.insert(token);
}

// The key must be built just as dispatch() builds it: "GET" and "account" become "GET account". A
// second handler for the same key replaces the first.
void StandInService::route(const QByteArray& method, const QString& endpoint, HttpHandler handler)
{
    routes_.insert(method + ' ' + endpoint.toUtf8(), std::move(handler));
}

void StandInService::routeStream(const QByteArray& method, const QString& endpoint, HttpStreamHandler handler)
{
    streamRoutes_.insert(method + ' ' + endpoint.toUtf8(), std::move(handler));
}

void StandInService::intercept(HttpInterceptor interceptor)
{
    interceptor_ = std::move(interceptor);
}

void StandInService::setRecogniserFactory(RecogniserFactory factory)
{
    recogniserFactory_ = std::move(factory);
}

void StandInService::setScript(QList<ScriptStep> steps)
{
    script_ = std::move(steps);
}

void StandInService::refuseHandshakes(int status)
{
    refuseStatus_ = status;
}

void StandInService::stallHandshakes(bool stall)
{
    stallHandshakes_ = stall;
}

void StandInService::setAnswersPings(bool answer)
{
    answersPings_ = answer;
}

void StandInService::dropConnections()
{
    // Runs over a copy, since a session that finishes inside drop() is taken out of sessions_ by
    // the handler set in upgrade().
    for (RecognitionSession* session : QList(sessions_))
        session->drop();
}

void StandInService::sendPong(const QByteArray& payload)
{
    for (RecognitionSession* session : sessions_)
        session->sendPong(payload);
}

void StandInService::sendText(const QString& done, const QString& current)
{
    sendJson({{QStringLiteral("type"), QStringLiteral("text")},
              {QStringLiteral("done"), done},
              {QStringLiteral("current"), current}});
}

void StandInService::sendSigning(bool signing)
{
    sendJson({{QStringLiteral("type"), QStringLiteral("signing")}, {QStringLiteral("value"), signing}});
}

void StandInService::sendConnection(bool ok)
{
    sendJson({{QStringLiteral("type"), QStringLiteral("connection")}, {QStringLiteral("ok"), ok}});
}

void StandInService::sendDenied(const QString& reason, const QString& message)
{
    sendJson({{QStringLiteral("type"), QStringLiteral("denied")},
              {QStringLiteral("reason"), reason},
              {QStringLiteral("message"), message}});
}

void StandInService::sendJson(const QJsonObject& message)
{
    for (RecognitionSession* session : sessions_)
        session->sendJson(message);
}

void StandInService::sendRawText(const QByteArray& text)
{
    for (RecognitionSession* session : sessions_)
        session->sendText(text);
}

void StandInService::sendBinary(const QByteArray& bytes)
{
    for (RecognitionSession* session : sessions_)
        session->sendBinary(bytes);
}

QList<ServiceEvent> StandInService::events(ServiceEvent::Kind kind) const
{
    QList<ServiceEvent> matching;
    for (const ServiceEvent& event : events_) {
        if (event.kind == kind)
            matching.append(event);
    }
    return matching;
}

// Overwrites whatever time the caller set with the milliseconds since this object was made.
void StandInService::record(ServiceEvent event)
{
    event.at = std::chrono::milliseconds(clock_.elapsed());
    events_.append(event);
    emit logged(events_.last());
}

// Only the first step is looked at, so steps can't overtake each other: with "hello" then "stop"
// in the script, a "stop" before any "hello" sends nothing. A first step for connection 2 stays,
// and holds up those behind it, when connection 1 raises its event.
void StandInService::scriptEvent(RecognitionSession& session, const QString& on)
{
    if (script_.isEmpty() || script_.first().on != on)
        return;
    // takeFirst() removes the step before sendJson() runs, so an event raised while sending meets
    // the next step.
    if (const int connection = script_.first().connection; connection == 0 || connection == session.number())
        session.sendJson(script_.takeFirst().send);
}

void StandInService::accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

// Reads until the head and its body are complete, then hands the request on;
// from then on the socket belongs to whoever answers it.
void StandInService::readRequest(QTcpSocket* socket)
{
    // For refusals made before the whole request is read: readyRead is cut first, so bytes still
    // arriving don't set off a second answer.
    const auto answer = [this, socket](const HttpResponse& response) {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        respond(socket, response);
    };
    // peek() leaves the bytes in the socket, so each readyRead parses again from the start until
    // everything is there.
    const QByteArray buffered = socket->peek(maxHeadSize + maxBodySize + 1);
    const std::optional<qsizetype> headSize = httpHeadSize(buffered);
    if (!headSize) {
        if (buffered.size() > maxHeadSize)
            answer(failure(400, QStringLiteral("The request is too large.")));
        return;
    }
    std::optional<HttpRequest> request = parseHttpHead(QByteArrayView(buffered).first(*headSize));
    if (!request) {
        answer(failure(400, QStringLiteral("The request is malformed.")));
        return;
    }
    const qsizetype bodySize = request->contentLength();
    // Judged by the announced length, so a body of 1,048,577 bytes is refused without waiting for
    // it.
    if (bodySize > maxBodySize) {
        answer(failure(413, QStringLiteral("The request is too large.")));
        return;
    }
    if (buffered.size() < *headSize + bodySize)
        return;
    // Past this point no more reads happen here. Only the head and the announced body are taken
    // out; bytes after them stay in the socket for its next owner.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->skip(*headSize);
    request->body = socket->read(bodySize);
    dispatch(socket, *request);
}

void StandInService::dispatch(QTcpSocket* socket, const HttpRequest& request)
{
    record({.kind = ServiceEvent::Kind::request, .data = request.method + ' ' + request.path.toUtf8()});
    // The interceptor may keep reply and call it after the client has gone and the socket is
    // deleted; the guarded pointer is then null and the call does nothing.
    const QPointer<QTcpSocket> answering(socket);
    const auto reply = [answering](std::optional<HttpResponse> response) {
        if (!answering)
            return;
        if (response)
            respond(answering, *response);
        else
            answering->disconnectFromHost();
    };
    if (interceptor_ && interceptor_(request, reply))
        return;
    if (!request.path.startsWith(apiPrefix)) {
        respond(socket, failure(404, QStringLiteral("There is nothing here.")));
        return;
    }
    const QString endpoint = request.path.mid(apiPrefix.size());
    if (endpoint == socketEndpoint && request.method == "GET") {
        upgrade(socket, request);
        return;
    }
    if (const auto streamer = streamRoutes_.constFind(request.method + ' ' + endpoint.toUtf8());
        streamer != streamRoutes_.cend()) {
        (*streamer)(request, socket);
        return;
    }
    const auto handler = routes_.constFind(request.method + ' ' + endpoint.toUtf8());
    if (handler == routes_.cend()) {
        respond(socket, failure(404, QStringLiteral("There is nothing here.")));
        return;
    }
    respond(socket, (*handler)(request));
}

void StandInService::upgrade(QTcpSocket* socket, const HttpRequest& request)
{
    // Counts attempts, stalled and refused ones too: when the first is refused, the next session
    // has number 2, which a ScriptStep must name.
    const int number = ++connections_;
    // The socket stays open with no reader and no log entry of the handshake; ending the stall
    // later doesn't answer it.
    if (stallHandshakes_)
        return;
    const QByteArray key = request.header("sec-websocket-key");
    if (request.header("upgrade").compare("websocket", Qt::CaseInsensitive) != 0 || key.isEmpty()
        || request.header("sec-websocket-version") != "13") {
        record({.kind = ServiceEvent::Kind::refused, .connection = number, .data = {}, .code = 400});
        respond(socket, failure(400, QStringLiteral("A WebSocket handshake is expected here.")));
        return;
    }
    if (const int status = refusal(request)) {
        record({.kind = ServiceEvent::Kind::refused, .connection = number, .data = {}, .code = status});
        respond(socket, failure(status, QStringLiteral("Please sign in again.")));
        return;
    }
    // Written before the session exists, so no frame of the session can precede it.
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: " + webSocketAccept(key) + "\r\n\r\n");
    record({.kind = ServiceEvent::Kind::handshake, .connection = number,
            .data = request.header("sec-websocket-protocol")});
    auto* session = new RecognitionSession(*this, socket, number,
                                           recogniserFactory_ ? recogniserFactory_() : nullptr);
    session->setParent(this);
    sessions_.append(session);
    connect(session, &RecognitionSession::finished, this, [this, session] {
        sessions_.removeOne(session);
        session->deleteLater();
    });
}

// Returns 0 to accept, or the HTTP status to refuse with. A status set by refuseHandshakes() comes
// before any token check. The scheme must match "Bearer " exactly, and its 7 characters are cut
// off to get the token.
int StandInService::refusal(const HttpRequest& request) const
{
    if (refuseStatus_ != 0)
        return refuseStatus_;
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return 401;
    const QString token = QString::fromUtf8(authorization.mid(7));
    if (acceptedTokens_.contains(token))
        return 0;
    return forbiddenTokens_.contains(token) ? 403 : 401;
}
