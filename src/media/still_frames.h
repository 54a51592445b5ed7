#pragma once

#include "media/video_player.h"

#include <QImage>

#include <optional>
#include <stop_token>

// The still pictures of one video: quick thumbnails and exact frames, as
// VideoPlayer::thumbnail and VideoPlayer::frameImage give them. An
// implementation may keep the video open from one call to the next; calls
// may come from any thread, one at a time or not. `shown` is the size in
// device pixels the screen paints the picture at, empty when not known: a
// picture within the call's bound may be made at that size, so that the
// screen copies it as it is.
class StillFrames {
public:
    virtual ~StillFrames() = default;
    virtual std::optional<VideoPlayer::Thumbnail> thumbnail(double time, int largestSide, QSize shown) = 0;
    // Null when there is none or once `stop` is requested.
    virtual QImage frameImage(double time, QSize shown, std::stop_token stop) = 0;
};
