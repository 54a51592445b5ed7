/*
 * Lists the places a style allows, from top to bottom, and marks the one in effect.
 */
#include "ui/editor/panels/place_choices.h"

PlaceChoices PlaceChoices::of(const Captions& captions, const CaptionStyle& style)
{
    using Position = Captions::Position;
    const Position shown = captions.effectivePosition(style);
    PlaceChoices result;
    result.choices.push_back({QStringLiteral("Top"), Position::top});
    // A bar has no middle place.
    if (style.placement == CaptionStyle::Placement::onVideo)
        result.choices.push_back({QStringLiteral("Middle"), Position::middle});
    result.choices.push_back({QStringLiteral("Bottom"), Position::bottom});
    // Offered only while it is in effect, since a dragged place can't be chosen from nothing.
    if (shown == Position::custom)
        result.choices.push_back({QStringLiteral("Where dragged"), Position::custom});
    // Searched by position because the optional entries shift the indexes: Bottom is 1 with a bar
    // and 2 on the video.
    for (int index = 0; index < static_cast<int>(result.choices.size()); ++index) {
        if (result.choices[index].position == shown)
            result.selected = index;
    }
    return result;
}
