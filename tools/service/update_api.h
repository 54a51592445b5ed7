#pragma once

#include "service/installer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class AccountApi;
class InstallerStream;
class StandInService;
struct HttpRequest;
class QTcpSocket;

// The update side of the stand-in service: the offer that every status
// reply of a usable account carries ("latest" and "changes"), and the
// installer at api/app/download for a signed-in account. Tests switch what
// is offered and how the download goes: no installer (404), a connection
// that ends part-way, a body of unknown size, a slow body, a body held
// part-way until released. Make it after the service's AccountApi.
class UpdateApi : public QObject {
public:
    UpdateApi(StandInService& service, AccountApi& accounts);

    // `latest` is the offered release ("app", "version", "notes", "size");
    // an empty one offers nothing.
    void offer(const QJsonObject& latest, const QJsonArray& changes = {});
    // The offer of a version of this application.
    void offerVersion(const QString& version, const QString& notes = {});

    // None answers the download with 404.
    void setInstaller(std::optional<Installer> installer);
    // Bodies held part-way go on to their end.
    void release();

private:
    void download(const HttpRequest& request, QTcpSocket* socket);

    AccountApi& accounts_;
    QJsonObject latest_;
    QJsonArray changes_;
    std::optional<Installer> installer_;
    QList<QPointer<InstallerStream>> streams_;
};
