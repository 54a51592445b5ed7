#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

// One HTTP/1.1 request as the stand-in service reads it off a socket.
struct HttpRequest {
    QByteArray method;
    QString path;  // decoded, without the query
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case, in order
    QByteArray body;

    // The first header of that name (any case), or empty.
    QByteArray header(QByteArrayView name) const;
    qsizetype contentLength() const;  // 0 when absent or unreadable
};

// The size of the request head with its closing blank line, once the
// buffer holds all of it.
std::optional<qsizetype> httpHeadSize(QByteArrayView buffer);

// Nothing for a head that is not a well-formed HTTP/1.1 request.
std::optional<HttpRequest> parseHttpHead(QByteArrayView head);

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers{};  // besides the type and the length

    static HttpResponse json(int status, const QJsonObject& object);
    // The whole response, with a status line and Content-Length; the
    // connection closes after it.
    QByteArray bytes() const;
};

QByteArray httpReasonPhrase(int status);
