#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of the test's own (a tmpfs, which only root may mount)
// that the test fills up to see how writers meet a full disk. Tests skip
// themselves with SKIP_WITHOUT_SMALL_DISK when it can't be mounted.
class SmallDisk {
public:
    SmallDisk()
    {
        if (!folder_.isValid()) {
            failure_ = "no temporary folder";
        } else if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, "size=256k") != 0) {
            failure_ = std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& failure() const { return failure_; }

    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Fills the disk with a file of its own, then gives `room` bytes back.
    void fill(const qint64 room)
    {
        const QByteArray filler = QFile::encodeName(path(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        qint64 size = 0;
        for (;;) {
            const ssize_t written = ::write(fd, block.constData(), size_t(block.size()));
            if (written <= 0)
                break;
            size += written;
        }
        ASSERT_EQ(::ftruncate(fd, std::max<qint64>(0, size - room)), 0);
        ::close(fd);
    }

    void unfill() { ::unlink(QFile::encodeName(path(QStringLiteral(".filler"))).constData()); }

    // The names in the folder besides the filler.
    QStringList entries() const
    {
        QStringList names = QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    std::string failure_;
};

#define SKIP_WITHOUT_SMALL_DISK(disk)                                                                               \
    if (!(disk).mounted())                                                                                          \
    GTEST_SKIP() << "needs a small tmpfs of its own, which can't be mounted here (" << (disk).failure()             \
                 << "); run the tests as root to check writes on a full disk"
