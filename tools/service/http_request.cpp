/*
 * Takes a request head apart into method, path, query and headers, and builds the bytes of a
 * response. httpHeadSize() finds where the head ends in a buffer, parseHttpHead() reads that head,
 * and contentLength() then tells how long a body was announced; the body itself is not filled in
 * here. Nothing is kept between calls.
 */
#include "service/http_request.h"

#include <QJsonDocument>

QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

qsizetype HttpRequest::contentLength() const
{
    bool isNumber = false;
    // An absent header comes back empty and fails to convert, so it ends as 0 just as "abc" or
    // "-5" does.
    const qsizetype length = header("content-length").toLongLong(&isNumber);
    return isNumber && length > 0 ? length : 0;
}

std::optional<qsizetype> httpHeadSize(QByteArrayView buffer)
{
    const qsizetype end = buffer.indexOf(QByteArrayView("\r\n\r\n"));
    if (end < 0)
        return std::nullopt;
    // The size includes the four bytes of the blank line: for "GET / HTTP/1.1\r\n\r\n" the search
    // gives 14 and the head is 18 bytes.
    return end + 4;
}

std::optional<HttpRequest> parseHttpHead(QByteArrayView head)
{
    // Trimming removes the closing blank line, which would otherwise count as a header without a
    // colon and fail the whole head. Each line still ends in '\r' after the split, so it is
    // trimmed again below.
    const QList<QByteArray> lines = head.toByteArray().trimmed().split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return std::nullopt;
    HttpRequest request;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype queryStart = target.indexOf('?');
    // The query is cut off before decoding, so an encoded question mark stays in the path:
    // "/a%3Fb?c=1" gives the path "/a?b" and the query "c=1".
    request.path = QUrl::fromPercentEncoding(target.left(queryStart < 0 ? target.size() : queryStart));
    if (queryStart >= 0)
        request.query = QUrlQuery(QString::fromUtf8(target.mid(queryStart + 1)));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // No colon (-1) and an empty name (0) both refuse the whole request.
        if (colon <= 0)
            return std::nullopt;
        request.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return request;
}

HttpResponse HttpResponse::json(int status, const QJsonObject& object)
{
    return {.status = status, .body = QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

QByteArray HttpResponse::bytes() const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReasonPhrase(status)
        + "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size());
    for (const auto& [name, value] : headers)
        head += "\r\n" + name + ": " + value;
    return head + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray httpReasonPhrase(int status)
{
    switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Content Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
