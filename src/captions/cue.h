#pragma once

#include "captions/captions.h"

// One caption as written to a caption file: display times.
struct Captions::Cue {
    double start = 0;
    double end = 0;
    QString text;
    SharedLineInfo info;

    friend bool operator==(const Cue&, const Cue&) = default;
};
