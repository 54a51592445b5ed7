/*
 * Fills a stamp from the system's stat record, by path or by open descriptor, through one shared
 * conversion, so that both ways give equal stamps for the same unchanged file.
 */
#include "platform/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

FileStamp stampOf(const struct stat& attributes)
{
    return {
        .device = quint64(attributes.st_dev),
        .inode = quint64(attributes.st_ino),
        .size = qint64(attributes.st_size),
        .modifiedSeconds = qint64(attributes.st_mtim.tv_sec),
        .modifiedNanoseconds = qint64(attributes.st_mtim.tv_nsec),
    };
}

}  // namespace

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat attributes {};
    if (::stat(QFile::encodeName(path).constData(), &attributes) != 0)
        return std::nullopt;
    return stampOf(attributes);
}

std::optional<FileStamp> FileStamp::ofOpen(const int descriptor)
{
    struct stat attributes {};
    // Asks about the open file itself, even when its path now names another.
    if (::fstat(descriptor, &attributes) != 0)
        return std::nullopt;
    return stampOf(attributes);
}
