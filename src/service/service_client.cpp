#include "service/service_client.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstring>

namespace {

constexpr int maxRedirects = 5;

// Errors of the connection and of a proxy. Qt reports 4xx and 5xx statuses
// as errors too, but those replies arrived and their bodies count.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code > 0 && code < 200;
}

// Only the body of the final answer is streamed; redirects and failures
// keep theirs for the caller.
bool isStreamed(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

// A request body that can be sent only so many times. Qt rewinds the body
// before it sends a request again after a dropped connection; once the
// allowed sends are used up the rewind fails, and the request ends without
// a reply instead of reaching the service once more. A rewind before any
// of the body went out costs nothing.
class LimitedBody final : public QIODevice {
public:
    LimitedBody(QByteArray data, int resends) : data_(std::move(data)), resends_(resends)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return data_.size(); }

    bool seek(qint64 position) override
    {
        if (position == 0 && handedOut_) {
            if (resends_ <= 0)
                return false;
            --resends_;
            handedOut_ = false;
        }
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char* out, qint64 most) override
    {
        const qint64 count = std::min(most, data_.size() - pos());
        if (count <= 0)
            return 0;
        std::memcpy(out, data_.constData() + pos(), size_t(count));
        handedOut_ = true;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray data_;
    int resends_;
    bool handedOut_ = false;
};

}  // namespace

ServiceRequest ServiceRequest::get(const QString& endpoint, std::chrono::milliseconds timeout)
{
    ServiceRequest request;
    request.endpoint = endpoint;
    request.timeout = timeout;
    return request;
}

ServiceRequest ServiceRequest::post(const QString& endpoint, std::chrono::milliseconds timeout)
{
    ServiceRequest request = get(endpoint, timeout);
    request.method = "POST";
    return request;
}

QJsonObject ServiceReply::dictionary() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

struct ServiceClient::Call {
    QUrl url;
    QUrl origin;  // where the token may go
    QByteArray method;
    QByteArray body;
    bool hasBody = false;
    int resends = 0;
    std::optional<QString> token;
    std::chrono::milliseconds timeout;
    int redirects = 0;
    std::optional<ServiceStream> stream;
    qint64 streamed = 0;
    Handler done;
};

ServiceClient::ServiceClient(ServiceConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), network_(new QNetworkAccessManager(this))
{
}

void ServiceClient::send(const ServiceRequest& request, Handler done)
{
    start(prepare(request, std::move(done)));
}

void ServiceClient::download(const ServiceRequest& request, ServiceStream stream, Handler done)
{
    std::shared_ptr<Call> call = prepare(request, std::move(done));
    call->stream = std::move(stream);
    start(std::move(call));
}

std::shared_ptr<ServiceClient::Call> ServiceClient::prepare(const ServiceRequest& request, Handler done) const
{
    auto call = std::make_shared<Call>();
    call->url = config_.endpointUrl(request.endpoint);
    if (!request.query.isEmpty())
        call->url.setQuery(request.query);
    call->origin = call->url;
    call->method = request.method;
    if (request.body) {
        call->hasBody = true;
        call->body = QJsonDocument(*request.body).toJson(QJsonDocument::Compact);
    }
    call->resends = request.resends;
    call->token = request.token;
    call->timeout = request.timeout;
    call->done = std::move(done);
    return call;
}

void ServiceClient::start(std::shared_ptr<Call> call)
{
    QNetworkRequest request(call->url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(call->timeout.count()));
    if (call->token && sameOrigin(call->url, call->origin))
        request.setRawHeader("Authorization", "Bearer " + call->token->toUtf8());
    QNetworkReply* reply = nullptr;
    if (call->hasBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, call->body.size());
        auto* body = new LimitedBody(call->body, call->resends);
        reply = network_->sendCustomRequest(request, call->method, body);
        body->setParent(reply);
    } else if (call->method != "GET") {
        reply = network_->sendCustomRequest(request, call->method, QByteArray());
    } else {
        reply = network_->get(request);
    }
    connect(reply, &QNetworkReply::finished, this, [this, call, reply] { finish(call, reply); });
    if (!call->stream)
        return;
    connect(reply, &QNetworkReply::readyRead, this, [this, call, reply] { stream(*call, reply); });
}

// Progress is counted here rather than taken from Qt, which holds back its
// reports for the first part of a second and for a body that stalls.
bool ServiceClient::stream(Call& call, QNetworkReply* reply)
{
    if (!isStreamed(reply))
        return true;
    const QByteArray piece = reply->readAll();
    if (piece.isEmpty())
        return true;
    if (!call.stream->write(piece)) {
        reply->abort();
        return false;
    }
    call.streamed += piece.size();
    if (call.stream->progress) {
        const QVariant total = reply->header(QNetworkRequest::ContentLengthHeader);
        call.stream->progress(call.streamed, total.isValid() ? total.toLongLong() : -1);
    }
    return true;
}

void ServiceClient::finish(std::shared_ptr<Call> call, QNetworkReply* reply)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportError(reply->error())) {
        call->done({});
        return;
    }
    if (call->stream && isStreamed(reply)) {
        call->done(stream(*call, reply) ? ServiceReply{.status = 200, .body = {}} : ServiceReply{});
        return;
    }
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!target.isValid()) {
        call->done({.status = status.toInt(), .body = reply->readAll()});
        return;
    }
    // A redirect that can't be followed safely is as good as no answer.
    const QUrl next = call->url.resolved(target.toUrl());
    if (++call->redirects > maxRedirects || !isAcceptableBaseUrl(next)) {
        call->done({});
        return;
    }
    // As browsers do: 307 and 308 repeat the request, the others fetch the new place.
    const int code = status.toInt();
    const bool repeats = code == 307 || code == 308;
    // A body (a password, say) is meant for the service alone.
    if (repeats && call->hasBody && !sameOrigin(next, call->origin)) {
        call->done({});
        return;
    }
    if (!repeats && call->method != "GET") {
        call->method = "GET";
        call->hasBody = false;
        call->body.clear();
    }
    call->url = next;
    start(std::move(call));
}
