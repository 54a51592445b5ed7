#pragma once

#include "service/account_api.h"

#include <QJsonDocument>
#include <QJsonObject>

// What the stand-in service's account side received at one path.
inline QList<LoggedRequest> requestsTo(const AccountApi& api, const QString& path)
{
    QList<LoggedRequest> matching;
    for (const LoggedRequest& request : api.requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

// The body of the last request to the path, or an empty object.
inline QJsonObject lastBody(const AccountApi& api, const QString& path)
{
    const QList<LoggedRequest> sent = requestsTo(api, path);
    return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
}
