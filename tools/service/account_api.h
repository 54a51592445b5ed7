#pragma once

#include "service/account_store.h"
#include "service/http_request.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QQueue>

#include <chrono>
#include <functional>

class StandInService;

// A reply a test puts in the place of the service's own answer.
struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers{};
    std::chrono::milliseconds delay{0};
    bool close = false;  // close the connection without a reply, after the delay
    int times = 1;       // how many requests in a row get it
};

// One account request as the stand-in received it. Whether a token came
// along is kept, never the token.
struct LoggedRequest {
    QByteArray method;
    QString path;  // below api/app/
    QString query;
    bool tokenSent = false;
    QByteArray body;
};

// The account side of the stand-in service: every HTTP endpoint of the
// account, over an AccountStore, plus the controls tests drive it with:
// replies scripted per path, a log of the requests, a reset. The log holds
// request bodies, passwords included, and the controls make and approve
// accounts unchecked, while anyone on this computer can reach the loopback
// port: so the log is kept, and the controls are served below /test/, only
// when made with the test controls:
//   POST /test/script   {"path", "status", "body", "delay_ms", "close", "times", "location"}
//   GET  /test/requests [{"method", "path", "query", "token", "body"}, …]
//   POST /test/reset    forgets the scripts and the log
//   POST /test/account  {"username", "password", "name", "email", "approval",
//                        "terms", "minutes_limit", "minutes_used"}: adds or changes one
//   POST /test/terms    {"version", "blocks"}
class AccountApi : public QObject {
    Q_OBJECT
public:
    enum class Controls { none, forTests };
    AccountApi(StandInService& service, Controls controls);

    AccountStore& store() { return store_; }

    // Tokens issued here also open the WebSocket; signed-out ones no longer do.
    QString signInToken(const QString& userName);

    // The next request to the path (below api/app/) gets this reply; several
    // for one path are used in turn.
    void script(const QString& path, const ScriptedReply& reply);
    // Empty without the test controls.
    QList<LoggedRequest> requests() const { return requests_; }
    void reset();

    // The account whose token the request carries, if any.
    StandInAccount* holder(const HttpRequest& request);
    // Adds keys of its own to the status reply of a usable account.
    std::function<void(QJsonObject& reply)> extendStatus;

private:
    bool intercept(const HttpRequest& request, const std::function<void(std::optional<HttpResponse>)>& reply);
    std::optional<HttpResponse> control(const HttpRequest& request);
    void addRoutes();

    HttpResponse accountStatus(const HttpRequest& request);
    HttpResponse login(const HttpRequest& request);
    HttpResponse signup(const HttpRequest& request);
    HttpResponse signupVerify(const HttpRequest& request);
    HttpResponse signupResend(const HttpRequest& request);
    HttpResponse passwordForgot(const HttpRequest& request);
    HttpResponse passwordReset(const HttpRequest& request);
    HttpResponse passwordChange(const HttpRequest& request);
    HttpResponse terms(const HttpRequest& request);
    HttpResponse termsAgree(const HttpRequest& request);
    HttpResponse logout(const HttpRequest& request);

    StandInService& service_;
    const bool testControls_;
    AccountStore store_;
    QHash<QString, QQueue<ScriptedReply>> scripts_;
    QList<LoggedRequest> requests_;
};
