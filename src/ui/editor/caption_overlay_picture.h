#pragma once

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "ui/editor/caption_image_cache.h"

#include <QSizeF>
#include <QString>

#include <optional>

// What the caption overlay draws at one moment.
struct CaptionOverlayInputs {
    const Captions& captions;
    // Typed for the selected caption and not yet committed.
    const std::optional<QString>& typingText;
    const std::optional<Captions::Line>& selectedLine;
    double playhead = 0;
    const CaptionStyle& style;
    bool linesAtOnce = true;
    QSizeF videoSize;
    // A drag of the captions runs: an empty caption shows as "Captions".
    bool dragging = false;
};

// The caption picture due at the playhead, as wide as the video: drawn
// again only when its text, colour, size, style or roll-up state changed,
// otherwise the cache's picture. None when there is nothing to draw.
const std::optional<QImage>& captionOverlayPicture(CaptionImageCache& cache, const CaptionOverlayInputs& inputs);
