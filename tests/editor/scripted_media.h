#pragma once

#include "media/conversion_failure.h"
#include "transcribe/standard_model_ports.h"

#include <QStringList>

#include <optional>

// The real FFmpeg probes, with the playable-copy decision scripted: every
// video "needs" converting when `reason` is set, and the conversion gives
// `copy` or fails with `conversionFailure`. Converted videos are listed.
struct ScriptedMedia final : VideoMedia {
    FFmpegVideoMedia real;
    std::optional<QString> reason;
    QString copy;
    std::optional<QString> conversionFailure;
    mutable QStringList converted;

    VideoPlayer::Probe probe(const QString& path) const override { return real.probe(path); }
    std::optional<QString> conversionReason(const QString&) const override { return reason; }
    QString compatibleCopy(const QString& path) const override
    {
        converted << path;
        if (conversionFailure)
            throw ConversionFailure(*conversionFailure);
        return copy;
    }
    std::optional<VideoPlayer::Thumbnail> thumbnail(const QString& path, const double time, const int side) const override
    {
        return real.thumbnail(path, time, side);
    }
    QImage frameImage(const QString& path, const double time, const std::stop_token stop) const override
    {
        return real.frameImage(path, time, stop);
    }
    bool play(VideoPlayer& player, const QString& path, const double start, const std::optional<double> end,
              const VideoPlayer::FrameCallback& frame) const override
    {
        return real.play(player, path, start, end, frame);
    }
};
