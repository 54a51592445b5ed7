#pragma once

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "ui/editor/caption_image_cache.h"

#include <QSizeF>
#include <QString>

#include <optional>

// The document as the caption overlay shows it: with the typing in place of
// the selected caption's text when the typing holds a word, in its
// lines-at-once form. It changes only with the document, the typing, the
// selection, the setting or the hold, not from frame to frame.
Captions captionOverlayDocument(const Captions& captions, const std::optional<QString>& typingText,
                                const std::optional<Captions::Line>& selectedLine, bool linesAtOnce, double hold);

// What the caption overlay draws at one moment.
struct CaptionOverlayInputs {
    // As captionOverlayDocument gives it.
    const Captions& shown;
    double playhead = 0;
    const CaptionStyle& style;
    QSizeF videoSize;
    // A drag of the captions runs: an empty caption shows as "Captions".
    bool dragging = false;
};

// The caption picture due at the playhead, as wide as the video: drawn
// again only when its text, colour, size, style or roll-up state changed,
// otherwise the cache's picture. None when there is nothing to draw.
const std::optional<QImage>& captionOverlayPicture(CaptionImageCache& cache, const CaptionOverlayInputs& inputs);
