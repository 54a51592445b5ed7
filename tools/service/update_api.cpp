/*
 * Ties the update offer and the installer download to the service and its accounts. The
 * constructor hooks a function into the account status replies and registers the download route;
 * these read what offer() and setInstaller() last stored, so tests can change it between requests.
 * Downloads are kept in streams_ for release().
 */
#include "service/update_api.h"

#include "service/account_api.h"
#include "service/http_request.h"
#include "service/installer_stream.h"
#include "service/stand_in_service.h"

#include <QTcpSocket>

namespace {

void answer(QTcpSocket* socket, int status, const QString& error)
{
    socket->write(HttpResponse::json(status, {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}})
                      .bytes());
    socket->disconnectFromHost();
}

}  // namespace

UpdateApi::UpdateApi(StandInService& service, AccountApi& accounts)
    : QObject(&service), accounts_(accounts)
{
    accounts_.extendStatus = [this](QJsonObject& reply) {
        // Without a release the changes are left out too.
        if (latest_.isEmpty())
            return;
        reply.insert(QStringLiteral("latest"), latest_);
        reply.insert(QStringLiteral("changes"), changes_);
    };
    service.routeStream("GET", QStringLiteral("download"), [this](const HttpRequest& request, QTcpSocket* socket) {
        download(request, socket);
    });
}

void UpdateApi::offer(const QJsonObject& latest, const QJsonArray& changes)
{
    latest_ = latest;
    changes_ = changes;
}

void UpdateApi::offerVersion(const QString& version, const QString& notes)
{
    QJsonObject latest{{QStringLiteral("app"), QStringLiteral("kelvo")}, {QStringLiteral("version"), version},
                       {QStringLiteral("notes"), notes}};
    // The size is taken now, so setInstaller() has to come first; a later installer doesn't change
    // the offer.
    if (installer_)
        latest.insert(QStringLiteral("size"), installer_->body.size());
    offer(latest);
}

void UpdateApi::setInstaller(std::optional<Installer> installer)
{
    installer_ = std::move(installer);
}

void UpdateApi::release()
{
    // The list is emptied before the streams are released, and those already deleted show as null.
    for (const QPointer<InstallerStream>& stream : std::exchange(streams_, {})) {
        if (stream)
            stream->release();
    }
}

void UpdateApi::download(const HttpRequest& request, QTcpSocket* socket)
{
    // The account is checked first, so a request without one gets 401 even when no installer is
    // set.
    if (!accounts_.holder(request)) {
        answer(socket, 401, QStringLiteral("Please sign in again."));
        return;
    }
    if (request.query.queryItemValue(QStringLiteral("app")) != u"kelvo" || !installer_) {
        answer(socket, 404, QStringLiteral("There is nothing to download."));
        return;
    }
    streams_.append(new InstallerStream(socket, *installer_, this));
}
