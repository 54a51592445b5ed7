#pragma once

#include "platform/app_version.h"

#include <QString>
#include <QUrlQuery>

// What every account request says about the application.
inline const QString applicationIdentifier = QStringLiteral("kelvo");

// The user-defaults keys of the account.
inline const QString accountUsernameKey = QStringLiteral("accountUsername");
inline const QString accountEmailKey = QStringLiteral("accountEmail");

// "version" before "app", as the service reads them.
inline QUrlQuery versionQuery(const QString& version = appVersion())
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), version);
    query.addQueryItem(QStringLiteral("app"), applicationIdentifier);
    return query;
}
