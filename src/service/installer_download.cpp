#include "service/installer_download.h"

#include "platform/part_file.h"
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

// \z, not $: a line break at the end of the version is no part of a name.
std::optional<QString> InstallerDownload::fileName(const QString& version)
{
    static const QRegularExpression plainVersion(QStringLiteral("\\A[0-9]+(\\.[0-9]+)*[A-Za-z]*\\z"));
    if (!plainVersion.match(version).hasMatch())
        return std::nullopt;
    return QStringLiteral("Kelvo-%1.AppImage").arg(version);
}

InstallerDownload::~InstallerDownload()
{
    discard();
}

// The part is made new, so the body can only land in the Downloads folder
// itself; making it also clears away the parts of downloads whose program
// was killed before it could remove them.
bool InstallerDownload::open()
{
    const std::optional<QString> name = fileName(release_.version);
    if (!name || !QDir().mkpath(folder_))
        return false;
    destination_ = QDir(folder_).filePath(*name);
    part_ = std::make_unique<PartFile>(destination_);
    if (part_->error().isEmpty()) {
        partial_.setFileName(part_->path());
        if (partial_.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
            return true;
    }
    part_.reset();
    return false;
}

bool InstallerDownload::write(QByteArrayView piece)
{
    if (!partial_.isOpen() || partial_.write(piece.data(), piece.size()) != piece.size())
        writeFailed_ = true;
    written_ += piece.size();
    return !writeFailed_;
}

// A body of another length than the offer gave is not the installer on
// offer, however whole the reply looked: a short reply without a length
// ends like a complete one.
UpdateState InstallerDownload::finish(const ServiceReply& reply)
{
    if (writeFailed_)
        return cannotSave();
    if (!reply.reached()) {
        discard();
        return UpdateState::failed(release_, unreachable);
    }
    const bool offeredLength = release_.size <= 0 || written_ == release_.size;
    if (*reply.status != 200 || !offeredLength) {
        discard();
        return UpdateState::failed(release_, didNotWork(*reply.status));
    }
    if (!putInPlace())
        return cannotSave();
    return UpdateState::downloaded(release_, destination_);
}

bool InstallerDownload::putInPlace()
{
    partial_.close();
    if (partial_.error() != QFileDevice::NoError || !part_->replaceDestination().isEmpty())
        return false;
    part_.reset();
    return true;
}

UpdateState InstallerDownload::cannotSave()
{
    discard();
    return UpdateState::failed(release_, notSaved);
}

void InstallerDownload::abandon()
{
    writeFailed_ = true;
    discard();
}

// Removes the part now rather than when the last holder of the download
// lets go of it.
void InstallerDownload::discard()
{
    partial_.close();
    part_.reset();
}
