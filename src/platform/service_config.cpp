/*
 * Settles the service's addresses from environment variables and build defaults, and derives
 * request URLs from them. Each variable passes a check of its own before it replaces its default.
 * The endpoint and socket URLs are built from the base URL on every call, so they follow whatever
 * base the object holds.
 */
#include "platform/service_config.h"

#include <QHostAddress>
#include <QtDebug>

#ifndef KELVO_DEFAULT_BASE_URL
// QStringLiteral takes these macros below, so a build must define them as quoted string literals.
#define KELVO_DEFAULT_BASE_URL ""
#endif
#ifndef KELVO_DEFAULT_TERMS_URL
#define KELVO_DEFAULT_TERMS_URL ""
#endif
#ifndef KELVO_KEYCHAIN_SERVICE
#define KELVO_KEYCHAIN_SERVICE ""
#endif

namespace {

// An empty variable counts as unset. The fallback is returned without going through the check.
QUrl configuredUrl(const char* variable, const QString& fallback, bool (*acceptable)(const QUrl&))
{
    const QString setting = qEnvironmentVariable(variable);
    if (setting.isEmpty())
        return QUrl(fallback);
    // Strict parsing makes a malformed address invalid instead of repairing it, so the check
    // refuses it.
    const QUrl url(setting, QUrl::StrictMode);
    if (acceptable(url))
        return url;
    qWarning("%s is ignored: it must be an https address, or http to this computer.", variable);
    return QUrl(fallback);
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == u"https" || url.scheme() == u"http");
}

}  // namespace

const ServiceConfig& ServiceConfig::current()
{
    static const ServiceConfig config = fromEnvironment();
    return config;
}

ServiceConfig ServiceConfig::fromEnvironment()
{
    return {
        .baseUrl = configuredUrl("KELVO_BASE_URL", QStringLiteral(KELVO_DEFAULT_BASE_URL), isAcceptableBaseUrl),
        .termsUrl = configuredUrl("KELVO_TERMS_URL", QStringLiteral(KELVO_DEFAULT_TERMS_URL), isWebAddress),
        .keychainService = QStringLiteral(KELVO_KEYCHAIN_SERVICE),
    };
}

QUrl ServiceConfig::endpointUrl(QStringView endpoint) const
{
    QUrl url = baseUrl;
    QString path = url.path();
    // A base path of "/x" and one of "/x/" both give "/x/api/app/ws" for the endpoint "ws".
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("api/app/") + endpoint.toString());
    return url;
}

QUrl ServiceConfig::socketUrl() const
{
    QUrl url = endpointUrl(u"ws");
    url.setScheme(baseUrl.scheme() == u"http" ? QStringLiteral("ws") : QStringLiteral("wss"));
    return url;
}

bool isAcceptableBaseUrl(const QUrl& url)
{
    return isWebAddress(url) && (url.scheme() == u"https" || isLoopbackHost(url.host()));
}

bool isAcceptableSocketUrl(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == u"wss" || (url.scheme() == u"ws" && isLoopbackHost(url.host())));
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses literal addresses only and looks up no names, so any other host name
    // ends up null here.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
