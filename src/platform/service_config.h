#pragma once

#include <QString>
#include <QUrl>

// Where the recognition and account service is: three values fixed per
// deployment. Each has a default chosen when the build is configured, and
// the base URL and the terms page can be pointed elsewhere with
// KELVO_BASE_URL and KELVO_TERMS_URL (development, tests, the stand-in
// service). Plain http is accepted only for a loopback host, so the token
// never crosses a network unencrypted; an unacceptable setting is ignored
// with a warning and the build's default holds.
struct ServiceConfig {
    QUrl baseUrl;
    QUrl termsUrl;
    QString keychainService;

    // Read from the environment once, on first use, and kept for the process.
    static const ServiceConfig& current();

    // Read from the environment now.
    static ServiceConfig fromEnvironment();

    // The base URL with "api/app/" and the endpoint's path appended as path
    // components; the base URL's own path stays in front.
    QUrl endpointUrl(QStringView endpoint) const;

    // The recognition WebSocket "api/app/ws": scheme ws when the base's scheme
    // is exactly http, wss in every other case.
    QUrl socketUrl() const;
};

// Accepted as a base URL: absolute https, or http to a loopback host.
bool isAcceptableBaseUrl(const QUrl& url);

// Accepted for the recognition link: wss, or ws to a loopback host.
bool isAcceptableSocketUrl(const QUrl& url);

// "localhost" or a loopback address (127.0.0.0/8, ::1).
bool isLoopbackHost(const QString& host);
