#pragma once

#include <QString>

// One settled sentence of the live transcript.
struct TranscriptLine {
    int id = 0;       // the sentence's index in the run
    double time = 0;  // when the sentence began, lag already subtracted
    QString text;

    friend bool operator==(const TranscriptLine&, const TranscriptLine&) = default;
};
