#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What tells one state of a file from another without reading it: its
// identity (device and file number, which a replacing rename changes), its
// size and its modification time to the nanosecond.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    // The file at the path as it is now (a link's target); nothing when it
    // can't be looked at.
    static std::optional<FileStamp> of(const QString& path);
    // The same for an open file descriptor.
    static std::optional<FileStamp> ofOpen(int descriptor);

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
