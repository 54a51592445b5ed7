#pragma once

#include "captions/captions.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the video area puts the frame, its caption bar and the captions in
// the space it has: the video rectangle keeps the proportions of the
// picture with its bar, centred in the space. Pure geometry, in the area's
// own coordinates.
struct VideoLayout {
    QRectF rect;     // the picture and its bar
    QRectF picture;  // the frame itself
    double scale = 1;  // of the display, per video pixel

    // `bar` is the caption bar's height in video pixels (0 on the video);
    // it sits above the picture when the captions are at the top.
    static VideoLayout of(QSizeF space, QSizeF video, double bar, Captions::Position position);

    // The vertical centre of a caption block `height` high; `customHeight`
    // places captions at the custom position (0 top, 1 bottom of the picture).
    double captionCentre(Captions::Position position, double height, double videoHeight,
                         std::optional<double> customHeight) const;
};

// A drag of the captions up or down, by its vertical translation.
namespace CaptionDrag {

// The captions' new height on the video, a fraction of the video
// rectangle: from where the block's centre started, kept inside the
// rectangle and snapped to the middle when close to it.
double heightOnVideo(double dragFrom, double translation, double rectHeight, double blockHeight);

// Where a drag moves captions on a bar: to the top or the bottom once it
// went far enough, else nowhere.
std::optional<Captions::Position> barPosition(double translation);

}  // namespace CaptionDrag
