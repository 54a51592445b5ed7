#pragma once

#include "captions/captions.h"

#include <vector>

// Where the words of a document changed: the words before and after the
// change are the same as they were, and so are the document's settings.
struct WordChange {
    int sharedAtStart = 0;
    int sharedAtEnd = 0;
    int oldWordCount = 0;
};

// The lines of `document` (Captions::captionLines with the hold) after a
// change of its words, taking over the lines laid out before the change,
// with the same hold, wherever the change can't reach them. A caption always
// ends at a word with an explicit end, and grouping starts afresh after it,
// so only the captions between the last such word before the change and the
// first one after it are laid out again. Long documents edited one caption
// at a time thus cost the editor a few captions' work per edit.
std::vector<Captions::Line> relaidLines(const Captions& document, const std::vector<Captions::Line>& before,
                                        const WordChange& change, double hold);
