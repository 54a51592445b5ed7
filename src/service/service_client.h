#pragma once

#include "platform/service_config.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP call to the service, below "api/app/".
struct ServiceRequest {
    QByteArray method = "GET";
    QString endpoint;
    QUrlQuery query;
    // Sent as compact JSON with "Content-Type: application/json".
    std::optional<QJsonObject> body;
    // Sent as "Authorization: Bearer <token>".
    std::optional<QString> token;
    // How long the transfer may stall before the call counts as unanswered.
    std::chrono::milliseconds timeout{60'000};
    // How many more times the body may go out when the connection ends
    // before a reply. Qt's network layer sends a request again on its own
    // then, and the service may already have acted on the first one: a
    // request that changes the account goes out once.
    int resends = 0;

    static ServiceRequest get(const QString& endpoint, std::chrono::milliseconds timeout);
    static ServiceRequest post(const QString& endpoint, std::chrono::milliseconds timeout);
    ServiceRequest& withQuery(const QUrlQuery& items) { query = items; return *this; }
    ServiceRequest& withBody(const QJsonObject& object) { body = object; return *this; }
    ServiceRequest& withToken(const std::optional<QString>& value) { token = value; return *this; }
    ServiceRequest& withResends(int times) { resends = times; return *this; }
};

// What came back. A transport failure (no connection, a time-out, a reply
// cut short) has no status; a reply with any HTTP status, 401 and 500
// included, keeps its body for the caller to read.
struct ServiceReply {
    std::optional<int> status;
    QByteArray body;

    bool reached() const { return status.has_value(); }
    // The body as a JSON object; any other body reads as an empty object.
    QJsonObject dictionary() const;
};

// Where a download's body goes: the body of a 200 reply is handed over
// piece by piece as it arrives instead of being gathered in the reply.
struct ServiceStream {
    // False stops the transfer, which then ends with no reply.
    std::function<bool(QByteArrayView piece)> write;
    // The body's bytes so far and its size, -1 while that is unknown.
    std::function<void(qint64 received, qint64 total)> progress;
};

// Sends requests to the service on the main thread. Redirects are followed
// here rather than by Qt, which would carry the Authorization header to
// whatever host a redirect names: the token goes only to the service's own
// origin, a request body is never repeated to another origin, and a
// redirect away from https (other than to this computer) is not followed
// at all.
class ServiceClient : public QObject {
    Q_OBJECT
public:
    explicit ServiceClient(ServiceConfig config, QObject* parent = nullptr);

    const ServiceConfig& config() const { return config_; }

    using Handler = std::function<void(const ServiceReply&)>;
    // `done` runs once, on the main thread, unless this client goes first.
    void send(const ServiceRequest& request, Handler done);
    // The same for a body too large to hold; a reply of any status other
    // than 200 keeps its body as with send().
    void download(const ServiceRequest& request, ServiceStream stream, Handler done);

private:
    struct Call;
    std::shared_ptr<Call> prepare(const ServiceRequest& request, Handler done) const;
    void start(std::shared_ptr<Call> call);
    bool stream(Call& call, QNetworkReply* reply);
    void finish(std::shared_ptr<Call> call, QNetworkReply* reply);

    const ServiceConfig config_;
    QNetworkAccessManager* network_;
};
