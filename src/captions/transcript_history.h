#pragma once

#include "captions/transcript_snapshot.h"

#include <QString>

#include <vector>

// The snapshots of a text that grows and is revised at its end, each kept as
// the part that changed since the one before. An hour of recognised text
// comes to thousands of snapshots of tens of thousands of characters each;
// whole copies would hold hundreds of megabytes.
class TranscriptHistory {
public:
    struct Entry {
        double time = 0;
        qsizetype kept = 0;  // code units of the text before that this one begins with
        QString tail;        // what follows them
    };

    // Appends a snapshot unless its text equals the last one's; whether it did.
    bool append(const QString& text, double time);
    void clear();

    bool isEmpty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    const QString& lastText() const { return last_; }
    // Each snapshot with its whole text.
    std::vector<TranscriptSnapshot> snapshots() const;

    // Walks the texts in order, rebuilding each in one buffer.
    class Reader {
    public:
        explicit Reader(const TranscriptHistory& history) : entries_(history.entries_) {}
        bool atEnd() const { return next_ == entries_.size(); }
        // Moves to the next snapshot.
        const Entry& advance();
        const QString& text() const { return text_; }

    private:
        const std::vector<Entry>& entries_;
        std::size_t next_ = 0;
        QString text_;
    };

private:
    std::vector<Entry> entries_;
    QString last_;
};
