#pragma once

#include "media/av_handles.h"

#include <QString>

#include <optional>

// Opens a file on the local disk for demuxing, with its streams probed. No
// other protocol is reachable from a path. Throws VideoFailure::cannotRead
// with FFmpeg's text when the file can't be read as a media file.
FormatContextHandle openMediaFile(const QString& path);

// Where a stream lies on its file's timeline, in seconds.
struct StreamSpan {
    double start = 0;
    // The stream's own end when it states its length, else the file's end;
    // nothing when neither is known.
    std::optional<double> end;
};

StreamSpan streamSpan(const AVFormatContext& file, const AVStream& stream);
