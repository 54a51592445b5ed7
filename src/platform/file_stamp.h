#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What tells one state of a file from another: which file it is (device and
// file number), its size and when it was last written. Two stamps of a path
// are equal while nothing has replaced, cut or rewritten the file between
// them, as far as the file system's clock can tell.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    // None when the path can't be looked at (for instance because it is gone).
    static std::optional<FileStamp> of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};
