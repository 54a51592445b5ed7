// The installer download of the offered release.

#include "service/updates.h"

#include "platform/folders.h"
#include "service/account.h"
#include "service/account_words.h"
#include "service/installer_download.h"
#include "service/service_client.h"

#include <memory>
#include <utility>

void Updates::startDownload()
{
    const std::optional<QString> token = account_ ? account_->storedToken() : std::nullopt;
    const std::optional<Release> release = offeredRelease();
    if (!token || !release)
        return;
    setState(State::downloading(*release, 0));
    const auto download = std::make_shared<InstallerDownload>(*release, Folders::downloads());
    if (!download->open()) {
        setState(download->cannotSave());
        return;
    }
    std::erase_if(downloads_, [](const std::weak_ptr<InstallerDownload>& running) { return running.expired(); });
    downloads_.push_back(download);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), applicationIdentifier);
    // The download holds the checker weakly: it goes on into its file when
    // the checker is gone, and only its report is dropped.
    const QPointer<Updates> self(this);
    ServiceStream stream{
        .write = [download](QByteArrayView piece) { return download->write(piece); },
        .progress =
            [self, release = *release](qint64 received, qint64 total) {
                if (self)
                    self->downloadProgressed(release, total > 0 ? std::clamp(double(received) / total, 0.0, 1.0) : 0);
            },
    };
    account_->client().download(
        ServiceRequest::get(QStringLiteral("download"), timing_.downloadTimeout).withQuery(query).withToken(token),
        std::move(stream), [self, download](const ServiceReply& reply) {
            const State outcome = download->finish(reply);
            if (self)
                self->finishDownload(outcome);
        });
}

void Updates::abandonDownloads()
{
    for (const std::weak_ptr<InstallerDownload>& running : std::exchange(downloads_, {})) {
        if (const std::shared_ptr<InstallerDownload> download = running.lock())
            download->abandon();
    }
}

// Progress belongs to the download of the release on show; after a newer
// offer has replaced it, reports of the older download are dropped.
void Updates::downloadProgressed(const Release& release, double fraction)
{
    if (state_.kind == State::Kind::downloading && state_.release == release)
        setState(State::downloading(release, fraction));
}

// The outcome stands whatever the state has become meanwhile. A saved
// installer is shown in the file manager, never opened: what to do with a
// downloaded program is the user's decision.
void Updates::finishDownload(const State& outcome)
{
    setState(outcome);
    if (outcome.kind == State::Kind::downloaded && showFile)
        showFile(outcome.file);
}
