#pragma once

#include "captions/captions.h"

// One cue as read from a caption file: display times, text with line feeds.
struct Captions::ImportedCue {
    double start = 0;
    double end = 0;
    QString text;
    SharedLineInfo info;

    friend bool operator==(const ImportedCue&, const ImportedCue&) = default;
};

// A document made from imported cues, and how many cues were cut short where
// the next one began.
struct ImportedCaptions {
    Captions captions;
    int cutOverlaps = 0;
};

// Whether the cue becomes a caption: it has words and lasts long enough to be
// seen. Captions::fromImported drops every other cue.
bool isImportable(const Captions::ImportedCue& cue);

// Ascending by start; cues that start together keep their order.
void sortCuesByStart(std::vector<Captions::ImportedCue>& cues);
