#include "service/installer_download.h"

#include "service/service_client.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString unreachable = QStringLiteral("Couldn't reach the server.");
const QString notSaved = QStringLiteral("Couldn't save the download.");

QString didNotWork(int status)
{
    return QStringLiteral("The download didn't work (%1).").arg(status);
}

}  // namespace

InstallerDownload::InstallerDownload(UpdateRelease release, const QString& folder)
    : release_(std::move(release)), folder_(folder)
{
}

std::optional<QString> InstallerDownload::fileName(const QString& version)
{
    static const QRegularExpression plainVersion(QStringLiteral("^[0-9]+(\\.[0-9]+)*[A-Za-z]*$"));
    if (!plainVersion.match(version).hasMatch())
        return std::nullopt;
    return QStringLiteral("Kelvo %1.dmg").arg(version);
}

bool InstallerDownload::open()
{
    const std::optional<QString> name = fileName(release_.version);
    if (!name || !QDir().mkpath(folder_))
        return false;
    file_.setFileName(QDir(folder_).filePath(*name));
    return file_.open(QIODevice::WriteOnly);
}

bool InstallerDownload::write(QByteArrayView piece)
{
    if (file_.write(piece.data(), piece.size()) != piece.size())
        writeFailed_ = true;
    return !writeFailed_;
}

UpdateState InstallerDownload::finish(const ServiceReply& reply)
{
    if (writeFailed_)
        return cannotSave();
    if (!reply.reached()) {
        discard();
        return UpdateState::failed(release_, unreachable);
    }
    if (*reply.status != 200) {
        discard();
        return UpdateState::failed(release_, didNotWork(*reply.status));
    }
    if (!file_.commit())
        return cannotSave();
    return UpdateState::downloaded(release_, file_.fileName());
}

UpdateState InstallerDownload::cannotSave()
{
    discard();
    return UpdateState::failed(release_, notSaved);
}

// Removes the temporary file now rather than when the last holder of the
// download lets go of it.
void InstallerDownload::discard()
{
    if (!file_.isOpen())
        return;
    file_.cancelWriting();
    file_.commit();
}
