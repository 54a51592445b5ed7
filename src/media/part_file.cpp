#include "media/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int nameAttempts = 16;

QString randomTag()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 8; ++i)
        tag += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tag;
}

}  // namespace

PartFile::PartFile(const QString& destination)
    : destination_(QFileInfo(destination).absoluteFilePath())
{
    const QFileInfo info(destination_);
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString path = info.dir().filePath(u'.' + info.fileName() + u'.' + randomTag() + QStringLiteral(".part"));
        QFile file(path);
        // NewOnly never opens a file that is already there; the new file
        // gets the permissions the user's umask gives any new file.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            path_ = path;
            error_.clear();
            return;
        }
        error_ = file.errorString();
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(path))
            return;  // not a clash of names
    }
}

PartFile::~PartFile()
{
    if (!placed_ && !path_.isEmpty())
        QFile::remove(path_);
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
