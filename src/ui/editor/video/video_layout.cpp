/*
 * Places the picture, its caption bar and the caption block in the space given, and turns the
 * length of a drag into a new caption height or a side of the bar. VideoLayout::of comes first,
 * since captionCentre reads the rectangle and scale it sets. Downward moves are positive
 * throughout.
 */
#include "ui/editor/video/video_layout.h"

#include "ui/kit/fit_rect.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the captions snap to the middle, as a fraction of the height.
constexpr double middleSnap = 0.015;
// A drag on a bar moves the captions only beyond this many points.
constexpr double barDragDistance = 30;

}  // namespace

VideoLayout VideoLayout::of(const QSizeF space, const QSizeF video, const double bar,
                            const Captions::Position position)
{
    const double width = video.width();
    const double height = video.height();
    const double total = height + bar;
    VideoLayout layout;
    layout.rect = fitRect(space, QSizeF(width, total));
    // A video narrower than a pixel still divides by one.
    layout.scale = layout.rect.width() / std::max(width, 1.0);
    // A 1920 by 1080 video with a bar of 120 fits a space of 960 by 600 at scale 0.5; with
    // captions at the top the picture starts 60 points down, below the bar.
    const double top = position == Captions::Position::top ? (total - height) * layout.scale : 0;
    layout.picture = QRectF(layout.rect.left(), layout.rect.top() + top, layout.rect.width(), height * layout.scale);
    return layout;
}

double VideoLayout::captionCentre(const Captions::Position position, const double height, const double videoHeight,
                                  const std::optional<double> customHeight) const
{
    switch (position) {
    case Captions::Position::bottom:
        return rect.bottom() - height / 2;
    case Captions::Position::middle:
        return rect.center().y();
    case Captions::Position::top:
        return rect.top() + height / 2;
    case Captions::Position::custom:
        // The block stays whole inside the rectangle: one 80 high in a rectangle of 600 has its
        // centre between 40 and 560. If the block is taller than the rectangle, the outer minimum
        // wins and its bottom edge stays aligned.
        return rect.top() +
               std::min(rect.height() - height / 2, std::max(height / 2, videoHeight * scale * customHeight.value_or(0.5)));
    }
    return rect.center().y();
}

double CaptionDrag::heightOnVideo(const double dragFrom, const double translation, const double rectHeight,
                                  const double blockHeight)
{
    if (rectHeight <= 0)
        return 0.5;
    const double half = (blockHeight / 2) / rectHeight;
    // The snap comes after the limits. In a rectangle 600 high, a drag of -234 from 0.9 gives
    // 0.51, which is within 0.015 of the middle and becomes 0.5.
    const double v = std::min(1 - half, std::max(half, dragFrom + translation / rectHeight));
    return std::abs(v - 0.5) < middleSnap ? 0.5 : v;
}

std::optional<Captions::Position> CaptionDrag::barPosition(const double translation)
{
    if (translation < -barDragDistance)
        return Captions::Position::top;
    if (translation > barDragDistance)
        return Captions::Position::bottom;
    return std::nullopt;
}
