#pragma once

#include "media/frame_source.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <vector>

// Frames at given times with key frames at given times; `failsAt` decides
// whether reading fails instead of giving the frame at a time, in a given
// reading attempt (counted from 1).
class FakeFrameSource final : public FrameSource {
public:
    FakeFrameSource(std::vector<double> times, std::vector<double> keyframes)
        : times_(std::move(times))
        , keyframes_(std::move(keyframes))
    {
    }

    std::function<bool(int attempt, double time)> failsAt;
    std::vector<double> starts;  // the time of every start()

    int attempts() const { return int(starts.size()); }

    double start(double time) override
    {
        starts.push_back(time);
        double keyframe = 0;
        for (const double k : keyframes_) {
            if (k <= time)
                keyframe = k;
        }
        position_ = std::size_t(std::lower_bound(times_.begin(), times_.end(), keyframe) - times_.begin());
        return keyframe;
    }

    VideoTrack::Read next() override
    {
        using Status = VideoTrack::Read::Status;
        if (position_ >= times_.size())
            return {Status::end};
        const double time = times_[position_];
        if (failsAt && failsAt(attempts(), time))
            return {Status::failed, 0, QStringLiteral("decoder hiccup")};
        ++position_;
        return {Status::picture, time};
    }

    QImage picture() override
    {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        return image;
    }

private:
    std::vector<double> times_;
    std::vector<double> keyframes_;
    std::size_t position_ = 0;
};

// Frames every `step` seconds from 0 to `length`, key frames every second.
inline FakeFrameSource evenFrames(int framesPerSecond, int seconds)
{
    std::vector<double> times;
    for (int i = 0; i <= framesPerSecond * seconds; ++i)
        times.push_back(double(i) / framesPerSecond);
    std::vector<double> keyframes;
    for (int k = 0; k <= seconds; ++k)
        keyframes.push_back(k);
    return FakeFrameSource(std::move(times), std::move(keyframes));
}
