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

    static ServiceRequest get(const QString& endpoint, std::chrono::milliseconds timeout);
    static ServiceRequest post(const QString& endpoint, std::chrono::milliseconds timeout);
    ServiceRequest& withQuery(const QUrlQuery& items) { query = items; return *this; }
    ServiceRequest& withBody(const QJsonObject& object) { body = object; return *this; }
    ServiceRequest& withToken(const std::optional<QString>& value) { token = value; return *this; }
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

// Sends requests to the service on the main thread. Redirects are followed
// here rather than by Qt, which would carry the Authorization header to
// whatever host a redirect names: the token goes only to the service's own
// origin, and a redirect away from https (other than to this computer) is
// not followed at all.
class ServiceClient : public QObject {
    Q_OBJECT
public:
    explicit ServiceClient(ServiceConfig config, QObject* parent = nullptr);

    const ServiceConfig& config() const { return config_; }

    using Handler = std::function<void(const ServiceReply&)>;
    // `done` runs once, on the main thread, unless this client goes first.
    void send(const ServiceRequest& request, Handler done);

private:
    struct Call;
    void start(std::shared_ptr<Call> call);
    void finish(std::shared_ptr<Call> call, QNetworkReply* reply);

    const ServiceConfig config_;
    QNetworkAccessManager* network_;
};
