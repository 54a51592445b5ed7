#include "service/installer_download.h"

#include "service/service_client.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstdio>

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

// The partial file is made new (a name that is already taken, by a link
// or anything else, fails the open), so the body can only land in the
// Downloads folder itself.
bool InstallerDownload::open()
{
    const std::optional<QString> name = fileName(release_.version);
    if (!name || !QDir().mkpath(folder_))
        return false;
    destination_ = QDir(folder_).filePath(*name);
    partial_.setFileName(QDir(folder_).filePath(
        QStringLiteral(".%1.%2.part").arg(*name).arg(QRandomGenerator::system()->generate64(), 0, 36)));
    if (partial_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    partial_.setFileName(QString());  // not ours to remove
    return false;
}

bool InstallerDownload::write(QByteArrayView piece)
{
    if (partial_.write(piece.data(), piece.size()) != piece.size())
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
    if (!putInPlace())
        return cannotSave();
    return UpdateState::downloaded(release_, destination_);
}

// rename() replaces the name itself: a link there goes, and its target is
// left alone.
bool InstallerDownload::putInPlace()
{
    partial_.close();
    if (partial_.error() != QFileDevice::NoError)
        return false;
    if (std::rename(QFile::encodeName(partial_.fileName()).constData(), QFile::encodeName(destination_).constData())
        != 0)
        return false;
    partial_.setFileName(QString());
    return true;
}

UpdateState InstallerDownload::cannotSave()
{
    discard();
    return UpdateState::failed(release_, notSaved);
}

// Removes the partial file now rather than when the last holder of the
// download lets go of it.
void InstallerDownload::discard()
{
    if (partial_.fileName().isEmpty())
        return;
    partial_.remove();
    partial_.setFileName(QString());
}
