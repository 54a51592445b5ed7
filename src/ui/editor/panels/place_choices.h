#pragma once

#include "captions/captions.h"
#include "captions/caption_style.h"

#include <QString>

#include <vector>

// The choices of the look panel's Place row for a document shown in a
// style, and the one that is chosen: "Middle" only on the video, "Where
// dragged" only while the captions sit where they were dragged.
struct PlaceChoices {
    struct Choice {
        QString text;
        Captions::Position position = Captions::Position::bottom;

        friend bool operator==(const Choice&, const Choice&) = default;
    };

    std::vector<Choice> choices;
    int selected = -1;  // index in choices; -1 for none

    static PlaceChoices of(const Captions& captions, const CaptionStyle& style);
};
