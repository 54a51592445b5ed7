#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// Videos that FFmpeg's decoders can't read from their start, or from their
// middle, are played from an H.264 copy made once by the ffmpeg program and
// kept in the cache folder. These calls block while they read or convert:
// run them on a worker thread.

// Where the ffmpeg program is looked for, in this order.
QStringList ffmpegLocations();
// The first location that holds an executable file.
std::optional<QString> findFFmpeg(const QStringList& locations = ffmpegLocations());

// "so it can play" when no picture can be decoded in the video's first
// second; with a converter, "so you can jump around in it" when none can be
// decoded in its middle; else nothing.
std::optional<QString> conversionReason(const QString& video, const std::optional<QString>& converter = findFFmpeg());

// stem-size-mtime.mp4: a changed video gets a copy of its own.
QString compatibleCopyName(const QFileInfo& video);

// The path of the playable copy, made on first use and reused after that,
// also across launches; conversions of one video run one at a time. Each
// conversion writes a work file of its own, which becomes the copy only
// when the converter finished well and is removed otherwise. Throws
// ConversionFailure.
QString compatibleCopy(const QString& video, const std::optional<QString>& converter = findFFmpeg());

// The arguments the converter runs with; the paths are marked as local files
// so that no name can make ffmpeg read from or write to anything else.
QStringList ffmpegArguments(const QString& input, const QString& output);

// What a run of the converter came to.
struct FFmpegRun {
    bool succeeded = false;
    // The system's reason when writing the output failed.
    std::optional<QString> writeFailure;
};
// Runs the converter to its end, or until `stop` is set, which kills it.
// It succeeded when it ended on its own with status 0.
FFmpegRun runFFmpeg(const QString& converter, const QString& input, const QString& output,
                    const std::atomic_bool& stop);
