#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The caption overlay's last drawn picture with the key of what it shows,
// and where a drag of the captions began. Changing it redraws nothing.
struct CaptionImageCache {
    QString key;
    std::optional<QImage> last;
    // The captions' centre when the drag began, as a fraction of the video
    // rectangle's height; none while no drag runs.
    std::optional<double> dragFrom;
};
