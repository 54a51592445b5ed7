/*
 * Copies a caption document's settings out with of() and back with applyTo(), leaving the words
 * untouched.
 */
#pragma once

#include "captions/captions.h"

#include <optional>

// The fields of a caption document besides its words.
struct DocumentSettings {
    double offset = 0;
    bool sound = false;
    bool fixedLines = false;
    Captions::Position position = Captions::Position::bottom;
    std::optional<double> height;
    bool wordTimed = false;
    bool showNames = false;

    static DocumentSettings of(const Captions& document)
    {
        // The values are matched by position, so they must follow the order of the fields above;
        // two swapped bools would still compile.
        return {document.offset,   document.sound,     document.fixedLines, document.position,
                document.height,   document.wordTimed, document.showNames};
    }

    // A new field must be added here and in of(), or it would be lost on the way.
    void applyTo(Captions& document) const
    {
        document.offset = offset;
        document.sound = sound;
        document.fixedLines = fixedLines;
        document.position = position;
        document.height = height;
        document.wordTimed = wordTimed;
        document.showNames = showNames;
    }

    friend bool operator==(const DocumentSettings&, const DocumentSettings&) = default;
};
