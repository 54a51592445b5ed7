#pragma once

#include "service/http_request.h"
#include "service/recogniser.h"
#include "service/service_event.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class RecognitionSession;

// A reply the scripted mode sends when an event occurs: `on` is "hello",
// a command word ("start", "stop", "end", "clear") or "movement". The reply
// goes to the connection the event came from: any one, or only the one of
// that number.
struct ScriptStep {
    QString on;
    QJsonObject send;
    int connection = 0;  // 0: any
};

// The stand-in recognition and account service, on the loopback interface
// only. It speaks the service's WebSocket protocol at api/app/ws; HTTP
// handlers slot in by method and path. Tests run it in-process and read its
// event log; `kelvo-service` runs it on its own.
class StandInService : public QObject {
    Q_OBJECT
public:
    explicit StandInService(QObject* parent = nullptr);
    ~StandInService() override;

    // Port 0 picks a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QUrl baseUrl() const;    // http://127.0.0.1:<port>/
    QUrl socketUrl() const;  // ws://127.0.0.1:<port>/api/app/ws

    // Tokens: an accepted one opens the WebSocket; a forbidden one is known
    // but refused with 403; any other, or none, is refused with 401.
    void acceptToken(const QString& token);
    void forbidToken(const QString& token);

    // An HTTP endpoint below api/app/, such as ("GET", "account").
    using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
    void route(const QByteArray& method, const QString& endpoint, HttpHandler handler);
    // An endpoint that writes its answer to the socket itself, over time if
    // it likes (a long or a broken body), and then closes it.
    using HttpStreamHandler = std::function<void(const HttpRequest&, QTcpSocket*)>;
    void routeStream(const QByteArray& method, const QString& endpoint, HttpStreamHandler handler);

    // Sees every HTTP request before the routes. It returns true when it
    // takes the request; it then answers through the reply function, at once
    // or later, and nothing closes the connection without a reply.
    using HttpReply = std::function<void(std::optional<HttpResponse>)>;
    using HttpInterceptor = std::function<bool(const HttpRequest&, const HttpReply&)>;
    void intercept(HttpInterceptor interceptor);

    using RecogniserFactory = std::function<std::unique_ptr<Recogniser>()>;
    void setRecogniserFactory(RecogniserFactory factory);

    // Replies sent, in order, each on the first matching event after the one before.
    void setScript(QList<ScriptStep> steps);

    // Fault injection.
    void refuseHandshakes(int status);  // 0 accepts again
    void stallHandshakes(bool stall);   // takes connections but never answers
    void setAnswersPings(bool answer);
    void dropConnections();
    void sendPong(const QByteArray& payload);  // unasked, as a late or stale answer

    // Messages to every open connection.
    void sendText(const QString& done, const QString& current);
    void sendSigning(bool signing);
    void sendConnection(bool ok);
    void sendDenied(const QString& reason, const QString& message);
    void sendJson(const QJsonObject& message);
    void sendRawText(const QByteArray& text);
    void sendBinary(const QByteArray& bytes);

    QList<ServiceEvent> events() const { return events_; }
    QList<ServiceEvent> events(ServiceEvent::Kind kind) const;
    int openSessions() const { return int(sessions_.size()); }

    // Called by the sessions.
    void record(ServiceEvent event);
    bool answersPings() const { return answersPings_; }
    void scriptEvent(RecognitionSession& session, const QString& on);

signals:
    void logged(const ServiceEvent& event);

private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void dispatch(QTcpSocket* socket, const HttpRequest& request);
    void upgrade(QTcpSocket* socket, const HttpRequest& request);
    int refusal(const HttpRequest& request) const;

    QTcpServer* server_;
    QElapsedTimer clock_;
    QSet<QString> acceptedTokens_;
    QSet<QString> forbiddenTokens_;
    QHash<QByteArray, HttpHandler> routes_;  // "METHOD endpoint"
    QHash<QByteArray, HttpStreamHandler> streamRoutes_;
    HttpInterceptor interceptor_;
    RecogniserFactory recogniserFactory_;
    QList<ScriptStep> script_;
    int refuseStatus_ = 0;
    bool stallHandshakes_ = false;
    bool answersPings_ = true;
    int connections_ = 0;
    QList<RecognitionSession*> sessions_;
    QList<ServiceEvent> events_;
};
