#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// What a temporary name adds to the target's: "." before it, and "." with up
// to seven base-36 digits and ".tmp" after it.
constexpr qsizetype temporaryNameExtra = 1 + 1 + 7 + 4;
constexpr long usualNameLimit = 255;

// The longest file name the folder takes, in bytes.
qsizetype nameLimit(const QByteArray& folder)
{
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : usualNameLimit;
}

// The target's name as its temporary files begin with it: cut short, at a
// character's start, so that the temporary name stays within the folder's
// limit.
QByteArray temporaryStem(const QString& folder, const QString& name)
{
    const QByteArray encodedFolder = QFile::encodeName(folder);
    QByteArray stem = QFile::encodeName(name);
    const qsizetype room = std::max<qsizetype>(1, nameLimit(encodedFolder) - temporaryNameExtra);
    if (stem.size() > room) {
        qsizetype cut = room;
        // UTF-8 continuation bytes begin 10xxxxxx.
        while (cut > 1 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem;
}

// A new, empty, hidden file beside the target, made with the permissions a new
// file gets (the umask applies) or, when the target exists, with its
// permissions, and locked for as long as this process keeps it open, which
// tells a file being written from one left by a killed process.
int createTemporary(const QString& target, QByteArray& name)
{
    const QFileInfo info(target);
    const QByteArray stem = QFile::encodeName(info.absolutePath()) + "/." + temporaryStem(info.absolutePath(), info.fileName());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether no running process holds the file locked. A file that is only
// moments old may belong to a writer that has not locked it yet.
bool isAbandoned(const QByteArray& path)
{
    constexpr qint64 youngestSeconds = 10;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat attributes {};
    const bool abandoned = ::fstat(fd, &attributes) == 0 && S_ISREG(attributes.st_mode)
                           && ::time(nullptr) - attributes.st_mtim.tv_sec >= youngestSeconds
                           && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return abandoned;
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
    const QFileInfo written(target);
    removeStaleTemporaries(written.absolutePath(), written.fileName());
    return std::nullopt;
}

void removeStaleTemporaries(const QString& folder, const QString& name)
{
    const QString stem = name.isEmpty() ? QString() : QFile::decodeName(temporaryStem(folder, name));
    const QString pattern = QStringLiteral("^\\.") + (name.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(stem))
                            + QStringLiteral("\\.[0-9a-z]{1,7}\\.tmp$");
    const QRegularExpression temporary(pattern);
    const QDir dir(folder);
    const QStringList candidates = dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        const QByteArray path = QFile::encodeName(dir.filePath(candidate));
        if (temporary.match(candidate).hasMatch() && isAbandoned(path))
            ::unlink(path.constData());
    }
}
