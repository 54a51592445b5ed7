#include "platform/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int nameAttempts = 16;
// A part this young may belong to an export that has made it and is about to lock it.
constexpr int youngestStalePart = 10;  // seconds

QString randomTag()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 8; ++i)
        tag += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tag;
}

// ".<destination name>.kelvo-<tag>.part"
const QRegularExpression& partName()
{
    static const QRegularExpression name(QStringLiteral("^\\..+\\.kelvo-[A-Za-z0-9]{8}\\.part$"));
    return name;
}

// The parts in the folder that no living export holds: their process was
// killed or crashed before it could remove them.
void removeStaleParts(const QDir& folder)
{
    const QStringList names = folder.entryList({QStringLiteral(".*.kelvo-*.part")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!partName().match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
            && std::time(nullptr) - status.st_mtim.tv_sec >= youngestStalePart && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

}  // namespace

PartFile::PartFile(const QString& destination)
    : destination_(QFileInfo(destination).absoluteFilePath())
{
    const QFileInfo info(destination_);
    removeStaleParts(info.dir());
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString path = info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".kelvo-") + randomTag()
                                                 + QStringLiteral(".part"));
        // O_EXCL never opens a file that is already there; the new file gets
        // the permissions the user's umask gives any new file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            lock_ = fd;
            path_ = path;
            error_.clear();
            return;
        }
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        if (errno != EEXIST)
            return;  // not a clash of names
    }
}

PartFile::~PartFile()
{
    if (!placed_ && !path_.isEmpty())
        QFile::remove(path_);
    if (lock_ >= 0)
        ::close(lock_);
}

QString PartFile::replaceDestination()
{
    if (const QFileInfo replaced(destination_); replaced.isFile())
        QFile::setPermissions(path_, replaced.permissions());
    // rename() replaces the destination in one step, unlike QFile::rename.
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(destination_).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    placed_ = true;
    return {};
}
