#pragma once

#include "media/video_player.h"

#include <QImage>

#include <optional>
#include <stop_token>

// The still pictures of one video: quick thumbnails and exact frames, as
// VideoPlayer::thumbnail and VideoPlayer::frameImage give them. An
// implementation may keep the video open from one call to the next; calls
// may come from any thread, one at a time or not.
class StillFrames {
public:
    virtual ~StillFrames() = default;
    virtual std::optional<VideoPlayer::Thumbnail> thumbnail(double time, int largestSide) = 0;
    // Null when there is none or once `stop` is requested.
    virtual QImage frameImage(double time, std::stop_token stop) = 0;
};
