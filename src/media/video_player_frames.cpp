#include "media/still_frame_reader.h"
#include "media/video_player.h"

#include "platform/numbers.h"

#include <algorithm>

QImage VideoPlayer::frameImage(const QString& path, double time, std::stop_token stop)
{
    return StillFrameReader(path).frameImage(time, {}, std::move(stop));
}

std::optional<VideoPlayer::Thumbnail> VideoPlayer::thumbnail(const QString& path, double time, int largestSide)
{
    return StillFrameReader(path).thumbnail(time, largestSide);
}

QSize VideoPlayer::scaledDown(const QSize size, const double scale)
{
    if (scale >= 1)
        return size;
    return {std::max(1, int(roundedToInteger(size.width() * scale))),
            std::max(1, int(roundedToInteger(size.height() * scale)))};
}

QImage VideoPlayer::makeImage(const QImage& picture, int largestWidth)
{
    if (picture.isNull())
        return {};
    const double scale = std::min(1.0, double(largestWidth) / std::max(picture.width(), 1));
    if (scale >= 1)
        return picture;
    // A run makes up to 20 of these a second: Qt's smooth scaling of
    // premultiplied pixels takes a fifteenth of the time of a bicubic
    // sws_scale between packed pictures, and looks the same at preview size.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return source.scaled(scaledDown(source.size(), scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
