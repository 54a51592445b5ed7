#pragma once

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "ui/editor/video/caption_image_cache.h"

#include <QSizeF>
#include <QString>

#include <optional>

// What the caption overlay's document is made from.
struct CaptionOverlaySource {
    const Captions& captions;
    const std::optional<QString>& typingText;
    // The captions' lines, when known: with lines shown at once they tell
    // which words matter without looking at the others.
    const std::vector<Captions::Line>* lines = nullptr;
    std::optional<Captions::Line> selectedLine;
    double playhead = 0;
    bool linesAtOnce = true;
    double hold = 0;
};

// How the overlay's document depends on the playhead: the stored words it
// takes (all of them when none), and whether the playhead lies inside the
// caption being typed. The document changes only when these do, or with the
// document, the typing, the selection, the setting or the hold.
struct CaptionOverlayReach {
    std::optional<Captions::WordRange> words;
    bool insideTyping = false;

    friend bool operator==(const CaptionOverlayReach&, const CaptionOverlayReach&) = default;
};
CaptionOverlayReach captionOverlayReach(const CaptionOverlaySource& source);

// The document as the caption overlay shows it, for the playhead's reach:
// the words around the playhead only, so that a long document costs no more
// than a short one; with the typing in place of the selected caption's text
// when the typing holds a word, shown whole while the playhead is inside
// that caption; in its lines-at-once form.
Captions captionOverlayDocument(const CaptionOverlaySource& source, const CaptionOverlayReach& reach);

// What the caption overlay draws at one moment.
struct CaptionOverlayInputs {
    // As captionOverlayDocument gives it for the same playhead.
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
