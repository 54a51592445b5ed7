#pragma once

#include "captions/transcript_history.h"
#include "captions/transcript_snapshot.h"

#include <QString>

#include <mutex>
#include <optional>
#include <vector>

// The history of one transcription run: the service's whole running text
// each time it changed, with the media time it arrived at. The text arrives
// late and is revised as it grows, so the history is the only record of when
// each piece first showed; the cue builder cuts the final text into timed
// caption-sized cues from it. Safe to use from any thread.
class TranscriptRecorder {
public:
    using Snapshot = TranscriptSnapshot;

    struct Cue {
        double start = 0;
        double end = 0;
        QString text;

        friend bool operator==(const Cue&, const Cue&) = default;
    };

    // A sentence, or a piece of a long one, of the normalized final text and
    // the character position it begins at.
    struct Chunk {
        QString text;
        qsizetype offset = 0;

        friend bool operator==(const Chunk&, const Chunk&) = default;
    };

    // Adds a snapshot unless the text equals the last one's.
    void record(const QString& text, double time);
    std::vector<Snapshot> currentSnapshots() const;
    // The last snapshot's text; empty when there is none.
    QString lastText() const;
    void clear();

    // The final text in caption-sized cues (at most maxChars characters
    // unless a single word is longer), each starting `lag` seconds before its
    // first words first showed and lasting at least minDuration and long
    // enough to read; `tail` is how long a cue lasts past the time its whole
    // text showed. Cue ends are capped at the transcript's end.
    std::vector<Cue> cues(int maxChars, std::optional<double> transcriptEnd, double lag, double minDuration,
                          double tail) const;

    // The cue builder's first step: the final text's sentences, long ones
    // cut into balanced pieces at spaces.
    static std::vector<Chunk> chunks(const QString& finalText, int maxChars);

    // Transcript texts of cue lists.
    static QString plainText(const std::vector<Cue>& cues);  // one line per sentence
    static QString srtText(const std::vector<Cue>& cues);
    // With a header and one style of its own, for a video of that size.
    static QString assText(const std::vector<Cue>& cues, const QString& title, double width, double height);

private:
    mutable std::mutex lock_;
    TranscriptHistory history_;
};
