#pragma once

#include <QString>

// The whole text recognised so far at a media time. The transcript recorder
// keeps a run's history as a list of these.
struct TranscriptSnapshot {
    double time = 0;  // seconds
    QString text;     // as received, not normalized

    friend bool operator==(const TranscriptSnapshot&, const TranscriptSnapshot&) = default;
};
