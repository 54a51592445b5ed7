#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(const int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a write to `path` replaces: the target of a link, so that the link stays.
QString replacedFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

// A new, empty, hidden file beside the target, made with the permissions a new
// file gets (the umask applies) or, when the target exists, with its permissions.
int createTemporary(const QString& target, QByteArray& name)
{
    const QFileInfo info(target);
    const QByteArray stem = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(const int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

// Every step is checked: a full disk shows at the write, at the sync (file
// systems that allocate late) or at the close (network file systems), and a
// success reported past any of them would leave an empty or cut file behind.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString target = replacedFile(path);
    // The rename would replace a file its owner made read-only: it is kept,
    // as a write into it would be refused.
    if (const QByteArray name = QFile::encodeName(target);
        ::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0)
        return errnoText(errno);
    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return errnoText(errno);
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    const auto fail = [&temporary](const int error, const int open) -> std::optional<QString> {
        if (open >= 0)
            ::close(open);
        ::unlink(temporary.constData());
        return errnoText(error);
    };
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(errno, fd);
    if (::close(fd) != 0)
        return fail(errno, -1);
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno, -1);
    // The new name must reach the disk too, or a crash could bring the old file back.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}
