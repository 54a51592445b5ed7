/*
 * Stores each text as the length it shares with the one before plus the rest, and rebuilds whole
 * texts by replaying the entries from the first.
 */
#include "captions/transcript_history.h"

bool TranscriptHistory::append(const QString& text, double time)
{
    // An empty text still counts as a first snapshot, though last_ is empty too.
    if (!entries_.empty() && text == last_)
        return false;
    const qsizetype limit = std::min(text.size(), last_.size());
    const QChar* const a = text.constData();
    const QChar* const b = last_.constData();
    qsizetype kept = 0;
    while (kept < limit && a[kept] == b[kept])
        ++kept;
    entries_.push_back({time, kept, text.sliced(kept)});
    last_ = text;
    return true;
}

void TranscriptHistory::clear()
{
    entries_.clear();
    last_.clear();
}

std::vector<TranscriptSnapshot> TranscriptHistory::snapshots() const
{
    std::vector<TranscriptSnapshot> result;
    result.reserve(entries_.size());
    for (Reader reader(*this); !reader.atEnd();) {
        const Entry& entry = reader.advance();
        result.push_back({entry.time, reader.text()});
    }
    return result;
}

// Call only while atEnd() is false; the returned entry belongs to the history, and a later append
// may move it.
const TranscriptHistory::Entry& TranscriptHistory::Reader::advance()
{
    const Entry& entry = entries_[next_++];
    text_.truncate(entry.kept);
    text_.append(entry.tail);
    return entry;
}
