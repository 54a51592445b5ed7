/*
 * Supplies the default still-picture source, which forwards each request to the media that made it
 * and keeps only a reference to that media and the path.
 */
#include "transcribe/model_ports.h"

namespace {

// Each picture read through the media's own calls, which open the video anew.
class MediaStillFrames final : public StillFrames {
public:
    MediaStillFrames(const VideoMedia& media, QString path) : media_(media), path_(std::move(path)) {}

    // The size is ignored here, since the media's call takes only a largest side.
    std::optional<VideoPlayer::Thumbnail> thumbnail(const double time, const int largestSide, QSize) override
    {
        return media_.thumbnail(path_, time, largestSide);
    }
    QImage frameImage(const double time, QSize, std::stop_token stop) override
    {
        return media_.frameImage(path_, time, std::move(stop));
    }

private:
    const VideoMedia& media_;
    const QString path_;
};

}  // namespace

std::shared_ptr<StillFrames> VideoMedia::stillFrames(const QString& path) const
{
    return std::make_shared<MediaStillFrames>(*this, path);
}
